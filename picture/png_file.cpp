#include "png_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>

#include "pixels.h"

namespace sim {

namespace {

// The encoder reads bytes in words and counts equal bytes from the low end.
static_assert(std::endian::native == std::endian::little);

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc32(uint32_t crc, const uint8_t* p, size_t n) {
    const std::array<uint32_t, 256>& table = crcTable();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

void putChunk(std::string& out, const char* type, const uint8_t* data, size_t size) {
    putBig32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
    putBig32(out, crc32(0, reinterpret_cast<const uint8_t*>(out.data() + start), size + 4));
}

// Deflate's bits, least significant first.
struct BitWriter {
    std::string& out;
    uint64_t bits = 0;
    int count = 0;

    // At most 32 bits at a time.
    void put(uint32_t value, int length) {
        bits |= static_cast<uint64_t>(value) << count;
        count += length;
        if (count >= 32) {
            const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                                   static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
            out.append(bytes, 4);
            bits >>= 32;
            count -= 32;
        }
    }
    void flush() {
        for (; count > 0; count -= 8, bits >>= 8) out.push_back(static_cast<char>(bits));
        count = 0;
    }
};

struct Code {
    uint32_t bits = 0;  // as they go out, extra bits above the code
    int length = 0;
};

uint32_t reversed(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1) << (length - 1 - i);
    return r;
}

// Deflate's fixed Huffman codes: the literals and end of block, and each
// match length 3..258 with its extra bits.
struct FixedCodes {
    std::array<Code, 257> literal;
    std::array<Code, 259> length;
    std::array<uint32_t, 30> distance;
};

Code fixedCode(int symbol) {
    if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {reversed(symbol - 256, 7), 7};
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

const FixedCodes& fixedCodes() {
    static const FixedCodes codes = [] {
        FixedCodes c{};
        for (int s = 0; s < 257; ++s) c.literal[s] = fixedCode(s);
        for (int len = 3; len <= 258; ++len) {
            int symbol = 285, extra = 0;
            uint32_t extraValue = 0;
            const int x = len - 3;
            if (x < 8) {
                symbol = 257 + x;
            } else if (len < 258) {
                const int top = std::bit_width(static_cast<unsigned>(x)) - 1;
                extra = top - 2;
                symbol = 257 + 4 * (top - 1) + ((x >> extra) & 3);
                extraValue = static_cast<uint32_t>(x) & ((1u << extra) - 1);
            }
            const Code code = fixedCode(symbol);
            c.length[len] = {code.bits | (extraValue << code.length), code.length + extra};
        }
        for (uint32_t d = 0; d < 30; ++d) c.distance[d] = reversed(d, 5);
        return c;
    }();
    return codes;
}

// One fixed-Huffman deflate block over a stream fed in pieces. Matches are
// found greedily through a hash of 4 bytes holding the last place each was
// seen: a frame is mostly rows equal to the one above, which the filter
// turns into long runs that a single candidate finds.
class Deflater {
public:
    explicit Deflater(std::string& out) : writer{out} {
        writer.put(3, 3);  // the final block, fixed codes
    }

    // Codes what was added except the last bytes, which a match with the
    // next piece may still take. Not inlined into encodePng, whose strings
    // would put each append of the bits in reach of a cleanup: in the
    // WebAssembly build such a call goes through a JavaScript trampoline.
    [[gnu::noinline]] void add(const uint8_t* bytes, size_t size) {
        pending.insert(pending.end(), bytes, bytes + size);
        adler(bytes, size);
        code(false);
        // Keep the window behind the first uncoded byte, drop the rest.
        const size_t keep = std::min<size_t>(next - base, window);
        const size_t drop = next - base - keep;
        if (drop > (1u << 20)) {
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(drop));
            base += drop;
        }
    }

    // The end of the block and the zlib stream's checksum.
    void finish() {
        code(true);
        const Code& end = codes.literal[256];
        writer.put(end.bits, end.length);
        writer.flush();
        putBig32(writer.out, (adlerB << 16) | adlerA);
    }

private:
    static constexpr size_t window = 32768;
    static constexpr size_t longest = 258;
    static constexpr int hashBits = 15;

    void code(bool last) {
        const size_t end = base + pending.size();
        const size_t stop = last ? end : (end > longest ? end - longest : 0);
        const uint8_t* data = pending.data();
        while (next < stop) {
            const size_t at = next - base;
            if (next + 4 <= end) {
                const uint32_t word = load32(data + at);
                const uint32_t hash = (word * 0x9E3779B1u) >> (32 - hashBits);
                const size_t seen = table[hash];  // place + 1, 0 for none
                table[hash] = next + 1;
                if (seen != 0 && next + 1 - seen <= window && load32(data + seen - 1 - base) == word) {
                    const size_t length =
                        4 + matchLength(data + seen - 1 - base + 4, data + at + 4, std::min(longest, end - next) - 4);
                    putMatch(length, next + 1 - seen);
                    next += length;
                    continue;
                }
            }
            const Code& literal = codes.literal[data[at]];
            writer.put(literal.bits, literal.length);
            ++next;
        }
    }

    static size_t matchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
        size_t n = 0;
        for (; n + 8 <= limit; n += 8) {
            const uint64_t differ = load64(a + n) ^ load64(b + n);
            if (differ != 0) return n + static_cast<size_t>(std::countr_zero(differ) / 8);
        }
        while (n < limit && a[n] == b[n]) ++n;
        return n;
    }

