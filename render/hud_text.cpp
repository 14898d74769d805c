#include "render/hud_text.h"

#include "plugin/plugin.h"
#include "render/scale.h"

void printAtAnchor(const char* text, uint32_t color, int32_t anchorX, int32_t anchorY) {
    int x = scaleX(static_cast<float>(anchorX));
    int y = scaleY(static_cast<float>(anchorY));
    hudFont->Print(text, color, static_cast<float>(x), static_cast<float>(y), false, false,
                   rect<float>{0, 0, 0, 0});
}
