#include "pack/pack_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "check/layout_check.h"
#include "scenario/values.h"
#include "check/share_code.h"
#include "picture/picture_reader.h"
#include "picture/placeholder_icons.h"
#include "render/icon_files.h"
#include "sim/limits.h"

namespace pack {

namespace {

// The plugin's Windows path as a zip names it.
std::string zipPath(const char* windowsPath) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

const std::string& iconFolderEntry() {
    static const std::string folder = zipPath(iconFolder);
    return folder;
}

// The folder the settings file lies in, with its '/'.
std::string settingsFolder() {
    const std::string path = settingsEntry();
    return path.substr(0, path.rfind('/') + 1);
}

bool isIconName(const std::string& name) {
    static const std::vector<std::string> names = picture::placeholderIconFileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

enum class EntryKind { settings, note, icon, folder, other };

EntryKind kindOf(const std::string& name) {
    if (name == settingsEntry()) return EntryKind::settings;
    if (name == noteEntry()) return EntryKind::note;
    if (!iconNameOf(name).empty()) return EntryKind::icon;
    // Zip tools list the folders too; a folder holds nothing to take.
    if (name == settingsFolder() || name == iconFolderEntry()) return EntryKind::folder;
    return EntryKind::other;
}

uint64_t largestBytes(EntryKind kind) {
    switch (kind) {
        case EntryKind::settings: return sim::largestSettingsBytes;
        case EntryKind::note: return sim::largestPackNoteBytes;
        case EntryKind::icon: return sim::largestIconBytes;
        case EntryKind::folder:
        case EntryKind::other: break;
    }
    return 0;
}

PackRefusal refusal(PackReason reason, const ZipEntry& entry) {
    PackRefusal r;
    r.reason = reason;
    r.entry = entry.name;
    return r;
}

// One entry alone: its name, kind and stated sizes.
PackRefusal checkEntry(const ZipEntry& entry) {
    const EntryKind kind = kindOf(entry.name);
    if (kind == EntryKind::other) return refusal(PackReason::outside, entry);
    if (entry.link) return refusal(PackReason::link, entry);
    if (entry.encrypted || (entry.method != 0 && entry.method != 8)) return refusal(PackReason::unreadable, entry);
    const uint64_t largest = largestBytes(kind);
    if (entry.bytes > largest) return refusalOf(PackReason::entryTooLarge, entry.name, entry.bytes, largest);
    if (entry.bytes > sim::packRatioFreeBytes && entry.bytes / sim::largestPackRatio > entry.compressedBytes) {
        PackRefusal r = refusalOf(PackReason::bomb, entry.name, entry.bytes, sim::largestPackRatio);
        r.compressed = entry.compressedBytes;
        return r;
    }
    return {};
}

// A name shown in the runner's words: printable ASCII as it is, any other
// byte as \xNN, so that a hostile name cannot write to the terminal.
std::string shownName(const std::string& name) {
    std::string shown;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            shown += escape;
        }
    }
    return shown;
}

}  // namespace

PackRefusal refusalOf(PackReason reason, const std::string& entry, uint64_t bytes, uint64_t limit) {
    PackRefusal r;
    r.reason = reason;
    r.entry = entry;
    r.bytes = bytes;
    r.limit = limit;
    return r;
}

std::string settingsEntry() {
    return zipPath(settingsPath);
}

std::string noteEntry() {
    return settingsFolder() + "kelvo-pack.txt";
}

std::string iconEntry(const std::string& iconName) {
    return iconFolderEntry() + iconName;
}

std::string iconNameOf(const std::string& entryName) {
    const std::string& folder = iconFolderEntry();
    if (entryName.compare(0, folder.size(), folder) != 0) return "";
    const std::string name = entryName.substr(folder.size());
    return isIconName(name) ? name : "";
}

PackRefusal checkEntries(const std::vector<ZipEntry>& entries) {
    if (entries.size() > sim::largestPackEntries) {
        return refusalOf(PackReason::tooManyEntries, "", entries.size(), sim::largestPackEntries);
    }
    std::set<std::string> seen;
    uint64_t icons = 0;
    for (const ZipEntry& entry : entries) {
        if (!seen.insert(entry.name).second) return refusal(PackReason::duplicate, entry);
        const PackRefusal alone = checkEntry(entry);
        if (alone.refused()) return alone;
        if (kindOf(entry.name) != EntryKind::icon) continue;
        icons += entry.bytes;
        if (icons > sim::largestIconFolderBytes) {
            return refusalOf(PackReason::iconsPastFolder, entry.name, icons, sim::largestIconFolderBytes);
        }
    }
    if (seen.count(settingsEntry()) == 0) return refusalOf(PackReason::noSettings, "", 0, 0);
    return {};
}

