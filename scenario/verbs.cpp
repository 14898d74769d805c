#include "scenario/verbs.h"

#include <limits>
#include <string>

#include "layout/hud_layout.h"
#include "picture/placeholder_icons.h"
#include "picture/png_file.h"
#include "scenario/game_paths.h"
#include "scenario/run.h"
#include "scenario/set_table.h"
#include "scenario/values.h"
#include "sim/host_state.h"
#include "sim/limits.h"
#include "sim/trace.h"
#include "winapi/bindings.h"

namespace scenario {

namespace {

constexpr size_t restOfTheLine = std::numeric_limits<size_t>::max();

const std::string& value(const Step& step, size_t index) {
    return step.words[index].text;
}

int count(const Step& step) {
    return step.words.size() > 1 ? static_cast<int>(parseWhole(value(step, 1), 1, 100000, "the count")) : 1;
}

void screen(Run&, const Step& step) {
    sim::HostState& s = sim::state();
    s.screenWidth = static_cast<int>(parseWhole(value(step, 1), 1, sim::largestScreenSide, "the width"));
    s.screenHeight = static_cast<int>(parseWhole(value(step, 2), 1, sim::largestScreenSide, "the height"));
}

void set(Run&, const Step& step) {
    setStep(step.words);
}

void write(Run& run, const Step& step) {
    expectDone(platform::writeBeneath(run.gamePath(value(step, 1)), value(step, 2)), "write", value(step, 1));
}

// A link goes itself; what it leads to stays.
void remove(Run& run, const Step& step) {
    expectDone(platform::removeBeneath(run.gamePath(value(step, 1))), "remove", value(step, 1));
}

void dump(Run& run, const Step& step) {
    const std::string& name = value(step, 1);
    std::string bytes;
    platform::BeneathResult read = readBeneath(run.gamePath(name), bytes);
    if (read.outcome == platform::BeneathResult::absent) {
        run.print("## dump " + sim::quotedBytes(name) + " absent");
        return;
    }
    expectDone(read, "dump", name);
    run.print("## dump " + sim::quotedBytes(name) + " " + sim::quotedBytes(bytes));
}

void readonly(Run& run, const Step& step) {
    expectDone(platform::setWritableBeneath(run.gamePath(value(step, 1)), false), "change", value(step, 1));
}

void writable(Run& run, const Step& step) {
    expectDone(platform::setWritableBeneath(run.gamePath(value(step, 1)), true), "change", value(step, 1));
}

// Each file on its own: a link in the folder is refused, never written through.
void icons(Run& run, const Step&) {
    for (const auto& [name, bytes] : picture::placeholderIconPngs()) {
        std::string path = "SAMPFUNCS\\weapons_icons\\" + name;
        if (bytes.empty()) fail("cannot make the placeholder icon " + name);
        expectDone(platform::writeBeneath(run.gamePath(path), bytes), "write", path);
    }
}

void load(Run& run, const Step&) {
    if (run.plugin.loaded()) fail("the plugin is loaded already");
    run.print(">> load");
    run.print("<< " + std::to_string(run.plugin.load(run.options.pluginPath)));
}

void entry(Run& run, const Step& step) {
    if (!run.plugin.loaded()) fail("the plugin is not loaded");
    const std::string& reason = value(step, 1);
    DWORD code;
    if (reason == "thread-attach") code = DLL_THREAD_ATTACH;
    else if (reason == "thread-detach") code = DLL_THREAD_DETACH;
    else if (reason == "process-detach") code = DLL_PROCESS_DETACH;
    else if (reason == "process-attach") code = DLL_PROCESS_ATTACH;
    else fail("unknown entry reason " + named(reason) + " (thread-attach, thread-detach, process-detach)");
    run.print(">> entry " + reason);
    run.print("<< " + std::to_string(run.plugin.callEntry(code)));
}

void unload(Run& run, const Step&) {
    if (!run.plugin.loaded()) fail("the plugin is not loaded");
    run.print(">> unload");
    run.plugin.unload();
}

void mainloop(Run&, const Step& step) {
    for (int i = count(step); i > 0; --i) {
        stopIfAsked();
        sim::runMainLoop();
    }
}

void frame(Run&, const Step& step) {
    for (int i = count(step); i > 0; --i) {
        stopIfAsked();
        sim::presentFrame();
    }
}

void chat(Run& run, const Step& step) {
    if (!sim::typeInChat(step.rest)) run.print("## no command takes " + sim::quotedBytes(step.rest));
}

void shutdown(Run&, const Step&) {
    sim::destroyGame();
}

void snapshot(Run& run, const Step& step) {
    const sim::HostState& s = sim::state();
    if (s.framesPresented == 0) fail("no frame has been presented yet");
    const std::string& name = value(step, 1);
    platform::PathBeneath path = run.outputPath(name);
    std::string bytes = picture::encodePng(s.presented);
    if (bytes.empty()) fail("cannot make the picture of the last frame");
    expectDone(platform::writeBeneath(path, bytes), "write", name);
    run.print("## snapshot " + sim::quotedBytes(name));
}

// The profile functions as the plugin reaches them, called directly rather
// than through the plugin: they stay out of the trace. They find the
// settings file beneath the game folder or fail, as for the plugin.
std::string sectionAndKey(const Step& step) {
    return sim::quotedBytes(value(step, 2)) + " " + sim::quotedBytes(value(step, 3));
}

void profileRead(Run& run, const Step& step) {
    std::string shown = sectionAndKey(step);
    char buffer[256] = {};
    DWORD length;
    {
        TraceMuted muted(run.out);
        length = winapi::boundProfileRead(value(step, 2).c_str(), value(step, 3).c_str(), nullptr, buffer, 256,
                                       settingsPath);
    }
    run.print("## profile read " + shown + " -> " + std::to_string(length) + " " + sim::quoted(buffer));
}

void profileWrite(Run& run, const Step& step) {
    std::string shown = sectionAndKey(step);
    const Word& text = step.words[4];
    // A bare null passes a null pointer, which deletes the key.
    bool isNull = text.text == "null" && !text.quoted;
    BOOL written;
    {
        TraceMuted muted(run.out);
        written = winapi::boundProfileWrite(value(step, 2).c_str(), value(step, 3).c_str(),
                                         isNull ? nullptr : text.text.c_str(), settingsPath);
    }
    run.print("## profile write " + shown + " " + (isNull ? std::string("null") : sim::quotedBytes(text.text)) +
              " -> " + sim::boolean(written != FALSE));
}

void layout(Run& run, const Step&) {
    const HudLayout* hud = run.plugin.layout();
    const bool* clock = run.plugin.showTime();
    const bool* moving = run.plugin.moveMode();
    if (hud == nullptr || clock == nullptr || moving == nullptr) {
        fail("the plugin is not loaded, or its layout cannot be reached");
    }
    std::string line = "## layout";
    for (const LayoutEntry& entry : layoutEntries) {
        line += std::string(" ") + entry.key + "=" + std::to_string(hud->*entry.field);
    }
    line += std::string(" showTime=") + sim::boolean(*clock);
    line += std::string(" moveMode=") + sim::boolean(*moving);
    run.print(line);
}

const std::vector<Verb> table = {
    {"screen", nullptr, 2, 2, screen, "screen W H", "the resolution the host reports, each side 1 to 8192"},
    {"set", nullptr, 2, 3, set, "set NAME VALUE...", "one value of the game or client, below"},
    {"write", nullptr, 2, 2, write, "write PATH \"TEXT\"",
     "writes a file of the game folder with exactly these bytes, creating its folders"},
    {"remove", nullptr, 1, 1, remove, "remove PATH",
     "removes a file or folder of the game folder; a link itself, never what it leads to"},
    {"dump", nullptr, 1, 1, dump, "dump PATH",
     "prints the file's bytes, escaped, or that it is absent; a folder is an error"},
    {"readonly", nullptr, 1, 1, readonly, "readonly PATH",
     "sets the read-only attribute (no write permission bits on Linux, `FILE_ATTRIBUTE_READONLY` on Windows)"},
    {"writable", nullptr, 1, 1, writable, "writable PATH", "clears the read-only attribute"},
    {"icons", nullptr, 0, 0, icons, "icons", "lays the placeholder icon set into `SAMPFUNCS\\weapons_icons\\`"},
    {"load", nullptr, 0, 0, load, "load",
     "loads the plugin module and calls its entry function with the process-attach reason"},
    {"entry", nullptr, 1, 1, entry, "entry REASON",
     "calls the entry function: `thread-attach`, `thread-detach`, `process-detach`"},
    {"unload", nullptr, 0, 0, unload, "unload",
     "frees the module (the system calls the entry function with process-detach); the host drops everything "
     "the plugin registered"},
    {"mainloop", nullptr, 0, 1, mainloop, "mainloop [N]",
     "the host calls the main-loop function N times (1), N from 1 to 100000"},
    {"frame", nullptr, 0, 1, frame, "frame [N]",
     "the host presents N frames (1), calling the `Present` callbacks, N from 1 to 100000"},
    {"chat", nullptr, 0, restOfTheLine, chat, "chat TEXT",
     "the player types the rest of the line; a command goes to its handler with the text after the name"},
    {"shutdown", nullptr, 0, 0, shutdown, "shutdown",
     "the game is destroyed: the game-destructor callbacks run, then `GAME` is null"},
    {"snapshot", nullptr, 1, 1, snapshot, "snapshot FILE.png",
     "writes the last presented frame below the folder `kelvo-sim` was started in: a relative path that never goes up, "
     "named `.png` in any case"},
    {"profile", "read", 2, 2, profileRead, "profile read SECTION KEY",
     "calls `GetPrivateProfileStringA(SECTION, KEY, NULL, buffer, 256, "
     "\"SAMPFUNCS\\\\kelvo.ini\")` directly, as the plugin reaches it, and prints `## profile read \"SECTION\" \"KEY\" -> N \"VALUE\"`"},
    {"profile", "write", 3, 3, profileWrite, "profile write SECTION KEY VALUE",
     "calls `WritePrivateProfileStringA` the same way (a bare `null` passes a null pointer) and prints "
     "`## profile write ... -> true` or `false`"},
    {"layout", nullptr, 0, 0, layout, "layout", "prints the plugin's `HudLayout` and its two flags"},
};

// The forms of a verb that has them, for its error: "read or write".
std::string formsOf(const std::string& name) {
    std::string forms;
    for (const Verb& verb : table) {
        if (name != verb.name || verb.form == nullptr) continue;
        forms += (forms.empty() ? "" : " or ") + std::string(verb.form);
    }
    return forms;
}

const Verb& findVerb(const Step& step) {
    const std::string& name = step.words[0].text;
    bool known = false;
    for (const Verb& verb : table) {
        if (name != verb.name) continue;
        known = true;
        if (verb.form == nullptr || (step.words.size() > 1 && step.words[1].text == verb.form)) return verb;
    }
    if (!known) fail("unknown step " + named(name));
    if (step.words.size() < 2) fail(named(name) + " needs " + formsOf(name));
    fail(named(name) + " takes " + formsOf(name) + ", not " + named(step.words[1].text));
}

}  // namespace

const std::vector<Verb>& verbTable() {
    return table;
}

void runStep(Run& run, const Step& step) {
    const Verb& verb = findVerb(step);
    size_t skipped = verb.form == nullptr ? 1 : 2;
    size_t given = step.words.size() - skipped;
    if (given < verb.fewest || given > verb.most) {
        std::string expected = verb.fewest == verb.most ? std::to_string(verb.fewest)
                                                        : std::to_string(verb.fewest) + " to " + std::to_string(verb.most);
        std::string name = verb.form == nullptr ? verb.name : std::string(verb.name) + " " + verb.form;
        fail("'" + name + "' takes " + expected + " value(s), " + std::to_string(given) + " given");
    }
    verb.handler(run, step);
}

}  // namespace scenario
