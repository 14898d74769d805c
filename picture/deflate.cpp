#include "deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "byte_words.h"
#include "huffman.h"

namespace picture {

namespace {

constexpr size_t window = 32768;
constexpr size_t longest = 258;
// Matches are found through a hash of their first four bytes: a shorter
// one in filtered pixels seldom pays for its distance.
constexpr size_t shortest = 4;
// Four bytes further back than this cost more as a match than as literals.
constexpr size_t farForShortest = 4096;
constexpr int hashBits = 16;
// Candidates tried for a match, one more once a match is found (further
// ones seldom find a longer one in pixels), and a match long enough to
// stop looking.
constexpr int chainLimit = 8;
constexpr int triesAfterMatch = 1;
constexpr size_t niceLength = 128;
// Of a match longer than this only the last few places are hashed: long
// matches are mostly runs, whose next match then lies close behind.
constexpr size_t insertLimit = 32;
constexpr size_t tailInserts = 8;
// A block ends at this many literals and matches, or this many bytes, so
// that its codes follow the data and a stored block's bytes are at hand;
// a block of bytes nothing compresses fits a stored block.
constexpr size_t blockTokens = size_t{1} << 15;
constexpr size_t blockBytes = size_t{1} << 20;
static_assert(blockTokens <= 65535);
constexpr size_t lookahead = longest + shortest;
// Bytes taken from add() at a time, so that the buffer stays small.
constexpr size_t pieceBytes = size_t{1} << 16;

constexpr int literalSymbols = 286;  // literals, end of block, lengths
constexpr int fixedLiteralSymbols = 288;
constexpr int distanceSymbols = 30;
constexpr int lengthCodeSymbols = 19;
constexpr int endOfBlock = 256;

constexpr std::array<uint16_t, 29> lengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> distanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                   33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code length code's lengths.
constexpr std::array<uint8_t, lengthCodeSymbols> lengthCodeOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length code (0 for symbol 257) of each match length 3..258.
constexpr std::array<uint8_t, 256> makeLengthCodes() {
    std::array<uint8_t, 256> codes{};
    for (size_t code = 0; code < lengthBase.size(); ++code) {
        const size_t end = code + 1 < lengthBase.size() ? lengthBase[code + 1] : longest + 1;
        for (size_t length = lengthBase[code]; length < end; ++length) codes[length - 3] = static_cast<uint8_t>(code);
    }
    return codes;
}

constexpr std::array<uint8_t, 256> lengthCodes = makeLengthCodes();

// The distance code of a distance less one.
int distanceCode(uint32_t x) {
    if (x < 4) return static_cast<int>(x);
    const int top = std::bit_width(x) - 1;
    return 2 * top + static_cast<int>((x >> (top - 1)) & 1);
}

uint32_t hashOf(uint32_t word) {
    return (word * 0x9E3779B1u) >> (32 - hashBits);
}

// How many bytes from a and b on are equal, at most limit.
size_t commonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        const uint64_t differ = load64(a + n) ^ load64(b + n);
        if (differ != 0) return n + static_cast<size_t>(std::countr_zero(differ) / 8);
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Bits least significant first into memory made large enough beforehand.
struct BitSink {
    uint8_t* at;
    uint64_t bits;
    int count;

