#include "scenario/scenario.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/plugin_module.h"
#include "platform/portable.h"
#include "picture/png_file.h"
#include "sim/host_state.h"
#include "picture/placeholder_icons.h"
#include "winapi/functions.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// A step's error without its place; run() adds file and line.
struct StepError {
    std::string reason;
};

[[noreturn]] void fail(const std::string& reason) {
    throw StepError{reason};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

long long parseInteger(const std::string& word, long long low, long long high, const char* what) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE) {
        fail(std::string(what) + " must be a whole number, not \"" + word + "\"");
    }
    if (value < low || value > high) {
        fail(std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
             ", not " + word);
    }
    return value;
}

float parseFloat(const std::string& word, const char* what) {
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    if (word.empty() || *end != '\0') fail(std::string(what) + " must be a number, not \"" + word + "\"");
    return value;
}

bool parseFlag(const std::string& word, const char* what) {
    if (word == "1" || word == "true") return true;
    if (word == "0" || word == "false") return false;
    fail(std::string(what) + " must be 0 or 1, not \"" + word + "\"");
}

// Game-folder paths use backslashes as the plugin does.
std::string gamePath(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    if (out.empty() || out[0] == '/') fail("game paths are relative to the game folder: \"" + path + "\"");
    return out;
}

class Run {
public:
    Run(const RunOptions& options, const std::function<void(const std::string&)>& out)
        : options(options), out(out) {}

    void prepare();
    void step(const std::string& line);
    void finish();

private:
    void print(const std::string& line) { out(line); }
    void need(const std::vector<Word>& words, size_t low, size_t high);
    void set(const std::vector<Word>& words);
    void load();
    void entry(const std::string& reason);
    void unload();
    void showLayout();
    void profile(const std::vector<Word>& words);
    std::string outputPath(const std::string& path) const;
    int count(const std::vector<Word>& words) const;

    RunOptions options;
    const std::function<void(const std::string&)>& out;
    fs::path gameDir;
    fs::path startDir;
    bool temporary = false;
    PluginModule plugin;
};

void Run::prepare() {
    startDir = fs::current_path();
    if (options.gameDir.empty()) {
        std::string name = makeTemporaryFolder("kelvo-game-");
        if (name.empty()) throw ScenarioError("cannot make a temporary game folder");
        gameDir = name;
        temporary = true;
    } else {
        gameDir = fs::absolute(options.gameDir);
        std::error_code ignored;
        fs::create_directories(gameDir, ignored);
    }
    if (!sim::mapGameMemory()) throw ScenarioError("cannot map the game's memory at 0x58D000");
    sim::resetState();
    sim::setTraceSink(out);
    fs::current_path(gameDir);
}