    void putMatch(size_t length, size_t distance) {
        const Code& len = codes.length[length];
        writer.put(len.bits, len.length);
        const uint32_t x = static_cast<uint32_t>(distance - 1);
        if (x < 4) {
            writer.put(codes.distance[x], 5);
            return;
        }
        const int top = std::bit_width(x) - 1;
        const int extra = top - 1;
        const uint32_t symbol = 2 * static_cast<uint32_t>(top) + ((x >> extra) & 1);
        writer.put(codes.distance[symbol] | ((x & ((1u << extra) - 1)) << 5), 5 + extra);
    }

    // Adler-32, its sums reduced once per 5552 bytes, the most that
    // cannot overflow 32 bits.
    void adler(const uint8_t* p, size_t n) {
        while (n > 0) {
            const size_t block = std::min<size_t>(n, 5552);
            for (size_t i = 0; i < block; ++i) {
                adlerA += p[i];
                adlerB += adlerA;
            }
            adlerA %= 65521;
            adlerB %= 65521;
            p += block;
            n -= block;
        }
    }

    BitWriter writer;
    const FixedCodes& codes = fixedCodes();
    std::vector<uint8_t> pending;  // the stream from `base` on
    size_t base = 0;
    size_t next = 0;  // the first byte not yet coded
    std::vector<size_t> table = std::vector<size_t>(size_t{1} << hashBits, 0);
    uint32_t adlerA = 1, adlerB = 0;
};

}  // namespace

std::string encodePng(const Image& image) {
    if (!validImage(image)) return std::string();
    std::string zlib = {'\x78', '\x01'};
    Deflater deflater(zlib);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t none = 0, up = 2;
    for (int y = 0; y < image.height; ++y) {
        // A row equal to the one above is all zeros under the "up" filter;
        // any other row goes as it is, which the matches of the pixels
        // before it compress better than a filter would. The filter byte
        // and the row go in as two pieces, which codes the same.
        const uint8_t* pixels = image.rgba.data() + static_cast<size_t>(y) * rowBytes;
        const bool same = y > 0 && std::memcmp(pixels, pixels - rowBytes, rowBytes) == 0;
        deflater.add(same ? &up : &none, 1);
        deflater.add(same ? zeros.data() : pixels, rowBytes);
    }
    deflater.finish();

    std::string png = "\x89PNG\r\n\x1a\n";
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(image.width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(image.height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    putChunk(png, "IHDR", header, sizeof header);
    const auto* stream = reinterpret_cast<const uint8_t*>(zlib.data());
    constexpr size_t chunkLimit = size_t{1} << 30;
    for (size_t at = 0; at < zlib.size(); at += chunkLimit)
        putChunk(png, "IDAT", stream + at, std::min(chunkLimit, zlib.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

bool savePng(const Image& image, const std::string& path) {
    const std::string png = encodePng(image);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    file.close();
    return static_cast<bool>(file);
}

}  // namespace sim