    // At most 32 bits at a time.
    void put(uint32_t value, int length) {
        bits |= static_cast<uint64_t>(value) << count;
        count += length;
        if (count >= 32) {
            const auto low = static_cast<uint32_t>(bits);
            std::memcpy(at, &low, 4);
            at += 4;
            bits >>= 32;
            count -= 32;
        }
    }
    // Out to a whole byte, the rest of the last one zero.
    void align() {
        for (; count > 0; count -= 8, bits >>= 8) *at++ = static_cast<uint8_t>(bits);
        count = 0;
        bits = 0;
    }
};

struct Code {
    std::array<uint8_t, fixedLiteralSymbols> literalLength{};
    std::array<uint16_t, fixedLiteralSymbols> literal{};
    std::array<uint8_t, distanceSymbols> distanceLength{};
    std::array<uint16_t, distanceSymbols> distance{};
};

const Code& fixedCode() {
    static const Code code = [] {
        Code c;
        for (int s = 0; s < fixedLiteralSymbols; ++s) c.literalLength[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        c.distanceLength.fill(5);
        canonicalCodes(c.literalLength.data(), fixedLiteralSymbols, c.literal.data());
        canonicalCodes(c.distanceLength.data(), distanceSymbols, c.distance.data());
        return c;
    }();
    return code;
}

class Deflater {
public:
    void add(const uint8_t* bytes, size_t size);
    std::string finish();

private:
    void code(size_t stop);
    void putLiteral(uint8_t byte);
    void putMatch(size_t length, size_t distance);
    void endBlock(bool last);
    uint64_t dynamicHeaderBits();
    uint64_t codedBits(const Code& c) const;
    uint64_t storedBits(size_t size) const;
    BitSink writeCoded(BitSink sink, const Code& c) const;
    void writeStored(BitSink& sink, bool last) const;
    void compact();
    void adler(const uint8_t* p, size_t n);

    std::vector<uint8_t> data;  // the stream from the window behind `next` on
    size_t next = 0;            // the first byte not yet coded, an index of data
    size_t blockStart = 0;      // the first byte of the block being gathered
    // The last place each hash was seen, and for each place the one before
    // it with the same hash; places are indices of data.
    std::vector<uint32_t> head = std::vector<uint32_t>(size_t{1} << hashBits, 0);
    std::vector<uint32_t> chain = std::vector<uint32_t>(window, 0);
    // The block's literals and matches: distance << 16 | length, or a
    // literal's byte with distance 0.
    std::vector<uint32_t> tokens = std::vector<uint32_t>(blockTokens);
    size_t tokenCount = 0;
    std::array<uint32_t, literalSymbols> literalFrequency{};
    std::array<uint32_t, distanceSymbols> distanceFrequency{};
    // The block's own code, and its code lengths as run-length symbols
    // (symbol | extra bits << 8).
    Code dynamic;
    std::array<uint16_t, literalSymbols + distanceSymbols> lengthRuns{};
    int lengthRunCount = 0;
    std::array<uint32_t, lengthCodeSymbols> lengthCodeFrequency{};
    std::array<uint8_t, lengthCodeSymbols> lengthCodeLength{};
    std::array<uint16_t, lengthCodeSymbols> lengthCode{};
    int literalCount = 0, distanceCount = 0, lengthCodeCount = 0;

    std::string out = std::string("\x78\x9C", 2);  // 32 KB window, no dictionary
    size_t outBytes = 2;
    uint64_t bits = 0;
    int bitCount = 0;
    uint32_t adlerA = 1, adlerB = 0;
};

void Deflater::add(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const size_t piece = std::min(size, pieceBytes);
        adler(bytes, piece);
        data.insert(data.end(), bytes, bytes + piece);
        bytes += piece;
        size -= piece;
        // The last bytes wait for what follows, which a match and the
        // hashes of its places may reach: so how the bytes come in pieces
        // changes nothing.
        if (data.size() > next + lookahead) code(data.size() - lookahead);
        compact();
    }
}

std::string Deflater::finish() {
    code(data.size());
    endBlock(true);
    out.resize(outBytes + 8);
    BitSink sink{reinterpret_cast<uint8_t*>(out.data()) + outBytes, bits, bitCount};
    sink.align();
    outBytes = static_cast<size_t>(reinterpret_cast<char*>(sink.at) - out.data());
    out.resize(outBytes);
    const uint32_t sum = (adlerB << 16) | adlerA;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(sum >> shift));
    return std::move(out);
}

// Codes the bytes before stop greedily, each at the longest match among the
// last places its hash was seen, ending blocks as they fill.
void Deflater::code(size_t stop) {
    const uint8_t* d = data.data();
    const size_t end = data.size();
    size_t at = next;
    while (at < stop) {
        if (tokenCount == blockTokens || at - blockStart >= blockBytes) {
            next = at;
            endBlock(false);
        }
        size_t best = 0, distance = 0;
        if (end - at >= shortest) {
            const uint32_t word = load32(d + at);
            const uint32_t hash = hashOf(word);
            size_t candidate = head[hash];
            head[hash] = static_cast<uint32_t>(at);
            chain[at & (window - 1)] = static_cast<uint32_t>(candidate);
            const size_t limit = std::min(longest, end - at);
            best = shortest - 1;
            for (int tries = chainLimit; tries > 0 && candidate < at && at - candidate <= window; --tries) {
                if (d[candidate + best] == d[at + best] && load32(d + candidate) == word) {
                    const size_t length =
                        shortest + commonLength(d + candidate + shortest, d + at + shortest, limit - shortest);
                    if (length > best) {
                        best = length;
                        distance = at - candidate;
                        if (length >= niceLength || length == limit) break;
                        tries = std::min(tries, triesAfterMatch + 1);
                    }
                }
                const size_t older = chain[candidate & (window - 1)];
                if (older >= candidate) break;
                candidate = older;
            }
        }
        if (distance != 0 && (best > shortest || distance <= farForShortest)) {
            putMatch(best, distance);
            const size_t last = std::min(at + best, end - shortest + 1);
            for (size_t p = best <= insertLimit ? at + 1 : at + best - tailInserts; p < last; ++p) {
                const uint32_t hash = hashOf(load32(d + p));
                chain[p & (window - 1)] = head[hash];
                head[hash] = static_cast<uint32_t>(p);
            }
            at += best;
        } else {
            putLiteral(d[at]);
            ++at;
        }
    }
    next = at;
}

void Deflater::putLiteral(uint8_t byte) {
    tokens[tokenCount++] = byte;
    ++literalFrequency[byte];
}

void Deflater::putMatch(size_t length, size_t distance) {
    tokens[tokenCount++] = static_cast<uint32_t>(distance << 16 | length);
    ++literalFrequency[257 + lengthCodes[length - 3]];
    ++distanceFrequency[distanceCode(static_cast<uint32_t>(distance - 1))];
}

// The block as the smallest of a dynamic, a fixed and a stored one.
void Deflater::endBlock(bool last) {
    literalFrequency[endOfBlock] = 1;
    const uint64_t header = dynamicHeaderBits();
    const uint64_t dynamicBits = header + codedBits(dynamic);
    const uint64_t fixedBits = 3 + codedBits(fixedCode());
    const uint64_t stored = storedBits(next - blockStart);
    const uint64_t chosen = std::min({dynamicBits, fixedBits, stored});

    const size_t room = outBytes + static_cast<size_t>((bitCount + chosen) / 8) + 16;
    if (out.size() < room) out.resize(std::max(room, out.size() + out.size() / 2));
    BitSink sink{reinterpret_cast<uint8_t*>(out.data()) + outBytes, bits, bitCount};
    if (stored < std::min(dynamicBits, fixedBits)) {
        writeStored(sink, last);
    } else if (fixedBits < dynamicBits) {
        sink.put(last ? 1 : 0, 1);
        sink.put(1, 2);
        sink = writeCoded(sink, fixedCode());
    } else {
        sink.put(last ? 1 : 0, 1);
        sink.put(2, 2);
        sink.put(static_cast<uint32_t>(literalCount - 257), 5);
        sink.put(static_cast<uint32_t>(distanceCount - 1), 5);
        sink.put(static_cast<uint32_t>(lengthCodeCount - 4), 4);
        for (int i = 0; i < lengthCodeCount; ++i) sink.put(lengthCodeLength[lengthCodeOrder[i]], 3);
        for (int i = 0; i < lengthRunCount; ++i) {
            const int symbol = lengthRuns[i] & 0xFF;
            sink.put(lengthCode[symbol], lengthCodeLength[symbol]);
            if (symbol >= 16) sink.put(lengthRuns[i] >> 8, symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
        }
        sink = writeCoded(sink, dynamic);
    }
    outBytes = static_cast<size_t>(reinterpret_cast<char*>(sink.at) - out.data());
    bits = sink.bits;
    bitCount = sink.count;

    tokenCount = 0;
    literalFrequency.fill(0);
    distanceFrequency.fill(0);
    blockStart = next;
}

// Makes the block's code and gives the bits of its header after the block
// type: the code lengths, run-length coded in a code of their own.
uint64_t Deflater::dynamicHeaderBits() {
    huffmanLengths(literalFrequency.data(), literalSymbols, 15, dynamic.literalLength.data());
    huffmanLengths(distanceFrequency.data(), distanceSymbols, 15, dynamic.distanceLength.data());
    canonicalCodes(dynamic.literalLength.data(), literalSymbols, dynamic.literal.data());
    canonicalCodes(dynamic.distanceLength.data(), distanceSymbols, dynamic.distance.data());
    literalCount = literalSymbols;
    while (literalCount > 257 && dynamic.literalLength[literalCount - 1] == 0) --literalCount;
    distanceCount = distanceSymbols;
    while (distanceCount > 1 && dynamic.distanceLength[distanceCount - 1] == 0) --distanceCount;

    std::array<uint8_t, literalSymbols + distanceSymbols> lengths{};
    std::copy_n(dynamic.literalLength.begin(), literalCount, lengths.begin());
    std::copy_n(dynamic.distanceLength.begin(), distanceCount, lengths.begin() + literalCount);
    const int total = literalCount + distanceCount;
    lengthRunCount = 0;
    lengthCodeFrequency.fill(0);
    const auto run = [&](int symbol, int extra) {
        lengthRuns[lengthRunCount++] = static_cast<uint16_t>(symbol | extra << 8);
        ++lengthCodeFrequency[symbol];
    };
    for (int i = 0; i < total;) {
        const uint8_t length = lengths[i];
        int same = 1;
        while (i + same < total && lengths[i + same] == length) ++same;
        i += same;
        if (length == 0) {
            for (; same >= 11; same -= std::min(same, 138)) run(18, std::min(same, 138) - 11);
            if (same >= 3) {
                run(17, same - 3);
                same = 0;
            }
        } else {
            run(length, 0);
            --same;
            for (; same >= 3; same -= std::min(same, 6)) run(16, std::min(same, 6) - 3);
        }
        for (; same > 0; --same) run(length, 0);
    }
    huffmanLengths(lengthCodeFrequency.data(), lengthCodeSymbols, 7, lengthCodeLength.data());
    canonicalCodes(lengthCodeLength.data(), lengthCodeSymbols, lengthCode.data());
    lengthCodeCount = lengthCodeSymbols;
    while (lengthCodeCount > 4 && lengthCodeLength[lengthCodeOrder[lengthCodeCount - 1]] == 0) --lengthCodeCount;

    uint64_t header = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(lengthCodeCount);
    for (int s = 0; s < lengthCodeSymbols; ++s) header += uint64_t{lengthCodeFrequency[s]} * lengthCodeLength[s];
    header += 2 * uint64_t{lengthCodeFrequency[16]} + 3 * uint64_t{lengthCodeFrequency[17]} +
              7 * uint64_t{lengthCodeFrequency[18]};
    return header;
}

// The bits of the block's literals, matches and end in a code.
uint64_t Deflater::codedBits(const Code& c) const {
    uint64_t total = 0;
    for (int s = 0; s < literalSymbols; ++s) total += uint64_t{literalFrequency[s]} * c.literalLength[s];
    for (size_t k = 0; k < lengthExtra.size(); ++k) total += uint64_t{literalFrequency[257 + k]} * lengthExtra[k];
    for (int s = 0; s < distanceSymbols; ++s)
        total += uint64_t{distanceFrequency[s]} * (c.distanceLength[s] + distanceExtra[s]);
    return total;
}

// A stored block from where the bits stand: its header, padding to a byte,
// its size twice and its bytes; none for more than a stored block holds.
uint64_t Deflater::storedBits(size_t size) const {
    if (size > 65535) return UINT64_MAX;
    return 3 + (8 - (bitCount + 3) % 8) % 8 + 32 + 8 * uint64_t{size};
}

// The sink by value, so that its bits stay in registers.
BitSink Deflater::writeCoded(BitSink sink, const Code& c) const {
    // Each length's code and extra bits together.
    std::array<uint32_t, 256> lengthBits;
    std::array<uint8_t, 256> lengthSize;
    for (size_t length = 3; length <= longest; ++length) {
        const int k = lengthCodes[length - 3];
        const int symbol = 257 + k;
        lengthBits[length - 3] = c.literal[symbol] | static_cast<uint32_t>(length - lengthBase[k]) << c.literalLength[symbol];
        lengthSize[length - 3] = static_cast<uint8_t>(c.literalLength[symbol] + lengthExtra[k]);
    }
    for (size_t i = 0; i < tokenCount; ++i) {
        const uint32_t token = tokens[i];
        const uint32_t distance = token >> 16;
        const uint32_t value = token & 0xFFFF;
        if (distance == 0) {
            sink.put(c.literal[value], c.literalLength[value]);
            continue;
        }
        sink.put(lengthBits[value - 3], lengthSize[value - 3]);
        const uint32_t x = distance - 1;
        const int k = distanceCode(x);
        sink.put(c.distance[k] | (x - (distanceBase[k] - 1u)) << c.distanceLength[k], c.distanceLength[k] + distanceExtra[k]);
    }
    sink.put(c.literal[endOfBlock], c.literalLength[endOfBlock]);
    return sink;
}

void Deflater::writeStored(BitSink& sink, bool last) const {
    const size_t size = next - blockStart;
    sink.put(last ? 1 : 0, 1);
    sink.put(0, 2);
    sink.align();
    const uint8_t sizes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(~size),
                              static_cast<uint8_t>(~size >> 8)};
    std::memcpy(sink.at, sizes, 4);
    if (size > 0) std::memcpy(sink.at + 4, data.data() + blockStart, size);
    sink.at += 4 + size;
}

// Drops what neither the window nor the block still needs, a whole number
// of windows, so that each place keeps its chain entry. Places dropped
// become place 0, which stays further back than the window reaches, as
// they were.
void Deflater::compact() {
    const size_t keep = std::min(blockStart, next > window ? next - window - 1 : 0);
    const size_t drop = keep & ~(window - 1);
    if (drop < blockBytes) return;
    data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(drop));
    next -= drop;
    blockStart -= drop;
    const auto moved = static_cast<uint32_t>(drop);
    for (uint32_t& place : head) place = place > moved ? place - moved : 0;
    for (uint32_t& place : chain) place = place > moved ? place - moved : 0;
}

