// Bytes read as the machine's words, for the PNG encoder's comparisons,
// hashes and bits. The encoder counts equal bytes from a word's low end and
// writes its bits a word at a time, so it takes the machine's byte order to
// be deflate's own, little-endian, as on every platform it builds for.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace picture {

static_assert(std::endian::native == std::endian::little);

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace picture
