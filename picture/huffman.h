// Huffman codes of a limited length for deflate's alphabets (RFC 1951).
#pragma once

#include <cstdint>

namespace picture {

// The code length of each of count symbols (at most 286) for their
// frequencies, none over limit bits, 0 for a symbol that is not used. At
// least two symbols get a code (the lowest numbered unused ones join when
// fewer are used), so that every code is complete, which some decoders
// require even of a code with one symbol. The same frequencies give the
// same lengths everywhere: ties go by the symbol's number.
void huffmanLengths(const uint32_t* frequencies, int count, int limit, uint8_t* lengths);

// Deflate's canonical codes for those lengths, their bits reversed, as they
// are written least significant first.
void canonicalCodes(const uint8_t* lengths, int count, uint16_t* codes);

}  // namespace picture