// Adler-32, sixteen bytes at a time, its sums reduced once per 5552 bytes,
// the most that cannot overflow 32 bits.
void Deflater::adler(const uint8_t* p, size_t n) {
    uint32_t a = adlerA, b = adlerB;
    while (n > 0) {
        size_t block = std::min<size_t>(n, 5552);
        n -= block;
        for (; block >= 16; block -= 16, p += 16) {
            // Zeros, most of a frame's filtered rows, add nothing to a.
            if ((load64(p) | load64(p + 8)) == 0) {
                b += 16 * a;
                continue;
            }
            uint32_t sum = 0, weighted = 0;
            for (uint32_t i = 0; i < 16; ++i) {
                sum += p[i];
                weighted += (16 - i) * p[i];
            }
            b += 16 * a + weighted;
            a += sum;
        }
        for (; block > 0; --block) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    adlerA = a;
    adlerB = b;
}

}  // namespace

struct ZlibStream::Coder {
    Deflater deflater;
};

ZlibStream::ZlibStream() : coder(std::make_unique<Coder>()) {}

ZlibStream::~ZlibStream() = default;

void ZlibStream::add(const uint8_t* bytes, size_t size) {
    coder->deflater.add(bytes, size);
}

std::string ZlibStream::finish() {
    return coder->deflater.finish();
}

}  // namespace picture
