// What a usual PNG encoder makes of a picture, to hold ours against: each
// row under the filter libpng picks (the least sum of the filtered bytes
// read as signed), compressed by Debian's zlib at level 6.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/canvas.h"

namespace testing_support {

// A row of 4-byte pixels under the filter libpng picks for it: the filter's
// number (0 none, 1 sub, 2 up, 3 average, 4 Paeth) and the filtered bytes;
// prior is the row above, zeros for the first.
std::vector<uint8_t> libpngFilteredRow(const uint8_t* row, const uint8_t* prior, size_t size);

// The size of that PNG file: signature, IHDR, one IDAT and IEND.
size_t zlibPngSize(const picture::Image& image);

// The bytes a zlib stream inflates to; false when zlib finds it damaged or
// it holds more than limit bytes or anything past its end.
bool zlibInflate(const std::string& stream, size_t limit, std::string& out);

}  // namespace testing_support