PackRefusal checkContent(const ZipEntry& entry, const std::string& bytes) {
    if (bytes.size() > entry.bytes) return refusalOf(PackReason::inflatesPast, entry.name, bytes.size(), entry.bytes);
    if (bytes.size() < entry.bytes) return refusalOf(PackReason::damaged, entry.name, bytes.size(), entry.bytes);
    if (kindOf(entry.name) != EntryKind::icon) return {};
    PackRefusal r;
    r.picture = picture::checkPicture(bytes, picture::PictureUse::icon);
    if (r.picture.refused()) {
        r.reason = PackReason::iconRefused;
        r.entry = entry.name;
    }
    return r;
}

std::string packNote(const std::string& layoutName, const HudLayout& layout, bool showTime,
                     check::ElementFinder& finder) {
    const check::SharedLayout shared{layout, showTime, *check::stateNamed("typical")};
    const check::CheckReport report =
        check::checkLayout(finder, layout, showTime, check::listedScreens(), check::checkedStates());
    std::string clean;
    std::string faulty;
    for (const check::Screen& screen : report.screens) {
        const bool fault = std::any_of(report.findings.begin(), report.findings.end(), [&](const check::Finding& f) {
            return f.fault() && f.screen.width == screen.width && f.screen.height == screen.height;
        });
        std::string& list = fault ? faulty : clean;
        list += ' ';
        list += check::screenName(screen);
    }
    return "Kelvo HUD layout: " + layoutName + "\r\n" +
           "Share code (with a typical game state): " + check::encodeShareCode(shared) + "\r\n" +
           "Clean at:" + (clean.empty() ? " none of the listed screens" : clean) + "\r\n" +
           (faulty.empty() ? "" : "Not clean at:" + faulty + "\r\n") +
           "Extract this zip into the game's folder (where gta_sa.exe is): " + settingsEntry() +
           " and the icons in " + iconFolderEntry() + " go in place.\r\n";
}

std::vector<PackFile> packFiles(const std::string& settings, const std::string& note,
                                std::vector<std::pair<std::string, std::string>> icons) {
    std::sort(icons.begin(), icons.end());
    std::vector<PackFile> files{{settingsEntry(), settings}, {noteEntry(), note}};
    for (auto& [name, bytes] : icons) files.push_back({iconEntry(name), std::move(bytes)});
    return files;
}

std::string refusalWords(const PackRefusal& r) {
    const std::string subject = r.entry.empty() ? "" : shownName(r.entry) + ": ";
    const std::string bytes = std::to_string(r.bytes);
    const std::string limit = std::to_string(r.limit);
    std::string why;
    switch (r.reason) {
        case PackReason::none: return "";
        case PackReason::tooManyBytes: why = "it is " + bytes + " bytes, more than the " + limit + " a pack may have"; break;
        case PackReason::notAZip: why = "it is not a zip file, or a damaged one"; break;
        case PackReason::tooManyEntries:
            why = "it holds " + bytes + " entries, more than the " + limit + " a pack may have";
            break;
        case PackReason::outside:
            why = "a pack holds only " + settingsEntry() + ", " + noteEntry() + " and the icon files in " +
                  iconFolderEntry();
            break;
        case PackReason::link: why = "it is a link, and a pack holds files alone"; break;
        case PackReason::duplicate: why = "the pack holds it twice"; break;
        case PackReason::unreadable: why = "it is encrypted or not compressed with deflate"; break;
        case PackReason::entryTooLarge:
            why = "it says it is " + bytes + " bytes, more than the " + limit + " it may have";
            break;
        case PackReason::iconsPastFolder:
            why = "the icons would be " + bytes + " bytes together, more than the " + limit +
                  " the icons of one folder may have";
            break;
        case PackReason::bomb:
            why = "it says it inflates from " + std::to_string(r.compressed) + " to " + bytes +
                  " bytes, more than " + limit + " times over: a zip bomb's";
            break;
        case PackReason::inflatesPast: why = "its data inflates past the " + limit + " bytes it says it has"; break;
        case PackReason::damaged: why = "it is damaged: cut short or changed since it was packed"; break;
        case PackReason::noSettings: why = "it holds no " + settingsEntry(); break;
        case PackReason::iconRefused: why = picture::refusalWords(r.picture, "it"); break;
    }
    return subject + "not taken: " + why;
}

std::string refusalJson(const PackRefusal& r) {
    static const char* const names[] = {"none", "too-many-bytes", "not-a-zip", "too-many-entries", "outside",
                                        "link", "duplicate", "unreadable", "entry-too-large", "icons-past-folder",
                                        "bomb", "inflates-past", "damaged", "no-settings", "icon-refused"};
    std::string json = std::string("{\"reason\":\"") + names[static_cast<int>(r.reason)] + "\",\"entry\":" +
                       scenario::jsonBytes(r.entry) + ",\"bytes\":" + std::to_string(r.bytes) + ",\"limit\":" +
                       std::to_string(r.limit) + ",\"compressed\":" + std::to_string(r.compressed);
    if (r.reason == PackReason::iconRefused) json += ",\"picture\":" + picture::refusalJson(r.picture);
    return json + "}";
}

}  // namespace pack
