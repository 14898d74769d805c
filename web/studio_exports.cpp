// What the page's script calls. Bytes cross as they are: a function leaves
// its bytes in one result buffer, which the script reads at
// studioResult() for studioResultSize() bytes before the next call.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check/element_boxes.h"
#include "check/json_words.h"
#include "check/layout_check.h"
#include "check/settings_fit.h"
#include "check/share_code.h"
#include "layout/hud_layout.h"
#include "pack/pack_rules.h"
#include "picture/picture_reader.h"
#include "picture/placeholder_icons.h"
#include "render/icon_files.h"
#include "render/scale.h"
#include "scenario/scenario.h"
#include "scenario/set_table.h"
#include "scenario/values.h"
#include "sim/game_values.h"
#include "sim/host_state.h"
#include "sim/limits.h"
#include "web/studio_session.h"

namespace {

std::string result;
web::ScenarioResult lastScenario;
// The layout the last fit wrote, as a plugin started afresh read it back.
HudLayout lastFitted{};

// A whole scenario's trace and progress go to the program's script as they
// come (the scenario worker's, web/studio_worker.js).
EM_JS(void, studioScenarioTrace, (const char* data, int size), {
    Module.scenarioTrace(HEAPU8.subarray(data, data + size));
});

EM_JS(void, studioScenarioProgress, (int steps, int totalSteps, double frames, double totalFrames), {
    Module.scenarioProgress({steps: steps, totalSteps: totalSteps, frames: frames, totalFrames: totalFrames});
});

// A fit's progress goes to the program's script as it comes, where the
// script takes it.
EM_JS(void, studioFitProgress, (int done, int total), {
    if (Module.fitProgress) Module.fitProgress({done: done, total: total});
});

// Each word as one byte, 1 when it is a quoted string, four bytes of
// length, little-endian, and its bytes.
std::vector<scenario::Word> wordsFrom(const uint8_t* data, int size) {
    std::vector<scenario::Word> words;
    int at = 0;
    while (at + 5 <= size) {
        scenario::Word word;
        word.quoted = data[at] != 0;
        uint32_t length = 0;
        std::memcpy(&length, data + at + 1, 4);
        at += 5;
        if (length > static_cast<uint32_t>(size - at)) break;
        word.text.assign(reinterpret_cast<const char*>(data + at), length);
        words.push_back(word);
        at += static_cast<int>(length);
    }
    return words;
}

// What the live game shows now, as the checker's state "live".
check::GameState liveState() {
    const sim::HostState& s = sim::state();
    check::GameState state{"live", s.game};
    // Without a clock set, the game's clock is the system's.
    if (!s.clockSet) state.values.time = static_cast<int64_t>(std::time(nullptr));
    return state;
}


// The game's values by name, each as the word a scenario writes for it.
std::string valuesJson(const sim::GameValues& values) {
    std::string json = "{";
    for (const sim::GameValue& value : sim::gameValueTable()) {
        json += (json.size() > 1 ? "," : "") + scenario::jsonBytes(value.name) + ":" + scenario::jsonBytes(sim::valueWord(value, values));
    }
    return json + "}";
}

// The live plugin's layout and clock flag; false without a plugin.
bool liveLayout(HudLayout& layout, bool& showTime) {
    PluginInspection plugin = check::runningPlugin();
    if (plugin.layout == nullptr || plugin.showTime == nullptr) return false;
    layout = *plugin.layout;
    showTime = *plugin.showTime;
    return true;
}

// "640x448 1920x1080 ...": the screens; empty text, the listed ones.
// False for a word that is not WIDTHxHEIGHT with sides 1 to the largest
// screen side, or for more screens than one check takes.
bool screensFrom(const std::string& text, std::vector<check::Screen>& screens) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        std::optional<check::Screen> screen = check::screenNamed(word);
        if (!screen) return false;
        screens.push_back(*screen);
    }
    if (screens.size() > sim::largestCheckScreens) return false;
    if (screens.empty()) screens = check::listedScreens();
    return true;
}

