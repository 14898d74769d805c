#include "runner/command_line.h"
#include "sim/limits.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace runner {

const char* const usageText =
    "usage: kelvo-sim [--dir DIR] [--plugin PATH] SCENARIO\n"
    "       kelvo-sim preview [--settings FILE] [--icons DIR | --pack NAME.zip] [--screen WxH] [--background FILE]\n"
    "                         [-o FILE.png] [--plugin PATH]\n"
    "       kelvo-sim check [--settings FILE] [--screen WxH]... [--json] [--plugin PATH]\n"
    "       kelvo-sim code [--settings FILE] [--state NAME] | code --decode CODE [--fit WxH] -o FILE\n"
    "       kelvo-sim fit [--settings FILE] [--screen WxH]... [--keep NAME]... -o FILE [--plugin PATH]\n"
    "       kelvo-sim pack --settings FILE [--icons DIR] -o NAME.zip [--plugin PATH]\n"
    "       kelvo-sim --help | preview --help | check --help | code --help | fit --help | pack --help | --version\n";

const char* const helpText =
    "Runs the Kelvo HUD plugin in a simulated game, one step of SCENARIO at a\n"
    "time, and prints the trace of every call it makes to standard output.\n"
    "\n"
    "  --dir DIR      the game folder, created if needed and kept afterwards\n"
    "                 (default: a fresh temporary folder, removed afterwards)\n"
    "  --plugin PATH  the plugin module to load\n"
    "                 (default: the one kelvo-sim was built with)\n"
    "  --             what follows is the scenario, even if it starts with -\n"
    "  --help         this text; `kelvo-sim preview --help` for the preview\n"
    "  --version      the version\n"
    "\n"
    "Exit status: 0 when every step ran, 1 when a step failed (FILE:LINE: reason),\n"
    "2 for a bad command line. The steps are in docs/scenarios.md.\n";

const char* const previewHelpText =
    "usage: kelvo-sim preview [--settings FILE] [--icons DIR | --pack NAME.zip] [--screen WxH]\n"
    "                         [--background FILE] [-o FILE.png] [--plugin PATH]\n"
    "\n"
    "Draws one frame of a settings file with a typical game state and writes it\n"
    "as a PNG, then prints what the plugin said in chat about the file.\n"
    "\n"
    "  --settings FILE  the settings file to show\n"
    "                   (default: none, so the built-in layout)\n"
    "  --icons DIR      a folder of icons named as the plugin loads them (fist.png...)\n"
    "                   (default: the placeholder icons)\n"
    "  --pack NAME.zip  a pack's settings file and icons (kelvo-sim pack), instead\n"
    "                   of --settings and --icons\n"
    "  --screen WxH     the resolution, each side from 1 to 8192 (default: 1920x1080)\n"
    "  --background FILE  a PNG or JPEG picture behind the HUD, scaled to cover the\n"
    "                   screen (default: the sky and ground)\n"
    "  -o FILE.png      where the picture goes (default: kelvo-preview.png)\n"
    "  --plugin PATH    the plugin module to load\n"
    "                   (default: the one kelvo-sim was built with)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 when the run failed, 2 for a\n"
    "bad command line.\n";

namespace {

// The arguments in order, each taken once.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) : args(args) {}
    bool more() const { return next < args.size(); }
    const std::string& take() { return args[next++]; }
    // The value of the option just taken; missing or empty, the option
    // says what it needs.
    const std::string& valueOf(const std::string& option, const std::string& needs) {
        if (!more() || args[next].empty()) throw UsageError{option + " needs " + needs};
        return take();
    }

private:
    const std::vector<std::string>& args;
    size_t next = 0;
};

// Absolute, because the run takes place in the game folder.
std::string absolutePath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) throw UsageError{"cannot resolve " + path + ": " + error.message()};
    return absolute.string();
}

void readScreen(const std::string& text, PreviewRequest& preview) {
    const check::Screen screen = screenOption(text);
    preview.width = screen.width;
    preview.height = screen.height;
}

void readPreview(Arguments& args, Invocation& invocation) {
    invocation.action = Action::preview;
    PreviewRequest& preview = invocation.preview;
    while (args.more()) {
        const std::string& a = args.take();
        if (a == "--settings") preview.settings = args.valueOf(a, "a settings file");
        else if (a == "--icons") preview.icons = args.valueOf(a, "a folder of icons");
        else if (a == "--pack") preview.pack = args.valueOf(a, "a pack, NAME.zip");
        else if (a == "--background") preview.background = args.valueOf(a, "a PNG or JPEG picture");
        else if (a == "-o") preview.output = args.valueOf(a, "a file name for the picture");
        else if (a == "--screen") readScreen(args.valueOf(a, "WIDTHxHEIGHT, such as 1920x1080"), preview);
        else if (a == "--plugin") invocation.options.pluginPath = absolutePath(args.valueOf(a, "the plugin module"));
        else if (a == "--help" || a == "-h") invocation.action = Action::previewHelp;
        else throw UsageError{"preview: unknown option or word '" + a + "'"};
    }
}

}  // namespace

check::Screen screenOption(const std::string& text) {
    std::optional<check::Screen> screen = check::screenNamed(text);
    if (!screen) {
        throw UsageError{"--screen takes WIDTHxHEIGHT, each from 1 to " + std::to_string(sim::largestScreenSide) +
                         " (such as 1920x1080), not '" + text + "'"};
    }
    return *screen;
}

Invocation readCommandLine(const std::vector<std::string>& list) {
    Invocation invocation;
    Arguments args(list);
    if (args.more() && list[0] == "preview") {
        args.take();
        readPreview(args, invocation);
        return invocation;
    }
    const std::pair<const char*, Action> commands[] = {
        {"check", Action::check}, {"code", Action::code}, {"fit", Action::fit}, {"pack", Action::pack}};
    for (const auto& [word, action] : commands) {
        if (!args.more() || list[0] != word) continue;
        invocation.action = action;
        invocation.commandWords.assign(list.begin() + 1, list.end());
        return invocation;
    }
    bool optionsEnded = false;
    while (args.more()) {
        const std::string& a = args.take();
        bool option = !optionsEnded && !a.empty() && a[0] == '-';
        if (!option) {
            if (!invocation.scenario.empty()) throw UsageError{"one scenario at a time"};
            if (a.empty()) throw UsageError{"the scenario's name is empty"};
            invocation.scenario = a;
        } else if (a == "--") optionsEnded = true;
        else if (a == "--dir") invocation.options.gameDir = args.valueOf(a, "a folder");
        else if (a == "--plugin") invocation.options.pluginPath = absolutePath(args.valueOf(a, "the plugin module"));
        else if (a == "--help" || a == "-h") invocation.action = Action::help;
        else if (a == "--version") invocation.action = Action::version;
        else throw UsageError{"unknown option " + a};
    }
    if (invocation.action == Action::run && invocation.scenario.empty()) throw UsageError{"no scenario given"};
    return invocation;
}

}  // namespace runner
