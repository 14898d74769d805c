// A stream's remaining bytes, read in pieces: the library's iterators go
// byte by byte, and a session reads every icon at its start.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace sim {

inline std::string streamBytes(std::istream& stream) {
    std::string bytes;
    char piece[16384];
    for (std::streamsize got; (got = stream.rdbuf()->sgetn(piece, sizeof piece)) > 0;)
        bytes.append(piece, static_cast<std::size_t>(got));
    return bytes;
}

}  // namespace sim