std::string_view bytesOf(const uint8_t* data, int size) {
    if (size <= 0) return {};
    return std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

// 0, with the refusal as JSON as the result.
int refusedPicture(const picture::PictureRefusal& refusal) {
    result = picture::refusalJson(refusal);
    return 0;
}

// The page's numbers for a picture's use: 0 an icon, 1 a background.
picture::PictureUse pictureUse(int use) {
    return use == 0 ? picture::PictureUse::icon : picture::PictureUse::background;
}

// The elements named in the text, split by blanks, as kept; false, with
// the first name that is not an element's, for a name that is not.
bool keptFrom(const std::string& text, std::array<bool, check::elementCount>& kept, std::string& unknown) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const int element = check::elementNamed(word);
        if (element < 0) {
            unknown = word;
            return false;
        }
        kept[element] = true;
    }
    return true;
}

const char* parserName(scenario::SetParser parser) {
    switch (parser) {
        case scenario::SetParser::flag: return "flag";
        case scenario::SetParser::whole: return "whole";
        case scenario::SetParser::real: return "real";
        case scenario::SetParser::text: return "text";
        case scenario::SetParser::point: return "point";
        case scenario::SetParser::pointOrNone: return "pointOrNone";
    }
    return "";
}

// A pack's entries as the page's zip library lists them, each as four
// bytes of its name's length, little-endian, its name's bytes, its stored
// and stated sizes as two little-endian doubles, a byte of flags (1 a
// link, 2 encrypted) and a byte of its method.
std::vector<pack::ZipEntry> packEntriesFrom(const uint8_t* data, int size) {
    std::vector<pack::ZipEntry> entries;
    int at = 0;
    while (at + 4 <= size) {
        uint32_t length = 0;
        std::memcpy(&length, data + at, 4);
        at += 4;
        if (length > static_cast<uint32_t>(size - at) || size - at - static_cast<int>(length) < 18) break;
        pack::ZipEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + at), length);
        at += static_cast<int>(length);
        double compressed = 0;
        double bytes = 0;
        std::memcpy(&compressed, data + at, 8);
        std::memcpy(&bytes, data + at + 8, 8);
        entry.compressedBytes = static_cast<uint64_t>(compressed);
        entry.bytes = static_cast<uint64_t>(bytes);
        entry.link = (data[at + 16] & 1) != 0;
        entry.encrypted = (data[at + 16] & 2) != 0;
        entry.method = data[at + 17];
        at += 18;
        entries.push_back(entry);
    }
    return entries;
}