void Run::finish() {
    if (plugin.handle != nullptr) closePlugin(plugin);
    sim::setTraceSink(nullptr);
    sim::resetState();
    std::error_code ignored;
    fs::current_path(startDir, ignored);
    if (temporary) {
        // Files a scenario made read-only must not stop the clean-up.
        for (auto& entry : fs::recursive_directory_iterator(gameDir, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(gameDir, ignored);
    }
}

void Run::need(const std::vector<Word>& words, size_t low, size_t high) {
    size_t given = words.size() - 1;
    if (given < low || given > high) {
        std::string expected = low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
        fail("'" + words[0].text + "' takes " + expected + " value(s), " + std::to_string(given) + " given");
    }
}

int Run::count(const std::vector<Word>& words) const {
    return words.size() > 1 ? static_cast<int>(parseInteger(words[1].text, 1, 100000, "the count")) : 1;
}

std::string Run::outputPath(const std::string& path) const {
    fs::path p(path);
    if (p.is_relative()) p = fs::path(options.outputDir.empty() ? startDir : fs::path(options.outputDir)) / p;
    return p.string();
}

void Run::set(const std::vector<Word>& words) {
    if (words.size() < 2) fail("'set' needs a name and a value");
    const std::string& name = words[1].text;
    sim::HostState& s = sim::state();
    size_t wanted = (name == "cursor" || name == "window") ? 2 : 1;
    if (name == "window" && words.size() == 3 && words[2].text == "none") wanted = 1;
    if (words.size() - 2 != wanted) {
        fail("'set " + name + "' takes " + std::to_string(wanted) + " value(s), " +
             std::to_string(words.size() - 2) + " given");
    }
    const std::string& v = words[2].text;
    const char* what = name.c_str();
    const long long low = std::numeric_limits<int32_t>::min();
    const long long high = std::numeric_limits<int32_t>::max();
    auto int32 = [&](const std::string& word, const char* label) {
        return static_cast<int32_t>(parseInteger(word, low, high, label));
    };
    if (name == "systemState") s.systemState = int32(v, what);
    else if (name == "sampInitialized") s.sampInitialized = parseFlag(v, what);
    else if (name == "menu") s.menuActive = parseFlag(v, what);
    else if (name == "game") s.gameExists = parseFlag(v, what);
    else if (name == "pool") s.poolExists = parseFlag(v, what);
    else if (name == "localPlayer") s.localPlayerExists = parseFlag(v, what);
    else if (name == "playerState") s.playerState = int32(v, what);
    else if (name == "health") s.health = parseFloat(v, what);
    else if (name == "armour") s.armour = parseFloat(v, what);
    else if (name == "oxygen") s.oxygen = parseFloat(v, what);
    else if (name == "money") s.money = int32(v, what);
    else if (name == "wanted") s.wanted = int32(v, what);
    else if (name == "playerId") s.playerId = static_cast<uint16_t>(parseInteger(v, 0, 65535, what));
    else if (name == "playerName") {
        // A bare null: the client has no name for the player.
        s.playerNameAbsent = v == "null" && !words[2].quoted;
        s.playerName = s.playerNameAbsent ? std::string() : v;
    } else if (name == "weapon") s.weaponId = static_cast<uint8_t>(parseInteger(v, 0, 255, what));
    else if (name == "slot") s.slot = int32(v, what);
    else if (name == "clip") s.clip = int32(v, what);
    else if (name == "total") s.total = int32(v, what);
    else if (name == "beginRender") s.beginRenderStatus = int32(v, what);
    else if (name == "rightButton") s.rightButton = parseFlag(v, what);
    else if (name == "cursor") {
        s.cursorX = static_cast<int32_t>(parseInteger(v, -1000000, 1000000, "cursor x"));
        s.cursorY = static_cast<int32_t>(parseInteger(words[3].text, -1000000, 1000000, "cursor y"));
    } else if (name == "window") {
        s.windowExists = v != "none";
        if (s.windowExists) {
            s.windowX = static_cast<int32_t>(parseInteger(v, -1000000, 1000000, "window x"));
            s.windowY = static_cast<int32_t>(parseInteger(words[3].text, -1000000, 1000000, "window y"));
        }
    } else if (name == "time") {
        s.clockSet = true;
        s.clockSeconds = parseInteger(v, 0, 253402300799LL, what);
        // The clock's time is read in UTC.
        useUtcClock();
    } else {
        fail("unknown value '" + name + "' for 'set'");
    }
}

void Run::load() {
    if (plugin.handle != nullptr) fail("the plugin is loaded already");
    print(">> load");
    std::string error;
    std::string path = options.pluginPath.empty() ? builtPluginPath() : options.pluginPath;
    // Where the loader attaches the plugin, its code runs inside openPlugin.
    sim::syncRecords();
    if (!openPlugin(path, plugin, error)) fail("cannot load the plugin: " + error);
    sim::state().pluginModule = static_cast<HMODULE>(plugin.handle);
    BOOL attached = loaderCallsEntry ? plugin.attached : callEntry(plugin, DLL_PROCESS_ATTACH);
    print("<< " + std::to_string(attached));
}

void Run::entry(const std::string& reason) {
    if (plugin.handle == nullptr) fail("the plugin is not loaded");
    DWORD code;
    if (reason == "thread-attach") code = DLL_THREAD_ATTACH;
    else if (reason == "thread-detach") code = DLL_THREAD_DETACH;
    else if (reason == "process-detach") code = DLL_PROCESS_DETACH;
    else if (reason == "process-attach") code = DLL_PROCESS_ATTACH;
    else fail("unknown entry reason '" + reason + "' (thread-attach, thread-detach, process-detach)");
    print(">> entry " + reason);
    print("<< " + std::to_string(callEntry(plugin, code)));
}

void Run::unload() {
    if (plugin.handle == nullptr) fail("the plugin is not loaded");
    print(">> unload");
    // As the system does when a module is freed.
    if (!loaderCallsEntry) callEntry(plugin, DLL_PROCESS_DETACH);
    closePlugin(plugin);
    sim::forgetPlugin();
}

const char* const layoutNames[26] = {
    "shadowPanelX", "shadowPanelY", "oxygenBarX", "oxygenBarY", "oxygenLabelX", "oxygenLabelY",
    "healthBarX", "healthBarY", "healthLabelX", "healthLabelY", "armourBarX", "armourBarY",
    "armourLabelX", "armourLabelY", "moneyX", "moneyY", "starX", "starY", "playernameX",
    "playernameY", "timeX", "timeY", "fistX", "fistY", "ammoX", "ammoY",
};

void Run::showLayout() {
    if (plugin.layout == nullptr || plugin.showTime == nullptr || plugin.moveMode == nullptr) {
        fail("the plugin is not loaded, or its layout cannot be reached");
    }
    static_assert(sizeof(HudLayout) == 26 * sizeof(int32_t), "26 coordinates");
    int32_t values[26];
    std::memcpy(values, plugin.layout, sizeof values);
    std::string line = "## layout";
    for (int i = 0; i < 26; ++i) line += std::string(" ") + layoutNames[i] + "=" + std::to_string(values[i]);
    line += std::string(" showTime=") + sim::boolean(*plugin.showTime);
    line += std::string(" moveMode=") + sim::boolean(*plugin.moveMode);
    print(line);
}

// The process's own profile functions, called directly rather than through the plugin.
void Run::profile(const std::vector<Word>& words) {
    if (words.size() < 2) fail("'profile' needs read or write");
    bool read = words[1].text == "read";
    if (!read && words[1].text != "write") fail("'profile' takes read or write, not '" + words[1].text + "'");
    need(words, read ? 3 : 4, read ? 3 : 4);
    const char* file = "SAMPFUNCS\\kelvo.ini";
    const std::string& section = words[2].text;
    const std::string& key = words[3].text;
    std::string shown = sim::quotedBytes(section) + " " + sim::quotedBytes(key);
    // Not the plugin's calls: they stay out of the trace.
    sim::setTraceSink(nullptr);
    if (read) {
        char buffer[256] = {};
        DWORD count = GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, buffer, 256, file);
        sim::setTraceSink(out);
        print("## profile read " + shown + " -> " + std::to_string(count) + " " + sim::quoted(buffer));
    } else {
        const Word& value = words[4];
        bool isNull = value.text == "null" && !value.quoted;
        BOOL written = WritePrivateProfileStringA(section.c_str(), key.c_str(), isNull ? nullptr : value.text.c_str(), file);
        sim::setTraceSink(out);
        print("## profile write " + shown + " " + (isNull ? std::string("null") : sim::quotedBytes(value.text)) +
              " -> " + sim::boolean(written != FALSE));
    }
}

void Run::step(const std::string& line) {
    std::vector<Word> words;
    try {
        words = splitWords(line);
    } catch (const std::invalid_argument& e) {
        fail(e.what());
    }
    if (words.empty()) return;
    const std::string& verb = words[0].text;
    sim::HostState& s = sim::state();
    if (verb == "screen") {
        need(words, 2, 2);
        s.screenWidth = static_cast<int>(parseInteger(words[1].text, 1, 16384, "the width"));
        s.screenHeight = static_cast<int>(parseInteger(words[2].text, 1, 16384, "the height"));
    } else if (verb == "set") {
        set(words);
    } else if (verb == "write") {
        need(words, 2, 2);
        fs::path path = gamePath(words[1].text);
        std::error_code ignored;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << words[2].text;
        if (!file) fail("cannot write " + words[1].text);
    } else if (verb == "remove") {
        need(words, 1, 1);
        std::error_code ignored;
        fs::remove_all(gamePath(words[1].text), ignored);
    } else if (verb == "dump") {
        need(words, 1, 1);
        std::ifstream file(gamePath(words[1].text), std::ios::binary);
        if (!file) {
            print("## dump " + sim::quotedBytes(words[1].text) + " absent");
        } else {
            std::ostringstream bytes;
            bytes << file.rdbuf();
            print("## dump " + sim::quotedBytes(words[1].text) + " " + sim::quotedBytes(bytes.str()));
        }
    } else if (verb == "readonly" || verb == "writable") {
        need(words, 1, 1);
        std::string path = gamePath(words[1].text);
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) fail("no such file: " + words[1].text);
        mode_t mode = verb == "readonly" ? (info.st_mode & ~mode_t{0222}) : (info.st_mode | 0200);
        if (chmod(path.c_str(), mode) != 0) fail("cannot change " + words[1].text);
    } else if (verb == "load") {
        need(words, 0, 0);
        load();
    } else if (verb == "entry") {
        need(words, 1, 1);
        entry(words[1].text);
    } else if (verb == "unload") {
        need(words, 0, 0);
        unload();
    } else if (verb == "mainloop") {
        need(words, 0, 1);
        for (int i = count(words); i > 0; --i) sim::runMainLoop();
    } else if (verb == "frame") {
        need(words, 0, 1);
        for (int i = count(words); i > 0; --i) sim::presentFrame();
    } else if (verb == "chat") {
        // The rest of the line, as the player typed it.
        size_t start = line.find_first_not_of(" \t", line.find("chat") + 4);
        std::string typed = start == std::string::npos ? std::string() : line.substr(start);
        if (!sim::typeInChat(typed)) print("## no command takes " + sim::quotedBytes(typed));
    } else if (verb == "shutdown") {
        need(words, 0, 0);
        sim::destroyGame();
    } else if (verb == "snapshot") {
        need(words, 1, 1);
        if (s.framesPresented == 0) fail("no frame has been presented yet");
        std::string path = outputPath(words[1].text);
        std::error_code ignored;
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ignored);
        if (!sim::savePng(s.presented, path)) fail("cannot write " + path);
        print("## snapshot " + sim::quotedBytes(words[1].text));
    } else if (verb == "icons") {
        need(words, 0, 0);
        if (!sim::writePlaceholderIcons((gameDir / "SAMPFUNCS" / "weapons_icons").string())) {
            fail("cannot write the placeholder icons");
        }
    } else if (verb == "profile") {
        profile(words);
    } else if (verb == "layout") {
        need(words, 0, 0);
        showLayout();
    } else {
        fail("unknown step '" + verb + "'");
    }
}

}  // namespace

