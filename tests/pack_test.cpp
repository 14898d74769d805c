// Packs: kelvo-sim pack writes the same bytes for the same files, holds the
// settings file, the designer's icons alone and the note; a pack reads back
// through the rules the page uses; and every hostile zip is refused with its
// reason and entry, in the runner's words, before anything is drawn.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pack/pack_rules.h"
#include "pack/zip_archive.h"
#include "picture/placeholder_icons.h"
#include "sim/limits.h"
#include "tests/file_bytes.h"
#include "tests/run_sim.h"
#include "tests/temporary_folder.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

void writePackFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string shippedIni() {
    return fileBytes(fs::path(sourceDir) / "kelvo.ini");
}

std::string placeholderPng(const std::string& name) {
    for (const auto& [file, bytes] : picture::placeholderIconPngs()) {
        if (file == name) return bytes;
    }
    return "";
}

// Bytes that deflate does not shrink, so that no ratio is a bomb's.
std::string packNoise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// One entry of a zip made for a test, as a zip tool might write it.
struct ZipItem {
    std::string name;
    std::string bytes;
    uLong unixMode = 0100644;
    int method = Z_DEFLATED;
};

void makeTestZip(const std::string& path, const std::vector<ZipItem>& items) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        info.external_fa = item.unixMode << 16;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, item.method,
                                          item.method == 0 ? 0 : 6, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, item.bytes.data(), static_cast<unsigned>(item.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The entries' names in the zip's order, as minizip lists them.
std::vector<std::string> zipEntryNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return names;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

// A field of the zip's one entry set to `value` (`size` bytes,
// little-endian) at `local` in its local header and at `central` in the
// central directory, as a hostile zip lies.
void patchZipEntry(const std::string& path, size_t local, size_t central, uint32_t value, int size) {
    std::string bytes = fileBytes(path);
    auto put = [&](size_t at) {
        for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(local);
    put(bytes.find(std::string("PK\x01\x02", 4)) + central);
    writePackFile(path, bytes);
}

TEST(PackCommand, SameBytesForTheSameFilesWithTheDesignersIconsAndTheNote) {
    TemporaryFolder folder;
    writePackFile(folder / "my.ini", shippedIni());
    fs::create_directories(folder / "mine");
    writePackFile(folder / "mine/m4icon.png", placeholderPng("m4icon.png"));
    writePackFile(folder / "mine/star.png", placeholderPng("star.png"));
    // Not an icon file: no pack holds it.
    writePackFile(folder / "mine/notes.txt", "mine");
    fs::create_directories(folder / "again");
    const SimOutcome first =
        startSim(folder, {"pack", "--settings", folder / "my.ini", "--icons", folder / "mine", "-o", folder / "neon.zip"});
    ASSERT_EQ(first.status, 0) << first.err;
    const SimOutcome second = startSim(
        folder, {"pack", "--settings", folder / "my.ini", "--icons", folder / "mine", "-o", folder / "again/neon.zip"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(fileBytes(folder / "neon.zip"), fileBytes(folder / "again/neon.zip"));
    EXPECT_EQ(zipEntryNames(folder / "neon.zip"),
              (std::vector<std::string>{"SAMPFUNCS/kelvo.ini", "SAMPFUNCS/kelvo-pack.txt",
                                        "SAMPFUNCS/weapons_icons/m4icon.png", "SAMPFUNCS/weapons_icons/star.png"}));

    const SimOutcome code = startSim(folder, {"code", "--settings", folder / "my.ini"});
    ASSERT_EQ(code.status, 0) << code.err;
    const std::string note = "Kelvo HUD layout: neon\r\n"
                             "Share code (with a typical game state): " + code.out.substr(0, code.out.size() - 1) +
                             "\r\n"
                             "Clean at: 1600x900 1920x1080 2560x1440 3840x2160\r\n"
                             "Not clean at: 640x448 640x480 800x600 1024x768 1280x720 1280x1024 1366x768 2560x1080 "
                             "3440x1440\r\n"
                             "Extract this zip into the game's folder (where gta_sa.exe is): SAMPFUNCS/kelvo.ini and "
                             "the icons in SAMPFUNCS/weapons_icons/ go in place.\r\n";
    EXPECT_EQ(first.out.substr(0, note.size()), note);

    // Read back through the rules the page uses.
    pack::PackContents contents;
    const pack::PackRefusal refusal = pack::readZip(folder / "neon.zip", contents);
    ASSERT_FALSE(refusal.refused()) << pack::refusalWords(refusal);
    EXPECT_EQ(contents.settings, shippedIni());
    ASSERT_EQ(contents.icons.size(), 2u);
    EXPECT_EQ(contents.icons[0].first, "m4icon.png");
    EXPECT_EQ(contents.icons[0].second, placeholderPng("m4icon.png"));
    EXPECT_EQ(contents.icons[1].first, "star.png");

    const SimOutcome preview = startSim(folder, {"preview", "--pack", folder / "neon.zip", "-o", folder / "p.png"});
    EXPECT_EQ(preview.status, 0) << preview.err;
}

TEST(PackCommand, WithoutIconsHoldsNoPlaceholder) {
    TemporaryFolder folder;
    writePackFile(folder / "my.ini", shippedIni());
    const SimOutcome made = startSim(folder, {"pack", "--settings", folder / "my.ini", "-o", folder / "plain.zip"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(zipEntryNames(folder / "plain.zip"),
              (std::vector<std::string>{"SAMPFUNCS/kelvo.ini", "SAMPFUNCS/kelvo-pack.txt"}));
}

struct HostilePack {
    const char* what;
    std::vector<ZipItem> items;
    pack::PackReason reason;
    std::string entry;
    std::string words;  // a part of the runner's words
};

TEST(PackReading, EveryHostileZipIsRefusedWithItsReasonAndEntry) {
    const std::string settings = shippedIni();
    const ZipItem ini{"SAMPFUNCS/kelvo.ini", settings};
    std::vector<ZipItem> many{ini};
    for (size_t i = 0; i < sim::largestPackEntries; ++i) many.push_back({std::string("x") + std::to_string(i), "x"});
    const std::vector<HostilePack> cases = {
        {"a way up", {ini, {"SAMPFUNCS/../kelvo.ini", settings}}, pack::PackReason::outside, "SAMPFUNCS/../kelvo.ini",
         "a pack holds only"},
        {"up from the icons", {ini, {"SAMPFUNCS/weapons_icons/../../gta_sa.exe", "MZ"}}, pack::PackReason::outside,
         "SAMPFUNCS/weapons_icons/../../gta_sa.exe", "not taken"},
        {"absolute", {{"/SAMPFUNCS/kelvo.ini", settings}}, pack::PackReason::outside, "/SAMPFUNCS/kelvo.ini", ""},
        {"backslashes", {{"SAMPFUNCS\\kelvo.ini", settings}}, pack::PackReason::outside, "SAMPFUNCS\\kelvo.ini",
         "SAMPFUNCS\\x5Ckelvo.ini: not taken"},
        {"another case", {ini, {"sampfuncs/../x", "x"}}, pack::PackReason::outside, "sampfuncs/../x", ""},
        {"another icon name", {ini, {"SAMPFUNCS/weapons_icons/M4ICON.png", placeholderPng("m4icon.png")}},
         pack::PackReason::outside, "SAMPFUNCS/weapons_icons/M4ICON.png", ""},
        {"a link", {{"SAMPFUNCS/kelvo.ini", "/etc/passwd", 0120777}}, pack::PackReason::link, "SAMPFUNCS/kelvo.ini",
         "it is a link"},
        {"twice", {ini, ini}, pack::PackReason::duplicate, "SAMPFUNCS/kelvo.ini", "holds it twice"},
        {"too large", {{"SAMPFUNCS/kelvo.ini", packNoise(sim::largestSettingsBytes + 1), 0100644, 0}},
         pack::PackReason::entryTooLarge, "SAMPFUNCS/kelvo.ini",
         "says it is 1048577 bytes, more than the 1048576 it may have"},
        {"a bomb", {ini, {"SAMPFUNCS/weapons_icons/star.png", std::string(2 * 1024 * 1024, '\0')}},
         pack::PackReason::bomb, "SAMPFUNCS/weapons_icons/star.png", "a zip bomb's"},
        {"not a picture", {ini, {"SAMPFUNCS/weapons_icons/fist.png", "not a picture"}}, pack::PackReason::iconRefused,
         "SAMPFUNCS/weapons_icons/fist.png", "not taken: it is not a PNG"},
        {"no settings", {{"SAMPFUNCS/weapons_icons/fist.png", placeholderPng("fist.png")}}, pack::PackReason::noSettings,
         "", "holds no SAMPFUNCS/kelvo.ini"},
        {"too many entries", many, pack::PackReason::tooManyEntries, "", "65 entries, more than the 64"},
    };
    for (const HostilePack& c : cases) {
        TemporaryFolder folder;
        makeTestZip(folder / "hostile.zip", c.items);
        pack::PackContents contents;
        const pack::PackRefusal refusal = pack::readZip(folder / "hostile.zip", contents);
        EXPECT_EQ(refusal.reason, c.reason) << c.what;
        EXPECT_EQ(refusal.entry, c.entry) << c.what;
        const SimOutcome preview = startSim(folder, {"preview", "--pack", folder / "hostile.zip", "-o", folder / "p.png"});
        EXPECT_EQ(preview.status, 2) << c.what;
        const std::string start = std::string("kelvo-sim: --pack: ") + (folder / "hostile.zip") + ": ";
        EXPECT_EQ(preview.err.rfind(start, 0), 0u) << preview.err;
        EXPECT_NE(preview.err.find(c.words), std::string::npos) << c.what << ": " << preview.err;
        EXPECT_FALSE(fs::exists(folder / "p.png")) << c.what;
    }
}

// Zips whose bytes say what the library would not write: a stated size
// that the data passes, another method, data changed, no zip at all, a
// file past the limit.
TEST(PackReading, LyingAndDamagedBytesAreRefused) {
    TemporaryFolder folder;
    const std::string zip = folder / "pack.zip";
    makeTestZip(zip, {{"SAMPFUNCS/kelvo.ini", shippedIni()}});
    // The uncompressed size, smaller than the data.
    patchZipEntry(zip, 22, 24, 10, 4);
    pack::PackContents contents;
    pack::PackRefusal refusal = pack::readZip(zip, contents);
    EXPECT_EQ(refusal.reason, pack::PackReason::damaged);
    EXPECT_EQ(refusal.entry, "SAMPFUNCS/kelvo.ini");

    // The method: LZMA's number, which no pack uses.
    makeTestZip(zip, {{"SAMPFUNCS/kelvo.ini", shippedIni()}});
    patchZipEntry(zip, 8, 10, 14, 2);
    refusal = pack::readZip(zip, contents);
    EXPECT_EQ(refusal.reason, pack::PackReason::unreadable);
    EXPECT_EQ(pack::refusalWords(refusal),
              "SAMPFUNCS/kelvo.ini: not taken: it is encrypted or not compressed with deflate");

    makeTestZip(zip, {{"SAMPFUNCS/kelvo.ini", shippedIni(), 0100644, 0}});
    std::string bytes = fileBytes(zip);
    bytes[bytes.find("[Panels]")] = '{';
    writePackFile(zip, bytes);
    EXPECT_EQ(pack::readZip(zip, contents).reason, pack::PackReason::damaged);

    writePackFile(zip, "PK not a zip at all");
    EXPECT_EQ(pack::readZip(zip, contents).reason, pack::PackReason::notAZip);

    writePackFile(zip, "");
    fs::resize_file(zip, sim::largestPackBytes + 1);
    refusal = pack::readZip(zip, contents);
    EXPECT_EQ(refusal.reason, pack::PackReason::tooManyBytes);
    EXPECT_EQ(pack::refusalWords(refusal),
              std::string("not taken: it is ") + std::to_string(sim::largestPackBytes + 1) + " bytes, more than the " +
                  std::to_string(sim::largestPackBytes) + " a pack may have");
}

// The icons' stated sizes together, which no honest zip under the pack's
// own limit reaches: the rules alone.
TEST(PackRules, IconsPastTheFolderAreRefusedAtTheIconThatPassesIt) {
    std::vector<pack::ZipEntry> entries{{pack::settingsEntry(), 100, 400, false, false, 8}};
    const std::vector<std::string> names = picture::placeholderIconFileNames();
    for (size_t i = 0; i < 5; ++i) {
        entries.push_back({pack::iconEntry(names[i]), sim::largestIconBytes, sim::largestIconBytes, false, false, 0});
    }
    const pack::PackRefusal refusal = pack::checkEntries(entries);
    EXPECT_EQ(refusal.reason, pack::PackReason::iconsPastFolder);
    EXPECT_EQ(refusal.entry, pack::iconEntry(names[4]));
    EXPECT_EQ(refusal.bytes, 5 * uint64_t{sim::largestIconBytes});
}

}  // namespace
