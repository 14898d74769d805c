// A zlib stream (RFC 1950 around RFC 1951's deflate) of bytes given in
// pieces, as the PNG encoder makes its rows: the same bytes give the same
// stream on every platform, however they are cut into pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace picture {

class ZlibStream {
public:
    ZlibStream();
    ~ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    void add(const uint8_t* bytes, size_t size);
    // The whole stream, once every byte has been added; nothing may be
    // added after it.
    std::string finish();

private:
    struct Coder;
    std::unique_ptr<Coder> coder;
};

}  // namespace picture
