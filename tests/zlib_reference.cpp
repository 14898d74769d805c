#include "tests/zlib_reference.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {

// The five filters of a row at once, as the PNG format defines them.
std::array<std::vector<uint8_t>, 5> allFilters(const uint8_t* row, const uint8_t* prior, size_t size) {
    std::array<std::vector<uint8_t>, 5> rows;
    for (size_t f = 0; f < 5; ++f) {
        rows[f].resize(size + 1);
        rows[f][0] = static_cast<uint8_t>(f);
    }
    for (size_t i = 0; i < size; ++i) {
        const int left = i >= 4 ? row[i - 4] : 0, over = prior[i], corner = i >= 4 ? prior[i - 4] : 0;
        const int estimate = left + over - corner;
        const int toLeft = std::abs(estimate - left), toOver = std::abs(estimate - over),
                  toCorner = std::abs(estimate - corner);
        const int nearest = toLeft <= toOver && toLeft <= toCorner ? left : toOver <= toCorner ? over : corner;
        const int predictions[5] = {0, left, over, (left + over) >> 1, nearest};
        for (size_t f = 0; f < 5; ++f) rows[f][i + 1] = static_cast<uint8_t>(row[i] - predictions[f]);
    }
    return rows;
}

uint64_t signedSum(const std::vector<uint8_t>& filtered) {
    uint64_t sum = 0;
    for (size_t i = 1; i < filtered.size(); ++i) sum += static_cast<uint64_t>(std::abs(static_cast<int8_t>(filtered[i])));
    return sum;
}

}  // namespace

std::vector<uint8_t> libpngFilteredRow(const uint8_t* row, const uint8_t* prior, size_t size) {
    const auto rows = allFilters(row, prior, size);
    size_t pick = 0;
    for (size_t f = 1; f < 5; ++f) {
        if (signedSum(rows[f]) < signedSum(rows[pick])) pick = f;
    }
    return rows[pick];
}

size_t zlibPngSize(const picture::Image& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(image.height));
    const std::vector<uint8_t> blank(stride, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + stride * static_cast<size_t>(y);
        const std::vector<uint8_t> filtered = libpngFilteredRow(row, y == 0 ? blank.data() : row - stride, stride);
        raw.insert(raw.end(), filtered.begin(), filtered.end());
    }
    z_stream z{};
    // zlib's default strategy: on these pictures its files are smaller
    // than with Z_FILTERED, which libpng takes for filtered rows.
    if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::vector<uint8_t> packed(deflateBound(&z, raw.size()));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    const size_t streamBytes = z.total_out;
    deflateEnd(&z);
    return 8 + 25 + 12 + streamBytes + 12;
}

bool zlibInflate(const std::string& stream, size_t limit, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    out.assign(limit + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.avail_in == 0 && z.total_out <= limit;
    out.resize(z.total_out);
    inflateEnd(&z);
    return whole;
}

}  // namespace testing_support