std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    word.text += d;
                    continue;
                }
                if (i >= line.size()) break;
                char e = line[i++];
                switch (e) {
                    case 'n': word.text += '\n'; break;
                    case 'r': word.text += '\r'; break;
                    case 't': word.text += '\t'; break;
                    case '0': word.text += '\0'; break;
                    case '"': word.text += '"'; break;
                    case '\\': word.text += '\\'; break;
                    case 'x': {
                        int high = i < line.size() ? hexValue(line[i]) : -1;
                        int low = i + 1 < line.size() ? hexValue(line[i + 1]) : -1;
                        if (high < 0 || low < 0) throw std::invalid_argument("\\x needs two hex digits");
                        word.text += static_cast<char>(high * 16 + low);
                        i += 2;
                        break;
                    }
                    default:
                        throw std::invalid_argument(std::string("unknown escape \\") + e);
                }
            }
            if (!closed) throw std::invalid_argument("a quoted string is not closed");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.text += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

void runScenario(const std::string& text, const std::string& fileName, const RunOptions& options,
                 const std::function<void(const std::string&)>& out) {
    Run run(options, out);
    run.prepare();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(lines, line)) {
            ++number;
            run.step(line);
        }
    } catch (const StepError& e) {
        run.finish();
        throw ScenarioError(fileName + ":" + std::to_string(number) + ": " + e.reason);
    } catch (...) {
        run.finish();
        throw;
    }
    run.finish();
}

}  // namespace runner
