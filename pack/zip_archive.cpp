#include "pack/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <system_error>

#include "sim/limits.h"

namespace pack {

namespace {

// 1980-01-01 00:00:00, the first time a zip can say, in MS-DOS's form.
constexpr uLong fixedDosDate = 0x00210000;
// Made on Unix (3) by zip 2.0's rules, a plain file rw-r--r--.
constexpr uLong madeBy = (3 << 8) | 20;
constexpr uLong fileMode = 0100644;
constexpr uLong unixModeMask = 0170000;
constexpr uLong unixLink = 0120000;

struct ZipCloser {
    zipFile zip;
    ~ZipCloser() {
        if (zip != nullptr) zipClose(zip, nullptr);
    }
};

struct UnzipCloser {
    unzFile zip;
    ~UnzipCloser() { unzClose(zip); }
};

// The entry the zip stands at, as its central directory states it.
bool currentEntry(unzFile zip, ZipEntry& entry) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    std::string name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    name.resize(info.size_filename);
    entry.name = name;
    entry.compressedBytes = info.compressed_size;
    entry.bytes = info.uncompressed_size;
    entry.link = (info.version >> 8) == 3 && ((info.external_fa >> 16) & unixModeMask) == unixLink;
    entry.encrypted = (info.flag & 1) != 0;
    entry.method = static_cast<int>(info.compression_method);
    return true;
}

// At most one byte past the stated size, so that more is seen and no more
// is held; false when the data cannot be read or its CRC-32 differs.
bool inflateCurrent(unzFile zip, const ZipEntry& entry, std::string& bytes) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    bytes.assign(entry.bytes + 1, '\0');
    size_t have = 0;
    while (have < bytes.size()) {
        const int got = unzReadCurrentFile(zip, bytes.data() + have, static_cast<unsigned>(bytes.size() - have));
        if (got < 0) {
            unzCloseCurrentFile(zip);
            return false;
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    // The CRC-32 is only checked once the whole entry was read.
    const int closed = unzCloseCurrentFile(zip);
    return have > entry.bytes || closed == UNZ_OK;
}

}  // namespace

std::string writeZip(const std::string& path, const std::vector<PackFile>& files) {
    ZipCloser closer{zipOpen64(path.c_str(), APPEND_STATUS_CREATE)};
    if (closer.zip == nullptr) return "cannot write " + path;
    zip_fileinfo info{};
    info.dosDate = fixedDosDate;
    info.external_fa = fileMode << 16;
    for (const PackFile& file : files) {
        const bool opened =
            zipOpenNewFileInZip4_64(closer.zip, file.entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    madeBy, 0, 0) == ZIP_OK;
        if (!opened || zipWriteInFileInZip(closer.zip, file.bytes.data(), static_cast<unsigned>(file.bytes.size())) !=
                           ZIP_OK ||
            zipCloseFileInZip(closer.zip) != ZIP_OK) {
            return "cannot write " + path;
        }
    }
    const int closed = zipClose(closer.zip, nullptr);
    closer.zip = nullptr;
    return closed == ZIP_OK ? "" : "cannot write " + path;
}

PackRefusal readZip(const std::string& path, PackContents& contents) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > sim::largestPackBytes) {
        return refusalOf(PackReason::tooManyBytes, "", size, sim::largestPackBytes);
    }
    UnzipCloser closer{unzOpen64(path.c_str())};
    if (closer.zip == nullptr) return refusalOf(PackReason::notAZip, "", 0, 0);
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(closer.zip, &global) != UNZ_OK) return refusalOf(PackReason::notAZip, "", 0, 0);
    if (global.number_entry > sim::largestPackEntries) {
        return refusalOf(PackReason::tooManyEntries, "", global.number_entry, sim::largestPackEntries);
    }
    std::vector<ZipEntry> entries;
    for (int at = unzGoToFirstFile(closer.zip); at == UNZ_OK; at = unzGoToNextFile(closer.zip)) {
        ZipEntry entry;
        if (!currentEntry(closer.zip, entry)) return refusalOf(PackReason::notAZip, "", 0, 0);
        entries.push_back(entry);
    }
    const PackRefusal listed = checkEntries(entries);
    if (listed.refused()) return listed;
    PackContents read;
    size_t index = 0;
    for (int at = unzGoToFirstFile(closer.zip); at == UNZ_OK; at = unzGoToNextFile(closer.zip), ++index) {
        const ZipEntry& entry = entries[index];
        const bool settings = entry.name == settingsEntry();
        const std::string icon = iconNameOf(entry.name);
        if (!settings && icon.empty()) continue;
        std::string bytes;
        if (!inflateCurrent(closer.zip, entry, bytes)) {
            return refusalOf(PackReason::damaged, entry.name, bytes.size(), entry.bytes);
        }
        const PackRefusal refusal = checkContent(entry, bytes);
        if (refusal.refused()) return refusal;
        if (settings) read.settings = std::move(bytes);
        else read.icons.emplace_back(icon, std::move(bytes));
    }
    contents = std::move(read);
    return {};
}

}  // namespace pack
