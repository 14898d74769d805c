// What the page's script calls. Bytes cross as they are: a function leaves
// its bytes in one result buffer, which the script reads at
// studioResult() for studioResultSize() bytes before the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layout/hud_layout.h"
#include "picture/placeholder_icons.h"
#include "scenario/set_table.h"
#include "sim/host_state.h"
#include "web/studio_session.h"

namespace {

std::string result;
studio::ScenarioResult lastScenario;

// Each word as one byte, 1 when it is a quoted string, four bytes of
// length, little-endian, and its bytes.
std::vector<runner::Word> wordsFrom(const uint8_t* data, int size) {
    std::vector<runner::Word> words;
    int at = 0;
    while (at + 5 <= size) {
        runner::Word word;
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

const char* parserName(runner::SetParser parser) {
    switch (parser) {
        case runner::SetParser::flag: return "flag";
        case runner::SetParser::whole: return "whole";
        case runner::SetParser::real: return "real";
        case runner::SetParser::text: return "text";
        case runner::SetParser::point: return "point";
        case runner::SetParser::pointOrNone: return "pointOrNone";
    }
    return "";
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
    if (studio::beginSession(error)) return 1;
    result = error;
    return 0;
}

// 1 when the step ran; 0 with the reason as the result.
EMSCRIPTEN_KEEPALIVE int studioStep(const uint8_t* data, int size) {
    std::string error;
    if (studio::runLiveStep(wordsFrom(data, size), error)) return 1;
    result = error;
    return 0;
}

EMSCRIPTEN_KEEPALIVE int studioLayIcons() {
    std::string error;
    if (studio::layPlaceholderIcons(error)) return 1;
    result = error;
    return 0;
}

EMSCRIPTEN_KEEPALIVE void studioTakeTrace() {
    result = studio::takeTrace();
}

EMSCRIPTEN_KEEPALIVE int studioChatCount() {
    return static_cast<int>(studio::chatLines().size());
}

// The chat's lines, each ended by a newline, in the game's code page.
EMSCRIPTEN_KEEPALIVE void studioChat() {
    result.clear();
    for (const std::string& line : studio::chatLines()) result += line + "\n";
}

EMSCRIPTEN_KEEPALIVE const uint8_t* studioFramePixels() {
    const sim::Image* frame = studio::presentedFrame();
    return frame != nullptr ? frame->rgba.data() : nullptr;
}

// "PRESENT X0 Y0 X1 Y1": the number of the last present in the process and
// the box outside which it equals the present before it.
EMSCRIPTEN_KEEPALIVE void studioFrameChange() {
    const sim::PresentChange& change = sim::presentChange();
    result = std::to_string(change.present) + " " + std::to_string(change.box.x0) + " " +
             std::to_string(change.box.y0) + " " + std::to_string(change.box.x1) + " " +
             std::to_string(change.box.y1);
}

EMSCRIPTEN_KEEPALIVE int studioFrameWidth() {
    const sim::Image* frame = studio::presentedFrame();
    return frame != nullptr ? frame->width : 0;
}

EMSCRIPTEN_KEEPALIVE int studioFrameHeight() {
    const sim::Image* frame = studio::presentedFrame();
    return frame != nullptr ? frame->height : 0;
}

// The 26 coordinates and the two flags as decimal words; empty without a plugin.
EMSCRIPTEN_KEEPALIVE void studioLayout() {
    result.clear();
    for (int32_t value : studio::pluginLayout()) result += std::to_string(value) + " ";
}

EMSCRIPTEN_KEEPALIVE int studioSetLayoutEntry(int index, int value) {
    return studio::setLayoutEntry(index, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void studioSaveSettings() {
    result = studio::saveSettings();
}

// 1 with the file's bytes as the result; 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int studioReadGameFile(const char* path) {
    return studio::readGameFile(path, result) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void studioPresentedPng() {
    result = studio::presentedPng();
}

EMSCRIPTEN_KEEPALIVE void studioRunScenario(const char* text, int size) {
    lastScenario = studio::runWholeScenario(std::string(text, static_cast<size_t>(size)));
    result = lastScenario.trace;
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
    for (const runner::SetName& name : runner::setTable()) {
        result += std::string("set\t") + name.name + "\t" + parserName(name.parser) + "\t" +
                  std::to_string(name.low) + "\t" + std::to_string(name.high) + "\t" + name.builtIn + "\t" +
                  name.meaning + "\n";
    }
    for (const LayoutEntry& entry : layoutEntries) {
        result += std::string("entry\t") + entry.section + "\t" + entry.key + "\t" + std::to_string(entry.builtIn) +
                  "\n";
    }
    for (int id = 0; id < 256; ++id) {
        const char* icon = sim::weaponIconFileName(id);
        if (icon != nullptr) result += "weapon\t" + std::to_string(id) + "\t" + icon + "\n";
    }
}

}  // extern "C"
