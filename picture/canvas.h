// Software rasteriser used by the simulated host to turn the plugin's draw
// calls into pictures: images, boxes and textures (text is in text.h, PNG
// files in png_file.h, a background scaled in cover_image.h). Everything is
// deterministic integer arithmetic so a test can predict pixels exactly.
//
// Colours are 0xAARRGGBB. Blending is straight-alpha source-over. Over an
// opaque destination pixel (every pixel of makeScreen) each colour channel is
//     out = round(src * a + dst * (1 - a)),  a = A / 255
// computed as (src * A + dst * (255 - A) + 127) / 255 in integers, which is
// exact round-to-nearest (no ties can occur). The destination stays opaque.
// A = 255 overwrites exactly; A = 0 leaves the pixel untouched. Over a
// non-opaque destination (icons on a transparent background) the general
// straight-alpha "over" is used so edges do not darken:
//     outA = A + dA * (1 - a),  outC = (src * A + dst * dA * (1 - a)) / outA.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/box.h"

namespace picture {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, 4 bytes per pixel R,G,B,A
    // Every pixel the drawing functions below have written since the image
    // was made or restored lies in this box.
    Box drawn;
};

// Opaque sky-to-ground background, independent of x. With horizon = height/2
// (integer division) and integer (floor) division below:
//   y <  horizon (sky):    R = 60 + 110*y/horizon, G = 110 + 90*y/horizon,
//                          B = 180 + 50*y/horizon
//   y >= horizon (ground): k = y - horizon, n = height - horizon,
//                          R = 116 - 52*k/n, G = 128 - 50*k/n, B = 84 - 38*k/n
// A non-positive size gives an empty image.
Image makeScreen(int width, int height);
// The colour makeScreen puts on row y of a screen `height` rows tall (0xFFRRGGBB).
uint32_t screenColourAt(int height, int y);

// Makes `image` equal to `original` again, which it was before it was drawn
// on: only its drawn box is copied back, or all of it when the sizes differ.
void restoreImage(Image& image, const Image& original);

// Image filled with one colour (the bytes are stored as given, not blended).
Image makeImage(int width, int height, uint32_t argb = 0);
// 0xAARRGGBB of a pixel; 0 outside the image.
uint32_t pixelAt(const Image& image, int x, int y);

// Source-over blend of one colour into one pixel; ignored outside the image.
void blendPixel(Image& dst, int x, int y, uint32_t argb);

// Filled rectangle, clipped to the image; w <= 0 or h <= 0 draws nothing.
void drawBox(Image& dst, int x, int y, int w, int h, uint32_t argb);

// The whole rectangle is filled, then a border `border` px wide is blended on
// top of the fill along the inside of the rectangle's edges (the outermost
// rows and columns get the border colour). The four border strips never
// overlap, so a translucent border is blended once per pixel. border <= 0
// draws only the fill.
void drawBorderedBox(Image& dst, int x, int y, int w, int h, uint32_t fillArgb,
                     int border, uint32_t borderArgb);

// The texture is scaled into the rectangle with bilinear filtering on
// premultiplied texels (pixel centres map to texel centres, edges clamp; a
// 1:1 draw reproduces texels exactly). Each sample is multiplied per channel
// by the colour, (t * c + 127) / 255, alpha too, then blended source-over.
void drawTexture(Image& dst, const Image& texture, int x, int y, int w, int h,
                 uint32_t argb);

}  // namespace picture