int packRefused(const pack::PackRefusal& refusal) {
    if (!refusal.refused()) return 1;
    result = pack::refusalJson(refusal);
    return 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* studioResult() {
    return result.data();
}

EMSCRIPTEN_KEEPALIVE int studioResultSize() {
    return static_cast<int>(result.size());
}

// 1 when the game was made; 0 with the reason as the result.
EMSCRIPTEN_KEEPALIVE int studioBegin() {
    std::string error;
    if (web::beginSession(error)) return 1;
    result = error;
    return 0;
}

// 1 when the step ran; 0 with the reason as the result.
EMSCRIPTEN_KEEPALIVE int studioStep(const uint8_t* data, int size) {
    std::string error;
    std::string refusal;
    if (web::runLiveStep(wordsFrom(data, size), error, &refusal)) return 1;
    result = refusal.empty() ? "{\"reason\":\"failed\",\"text\":" + scenario::jsonBytes(error) + "}" : refusal;
    return 0;
}

// 1 while more of the placeholder icon set is left to make, one icon a call.
EMSCRIPTEN_KEEPALIVE int studioMakePlaceholderIcon() {
    return picture::makeNextPlaceholderIconPng() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int studioLayIcons() {
    std::string error;
    if (web::layPlaceholderIcons(error)) return 1;
    result = error;
    return 0;
}

EMSCRIPTEN_KEEPALIVE void studioTakeTrace() {
    result = web::takeTrace();
}

EMSCRIPTEN_KEEPALIVE int studioChatCount() {
    return static_cast<int>(web::chatLines().size());
}

// The chat's lines, each ended by a newline, in the game's code page.
EMSCRIPTEN_KEEPALIVE void studioChat() {
    result.clear();
    for (const std::string& line : web::chatLines()) result += line + "\n";
}

EMSCRIPTEN_KEEPALIVE const uint8_t* studioFramePixels() {
    const picture::Image* frame = web::presentedFrame();
    return frame != nullptr ? frame->rgba.data() : nullptr;
}

// "PRESENT X0 Y0 X1 Y1": the number of the last present in the process and
// the box outside which it equals the present before it.
EMSCRIPTEN_KEEPALIVE void studioFrameChange() {
    const sim::PresentChange& change = sim::presentChange();
    result = std::to_string(change.present) + " " + std::to_string(change.box.x) + " " +
             std::to_string(change.box.y) + " " + std::to_string(change.box.right()) + " " +
             std::to_string(change.box.bottom());
}

EMSCRIPTEN_KEEPALIVE int studioFrameWidth() {
    const picture::Image* frame = web::presentedFrame();
    return frame != nullptr ? frame->width : 0;
}

EMSCRIPTEN_KEEPALIVE int studioFrameHeight() {
    const picture::Image* frame = web::presentedFrame();
    return frame != nullptr ? frame->height : 0;
}

// The 26 coordinates and the two flags as decimal words; empty without a plugin.
EMSCRIPTEN_KEEPALIVE void studioLayout() {
    result.clear();
    for (int32_t value : web::pluginLayout()) result += std::to_string(value) + " ";
}

EMSCRIPTEN_KEEPALIVE int studioSetLayoutEntry(int index, int value) {
    return web::setLayoutEntry(index, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void studioSaveSettings() {
    result = web::saveSettings();
}

// 1 with the file's bytes as the result; 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int studioReadGameFile(const char* path) {
    return web::readGameFile(path, result) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void studioPresentedPng() {
    result = web::presentedPng();
}

// The scenario's trace and progress go to Module.scenarioTrace and
// Module.scenarioProgress while it runs.
EMSCRIPTEN_KEEPALIVE void studioRunScenario(const char* text, int size) {
    web::ScenarioListener listener;
    listener.trace = [](const std::string& piece) {
        studioScenarioTrace(piece.data(), static_cast<int>(piece.size()));
    };
    listener.progress = [](const web::ScenarioProgress& progress) {
        studioScenarioProgress(progress.steps, progress.totalSteps, static_cast<double>(progress.frames),
                               static_cast<double>(progress.totalFrames));
    };
    lastScenario = web::runWholeScenario(std::string(text, static_cast<size_t>(size)), listener);
}

EMSCRIPTEN_KEEPALIVE void studioScenarioPng() {
    result = lastScenario.png;
}

EMSCRIPTEN_KEEPALIVE void studioScenarioError() {
    result = lastScenario.error;
}

// What the controls are made from, one record a line, fields split by tabs:
// "set" NAME PARSER LOW HIGH BUILT-IN MEANING, "entry" SECTION KEY
// BUILT-IN, and "weapon" ID ICON-FILE for every weapon with an icon.
EMSCRIPTEN_KEEPALIVE void studioTables() {
    result.clear();
    for (const scenario::SetName& name : scenario::setTable()) {
        result += std::string("set\t") + name.name + "\t" + parserName(name.parser) + "\t" +
                  std::to_string(name.low) + "\t" + std::to_string(name.high) + "\t" + name.builtIn + "\t" +
                  name.meaning + "\n";
    }
    for (const LayoutEntry& entry : layoutEntries) {
        result += std::string("entry\t") + entry.section + "\t" + entry.key + "\t" + std::to_string(entry.builtIn) +
                  "\n";
    }
    for (int id = 0; id < 256; ++id) {
        const char* icon = picture::weaponIconFileName(id);
        if (icon != nullptr) result += "weapon\t" + std::to_string(id) + "\t" + icon + "\n";
    }
}

// What the page lays out and scales, as JSON: {"elements": [{"name",
// "x", "y"}, ...] (the settings entries of each element's anchor), "canvas":
// {"width", "height"} (the layout's units), "scale": {"x", "y"} (the
// plugin's factors), "settingsPath", "iconFolder", "starIcon", "clock":
// {"section", "key", "builtIn"} and "screens": [{"width", "height"}, ...]
// (the checker's listed screens, smallest first).
EMSCRIPTEN_KEEPALIVE void studioLayoutModel() {
    auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return std::string(text);
    };
    result = "{\"elements\":[";
    for (int e = 0; e < check::elementCount; ++e) {
        result += std::string(e ? "," : "") + "{\"name\":" + scenario::jsonBytes(check::elementName(e)) +
                  ",\"x\":" + std::to_string(2 * e) + ",\"y\":" + std::to_string(2 * e + 1) + "}";
    }
    result += "],\"canvas\":{\"width\":" + std::to_string(layoutWidth) + ",\"height\":" +
              std::to_string(layoutHeight) + "},\"scale\":{\"x\":" + number(scaleFactorX) + ",\"y\":" +
              number(scaleFactorY) + "},\"settingsPath\":" + scenario::jsonBytes(settingsPath) +
              ",\"iconFolder\":" + scenario::jsonBytes(iconFolder) + ",\"starIcon\":" + scenario::jsonBytes(starIconName) +
              ",\"pack\":{\"settings\":" + scenario::jsonBytes(pack::settingsEntry()) + ",\"note\":" +
              scenario::jsonBytes(pack::noteEntry()) + ",\"icons\":" + scenario::jsonBytes(pack::iconEntry("")) + "}" +
              ",\"clock\":{\"section\":" + scenario::jsonBytes(clockSection) + ",\"key\":" + scenario::jsonBytes(clockKey) +
              ",\"builtIn\":" + (clockBuiltIn ? "true" : "false") + "},\"screens\":[";
    for (const check::Screen& screen : check::listedScreens()) {
        result += std::string(&screen == &check::listedScreens().front() ? "" : ",") + "{\"width\":" +
                  std::to_string(screen.width) + ",\"height\":" + std::to_string(screen.height) + "}";
    }
    result += "]}";
}

// The limits every build takes (sim/limits.h), as JSON, for the page to
// refuse what the runner refuses before it sends anything.
EMSCRIPTEN_KEEPALIVE void studioLimits() {
    auto entry = [](const char* name, auto value) { return std::string("\"") + name + "\":" + std::to_string(value); };
    result = "{" + entry("screenSide", sim::largestScreenSide) + "," + entry("scenarioBytes", sim::largestScenarioBytes) +
             "," + entry("settingsBytes", sim::largestSettingsBytes) + "," + entry("iconBytes", sim::largestIconBytes) +
             "," + entry("iconFolderBytes", sim::largestIconFolderBytes) + "," +
             entry("backgroundBytes", sim::largestBackgroundBytes) + "," + entry("iconSide", sim::largestIconSide) +
             "," + entry("backgroundPixels", sim::largestBackgroundPixels) + "," +
             entry("checkScreens", sim::largestCheckScreens) + "," + entry("fitScreens", sim::largestFitScreens) +
             "," + entry("packBytes", sim::largestPackBytes) + "," + entry("packEntries", sim::largestPackEntries) +
             "," + entry("packNoteBytes", sim::largestPackNoteBytes) + "}";
}

// The live plugin's element boxes on a screen, in one of the checker's
// states (0 typical, 1 widest, 2 bare) or, for -1, the live game's own, as
// JSON (docs/check.md); 0 with the reason as the result.
EMSCRIPTEN_KEEPALIVE int studioElementBoxes(int width, int height, int stateIndex) {
    HudLayout layout{};
    bool showTime = false;
    const std::vector<check::GameState>& states = check::checkedStates();
    if (!liveLayout(layout, showTime) || stateIndex < -1 || stateIndex >= static_cast<int>(states.size())) {
        result = "no plugin running, or no such state";
        return 0;
    }
    check::GameState state = stateIndex < 0 ? liveState() : states[static_cast<size_t>(stateIndex)];
    try {
        check::ElementFinder finder(check::runningPlugin());
        result = check::boxesJson(finder.boxes(layout, showTime, {width, height}, state), {width, height}, state.name);
    } catch (const std::runtime_error& e) {
        result = e.what();
        return 0;
    }
    return 1;
}

// One frame of the live plugin presented on a screen in one of the
// checker's states (0 typical, 1 widest, 2 bare) as the checker measures
// it, for studioFramePixels to show; the live game is as it was after, and
// its next frame shows it again. 0 with the reason as the result.
EMSCRIPTEN_KEEPALIVE int studioCheckedFrame(int width, int height, int stateIndex) {
    const std::vector<check::GameState>& states = check::checkedStates();
    if (width < 1 || height < 1 || width > sim::largestScreenSide || height > sim::largestScreenSide ||
        stateIndex < 0 || stateIndex >= static_cast<int>(states.size())) {
        result = "no such screen or state";
        return 0;
    }
    try {
        check::presentCheckedFrame(check::runningPlugin(), {width, height}, states[static_cast<size_t>(stateIndex)]);
    } catch (const std::bad_alloc&) {
        result = "the game has no memory left for a frame of " + check::screenName({width, height});
        return 0;
    } catch (const std::runtime_error& e) {
        result = e.what();
        return 0;
    }
    return 1;
}

// The checker on the live layout, as `kelvo-sim check --json --settings`
// gives it for the settings Save writes; screens as "WxH WxH...", empty
// for the listed ones. 0 with the reason.
EMSCRIPTEN_KEEPALIVE int studioCheck(const char* screenText) {
    HudLayout layout{};
    bool showTime = false;
    std::vector<check::Screen> screens;
    if (!liveLayout(layout, showTime) || !screensFrom(screenText != nullptr ? screenText : "", screens)) {
        result = "no plugin running, a screen that is not WIDTHxHEIGHT, or more than " +
                 std::to_string(sim::largestCheckScreens) + " screens";
        return 0;
    }
    try {
        check::ElementFinder finder(check::runningPlugin());
        check::CheckReport report = check::checkLayout(finder, layout, showTime, screens, check::checkedStates());
        // The live layout, as Save writes it, holds every entry.
        report.settingsEntries = settingsEntryCount;
        result = check::reportJson(report);
    } catch (const std::runtime_error& e) {
        result = e.what();
        return 0;
    }
    return 1;
}

// The share code of the live layout and the live game's state.
EMSCRIPTEN_KEEPALIVE int studioShareCode() {
    check::SharedLayout shared;
    if (!liveLayout(shared.layout, shared.showTime)) {
        result = "no plugin running";
        return 0;
    }
    shared.state = liveState();
    result = check::encodeShareCode(shared);
    return 1;
}

// A share code read: 1 with {"layout": {KEY: VALUE, ...}, "showTime":
// BOOL, "state": {NAME: WORD, ...}}, the 26 coordinates, the clock flag and
// the game's values as studioGameValues gives them; 0 with the reason as
// JSON (check/share_code.h), which the page words.
EMSCRIPTEN_KEEPALIVE int studioReadShareCode(const char* text, int size) {
    try {
        check::SharedLayout shared = check::decodeShareCode(std::string(text, static_cast<size_t>(size)));
        result = "{\"layout\":{";
        for (const LayoutEntry& entry : layoutEntries) {
            result += std::string(&entry == layoutEntries ? "" : ",") + scenario::jsonBytes(entry.key) + ":" +
                      std::to_string(shared.layout.*entry.field);
        }
        result += std::string("},\"showTime\":") + (shared.showTime ? "true" : "false") +
                  ",\"state\":" + valuesJson(shared.state.values) + "}";
    } catch (const check::BadShareCode& e) {
        result = e.json();
        return 0;
    }
    return 1;
}

// The game's values the HUD shows, as JSON: {"values": [{"name", "kind"
// (real, whole or text), "low", "high", "builtIn", "meaning"}, ...] in
// the share codes' order, "states": {"typical": {NAME: WORD, ...}, ...}}
// with the checker's states.
EMSCRIPTEN_KEEPALIVE void studioGameValues() {
    result = "{\"values\":[";
    for (const sim::GameValue& value : sim::gameValueTable()) {
        const char* kind = std::holds_alternative<std::string sim::GameValues::*>(value.field) ? "text"
                           : std::holds_alternative<float sim::GameValues::*>(value.field) ? "real"
                                                                                             : "whole";
        result += std::string(&value == &sim::gameValueTable().front() ? "" : ",") + "{\"name\":" +
                  scenario::jsonBytes(value.name) + ",\"kind\":\"" + kind + "\",\"low\":" + std::to_string(value.low) +
                  ",\"high\":" + std::to_string(value.high) + ",\"builtIn\":" + scenario::jsonBytes(value.builtIn) +
                  ",\"meaning\":" + scenario::jsonBytes(value.meaning) + "}";
    }
    result += "],\"states\":{";
    for (const check::GameState& state : check::checkedStates()) {
        result += std::string(&state == &check::checkedStates().front() ? "" : ",") + scenario::jsonBytes(state.name) + ":" +
                  valuesJson(state.values);
    }
    result += "}}";
}

// A PNG or JPEG picture's bytes behind the HUD, scaled to cover the screen;
// no bytes bring back the sky and ground. 1 when taken; 0 with the refusal
// as JSON ({"reason":"too-large","width":23170,"height":23170} and the
// like, picture/picture_refusal.h) as the result, the background as it was.
EMSCRIPTEN_KEEPALIVE int studioSetBackdrop(const uint8_t* data, int size) {
    picture::Image backdrop;
    if (size > 0) {
        const picture::PictureRefusal refusal =
            picture::decodePicture(bytesOf(data, size), picture::PictureUse::background, backdrop);
        if (refusal.refused()) return refusedPicture(refusal);
    }
    sim::setBackdrop(std::move(backdrop));
    return 1;
}

// The whole check of an icon (use 0) or a background (use 1), as the host
// and studioSetBackdrop make it, the picture decoded and dropped: 1 when it
// would be taken, 0 with the refusal as JSON as the result.
EMSCRIPTEN_KEEPALIVE int studioCheckPicture(const uint8_t* data, int size, int use) {
    const picture::PictureRefusal refusal = picture::checkPicture(bytesOf(data, size), pictureUse(use));
    return refusal.refused() ? refusedPicture(refusal) : 1;
}

// The first bytes of a file alone (the page sends 256 KiB at most), for
// refusing a picture before the whole file is copied here: 0 with the
// refusal as JSON when they already show one (not a picture, too large,
// an unsupported kind of JPEG), 1 when they do not; the whole check may
// still refuse it.
EMSCRIPTEN_KEEPALIVE int studioCheckPictureHead(const uint8_t* data, int size, int use) {
    const picture::PictureRefusal refusal = picture::checkPictureHead(bytesOf(data, size), pictureUse(use));
    return refusal.refused() ? refusedPicture(refusal) : 1;
}


// The listed entries of a pack, checked as kelvo-sim checks them: 1 when
// they are a pack's, 0 with the refusal as JSON (pack/pack_rules.h).
EMSCRIPTEN_KEEPALIVE int studioCheckPackEntries(const uint8_t* data, int size) {
    return packRefused(pack::checkEntries(packEntriesFrom(data, size)));
}

// One listed entry and what it inflated to (at most a byte past its
// stated size): 1 when taken, 0 with the refusal as JSON.
EMSCRIPTEN_KEEPALIVE int studioCheckPackContent(const uint8_t* entryData, int entrySize, const uint8_t* data,
                                                int size) {
    const std::vector<pack::ZipEntry> entries = packEntriesFrom(entryData, entrySize);
    if (entries.size() != 1) {
        result = "one entry, as studioCheckPackEntries takes them";
        return 0;
    }
    return packRefused(pack::checkContent(entries[0], std::string(bytesOf(data, size))));
}

// The files of a pack of the live layout named `name`, as kelvo-sim pack
// writes them, in their order: the settings file as Save writes it, the
// note, and the designer's icons (their names one a line) as the game
// folder holds them. Each file is four bytes of its entry's length,
// little-endian, the entry, four bytes of its size and its bytes. 0 with
// the reason.
EMSCRIPTEN_KEEPALIVE int studioPackFiles(const char* name, const char* iconNames) {
    HudLayout layout{};
    bool showTime = false;
    if (!liveLayout(layout, showTime)) {
        result = "no plugin running";
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> icons;
    std::istringstream names(iconNames != nullptr ? iconNames : "");
    for (std::string icon; std::getline(names, icon);) {
        std::string bytes;
        if (pack::iconNameOf(pack::iconEntry(icon)).empty() ||
            !web::readGameFile(std::string(iconFolder) + icon, bytes)) {
            result = "no icon " + icon + " in the game folder";
            return 0;
        }
        icons.emplace_back(icon, std::move(bytes));
    }
    std::string note;
    try {
        check::ElementFinder finder(check::runningPlugin());
        note = pack::packNote(name != nullptr ? name : "", layout, showTime, finder);
    } catch (const std::runtime_error& e) {
        result = e.what();
        return 0;
    }
    result.clear();
    auto put = [](const std::string& bytes) {
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        result.append(reinterpret_cast<const char*>(&size), 4);
        result += bytes;
    };
    for (const pack::PackFile& file : pack::packFiles(web::saveSettings(), note, std::move(icons))) {
        put(file.entry);
        put(file.bytes);
    }
    return 1;
}

// The fit of a settings file's bytes (a null pointer: the built-in layout)
// to the screens ("WxH WxH ...", empty: the listed ones) with the elements
// named in keepText ("money time") kept, as `kelvo-sim fit --settings FILE
// --screen ... --keep ...` makes it: 1 with the very bytes it writes as the
// result; 0 with why not as JSON (docs/check.md). Its progress goes to
// Module.fitProgress while it runs. Meant for a program of its own, as
// studioRunScenario: the live session ends first.
EMSCRIPTEN_KEEPALIVE int studioFit(const uint8_t* data, int size, const char* screensText, const char* keepText) {
    check::FitRequest request;
    request.progress = [](int done, int total) { studioFitProgress(done, total); };
    std::string unknown;
    if (!screensFrom(screensText != nullptr ? screensText : "", request.screens)) {
        result = "{\"reason\": \"bad-screens\"}";
        return 0;
    }
    if (request.screens.size() > sim::largestFitScreens) {
        result = "{\"reason\": \"too-many-screens\", \"screens\": " + std::to_string(request.screens.size()) + "}";
        return 0;
    }
    if (!keptFrom(keepText != nullptr ? keepText : "", request.kept, unknown)) {
        result = "{\"reason\": \"unknown-element\", \"name\": " + scenario::jsonBytes(unknown) + "}";
        return 0;
    }
    if (size > 0 && static_cast<size_t>(size) > sim::largestSettingsBytes) {
        result = "{\"reason\": \"too-many-bytes\", \"bytes\": " + std::to_string(size) + "}";
        return 0;
    }
    std::optional<std::string> settings;
    if (data != nullptr) settings = std::string(bytesOf(data, size));
    try {
        const check::SettingsFit fit = web::fitSettingsFile(settings, request);
        if (fit.settingsEntries == 0) {
            result = "{\"reason\": \"no-layout-entries\", \"entries\": " + std::to_string(settingsEntryCount) + "}";
            return 0;
        }
        if (!fit.bytes) {
            result = check::refusalJson(fit.refusal);
            return 0;
        }
        result = *fit.bytes;
        lastFitted = fit.fitted;
    } catch (const scenario::StepError& e) {
        result = "{\"reason\": \"failed\", \"text\": " + scenario::jsonBytes(e.reason) + "}";
        return 0;
    } catch (const std::exception& e) {
        result = "{\"reason\": \"failed\", \"text\": " + scenario::jsonBytes(e.what()) + "}";
        return 0;
    }
    return 1;
}

// The 26 coordinates of the layout the last studioFit wrote, as decimal
// words: what the plugin reads from that file, for the page to show and take.
EMSCRIPTEN_KEEPALIVE void studioFittedLayout() {
    result.clear();
    for (const LayoutEntry& entry : layoutEntries) result += std::to_string(lastFitted.*entry.field) + " ";
}

// The checker's report on a settings file at the listed screens, the JSON
// `kelvo-sim check --json --settings FILE` gives, as the result. Meant for
// a program of its own, as studioRunScenario: the live session ends
// first. 0 with the reason when the plugin cannot be started.
EMSCRIPTEN_KEEPALIVE int studioCheckSettings(const uint8_t* data, int size) {
    try {
        result = check::reportJson(web::checkSettingsFile(std::string(bytesOf(data, size))));
    } catch (const scenario::StepError& e) {
        result = e.reason;
        return 0;
    } catch (const std::exception& e) {
        result = e.what();
        return 0;
    }
    return 1;
}

}  // extern "C"
