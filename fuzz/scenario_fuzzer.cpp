// Fuzzes kelvo-sim's scenario parser and runner: splitWords on every line,
// then runScenario on the steps that stay inside the input's own game
// folder and within a bounded amount of work.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "picture/canvas.h"
#include "picture/png_file.h"
#include "picture/placeholder_icons.h"

namespace fs = std::filesystem;

namespace {

const size_t maxSteps = 48;
// Frames and main-loop passes of one input, all steps together.
const long long maxFrames = 8;
const long long maxMainLoops = 8;
// Every frame draws a whole screen, and every wanted star is a draw call.
const long long maxScreenSide = 800;
const long long maxWanted = 12;

// A whole number as the runner reads it, or `fallback` when it is none (the
// runner then rejects the step itself).
long long numberOr(const std::string& word, long long fallback) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE) return fallback;
    return value;
}

// Absolute paths and ".." could reach outside the game folder.
bool leavesGameFolder(const std::string& word) {
    if (!word.empty() && (word[0] == '/' || word[0] == '\\')) return true;
    return word.find("..") != std::string::npos;
}

class Filter {
public:
    // False for a step that must not run; counts the work of those that may.
    bool admits(const std::vector<scenario::Word>& words) {
        const std::string& verb = words[0].text;
        // Pictures go to paths outside the game folder.
        if (verb == "snapshot") return false;
        for (size_t i = 1; i < words.size(); ++i) {
            if (leavesGameFolder(words[i].text)) return false;
        }
        std::string first = words.size() > 1 ? words[1].text : std::string();
        if (verb == "frame") return spend(frames, words.size() > 1 ? numberOr(first, 1) : 1, maxFrames);
        if (verb == "mainloop") return spend(mainLoops, words.size() > 1 ? numberOr(first, 1) : 1, maxMainLoops);
        if (verb == "screen" && words.size() == 3) {
            return numberOr(first, 1) <= maxScreenSide && numberOr(words[2].text, 1) <= maxScreenSide;
        }
        if (verb == "set" && first == "wanted" && words.size() == 3) return numberOr(words[2].text, 0) <= maxWanted;
        // Drawing and compressing the full icon set takes seconds under the
        // sanitizers; every game folder starts with small icons instead.
        if (verb == "icons") return false;
        return true;
    }

private:
    static bool spend(long long& used, long long count, long long limit) {
        if (count > limit - used) return false;
        used += count < 1 ? 1 : count;
        return true;
    }

    long long frames = 0;
    long long mainLoops = 0;
};

// The steps that may run, starting on a small screen.
std::string admittedSteps(const std::string& input) {
    std::string kept = "screen 320 240\n";
    Filter filter;
    size_t steps = 0;
    std::istringstream lines(input);
    std::string line;
    while (steps < maxSteps && std::getline(lines, line)) {
        std::vector<scenario::Word> words;
        try {
            words = scenario::splitWords(line);
        } catch (const std::invalid_argument&) {
            // The runner stops at this line with an error; nothing after it runs.
            kept += line + "\n";
            break;
        }
        if (words.empty()) continue;
        if (!filter.admits(words)) continue;
        kept += line + "\n";
        ++steps;
    }
    return kept;
}

fs::path temporaryFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// A scenario can make files and folders read-only; the clean-up must not stop there.
void removeFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ignored);
}

// Every icon file the plugin loads, as a small picture of its own colour.
fs::path iconTemplate;

void removeIconTemplate() {
    removeFolder(iconTemplate);
}

// libFuzzer's timer signal can interrupt the copy; it is simply tried again.
void copyIcons(const fs::path& gameDir) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::error_code error;
        fs::copy(iconTemplate, gameDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (!error) return;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    iconTemplate = temporaryFolder("kelvo-fuzz-icons");
    fs::path icons = iconTemplate / "SAMPFUNCS" / "weapons_icons";
    fs::create_directories(icons);
    uint32_t colour = 0xFF204080;
    for (const std::string& name : picture::placeholderIconFileNames()) {
        colour += 0x00081018;
        if (!picture::savePng(picture::makeImage(6, 6, colour), (icons / name).string())) std::abort();
    }
    std::atexit(removeIconTemplate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string steps = admittedSteps(input);
    fs::path gameDir = temporaryFolder("kelvo-fuzz-game");
    copyIcons(gameDir);
    scenario::RunOptions options;
    options.gameDir = gameDir.string();
    // A malformed or impossible step is the runner's ScenarioError; any other
    // exception escapes and ends the run.
    try {
        scenario::runScenario(steps, "fuzz.scn", options, [](const std::string&) {});
    } catch (const scenario::ScenarioError&) {
    }
    removeFolder(gameDir);
    return 0;
}
