// A stream's remaining bytes, read in pieces: the library's iterators go
// byte by byte, and a session reads every icon at its start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <istream>
#include <string>

namespace picture {

// At most `largest` bytes, so that a caller that asks for one more than it
// takes can tell a stream longer than that.
inline std::string streamBytes(std::istream& stream, std::size_t largest = std::string().max_size()) {
    std::string bytes;
    char piece[16384];
    while (bytes.size() < largest) {
        const auto want = static_cast<std::streamsize>(std::min(sizeof piece, largest - bytes.size()));
        const std::streamsize got = stream.rdbuf()->sgetn(piece, want);
        if (got <= 0) break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace picture
