// A pack: a layout's settings file, the designer's own icons and a short
// note as one zip that a player extracts into the game folder. What a pack
// may hold, and why one is refused, is decided here once for the runner and
// the page; the zip itself is read and written by a library on each side
// (minizip natively, zip.js in the page), which only lists the entries and
// inflates them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/element_boxes.h"
#include "layout/hud_layout.h"
#include "picture/picture_refusal.h"

namespace pack {

// An entry as the zip's central directory states it.
struct ZipEntry {
    std::string name;  // the stored bytes, unchanged
    uint64_t compressedBytes = 0;
    uint64_t bytes = 0;
    bool link = false;       // a symbolic link (its Unix mode says so)
    bool encrypted = false;
    int method = 0;          // 0 stored, 8 deflated; others are not read
};

enum class PackReason {
    none,
    tooManyBytes,     // the zip file itself is larger than a pack may be (bytes, limit)
    notAZip,          // the library cannot read it as a zip
    tooManyEntries,   // (bytes: the count, limit)
    outside,          // a name that is none of a pack's paths
    link,
    duplicate,
    unreadable,       // encrypted, or compressed by a method other than deflate
    entryTooLarge,    // its stated size past its kind's limit (bytes, limit)
    iconsPastFolder,  // the icons' stated sizes together (bytes, limit)
    bomb,             // stated bytes past largestPackRatio times the stored ones (bytes, compressed)
    inflatesPast,     // the data inflates past its stated size (limit: the stated size)
    damaged,          // cut short, or its CRC-32 differs
    noSettings,       // no settings file in it
    iconRefused,      // the icon is refused as --icons refuses it (picture)
};

struct PackRefusal {
    PackReason reason = PackReason::none;
    std::string entry;  // the entry's name as stored; empty for the pack as a whole
    uint64_t bytes = 0;
    uint64_t limit = 0;
    uint64_t compressed = 0;
    picture::PictureRefusal picture;
    bool refused() const { return reason != PackReason::none; }
};

// A refusal of the entry (empty: the pack as a whole) with its numbers.
PackRefusal refusalOf(PackReason reason, const std::string& entry, uint64_t bytes, uint64_t limit);

// The entries' names: the plugin's own paths with '/' between folders.
std::string settingsEntry();
std::string noteEntry();
// The icon file's entry, for a name of the icon table.
std::string iconEntry(const std::string& iconName);

// The listed entries' first refusal, in the zip's order; none when each is
// a pack's, once, within its limits, and the settings file is among them.
PackRefusal checkEntries(const std::vector<ZipEntry>& entries);
// What an accepted entry inflated to: its stated size exactly, and an icon
// one the game takes. `bytes` holds at most one byte past the stated size.
PackRefusal checkContent(const ZipEntry& entry, const std::string& bytes);
// The icon name of an icon entry, or empty.
std::string iconNameOf(const std::string& entryName);

// What a pack opened holds.
struct PackContents {
    std::string settings;
    std::vector<std::pair<std::string, std::string>> icons;  // icon name, bytes
};

// One file of a pack to write, in the order written.
struct PackFile {
    std::string entry;
    std::string bytes;
};

// The note naming the layout, its share code (with the checker's typical
// game state) and the listed screens where the checker, watching the
// plugin through finder, finds no fault.
std::string packNote(const std::string& layoutName, const HudLayout& layout, bool showTime,
                     check::ElementFinder& finder);
// A pack's files in their fixed order: the settings file, the note, then
// the icons by name.
std::vector<PackFile> packFiles(const std::string& settings, const std::string& note,
                                std::vector<std::pair<std::string, std::string>> icons);

// "SAMPFUNCS/../x: not taken: ..." in the runner's English, the entry
// named where there is one ("not taken: ..." for the pack as a whole).
std::string refusalWords(const PackRefusal& refusal);
// {"reason":"outside","entry":"SAMPFUNCS/../x",...} for the page, the
// entry's bytes each as the character of its number.
std::string refusalJson(const PackRefusal& refusal);

}  // namespace pack
