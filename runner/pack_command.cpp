#include "runner/pack_command.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "check/started_plugin.h"
#include "runner/command_line.h"
#include "runner/command_words.h"
#include "runner/output.h"
#include "runner/preview.h"
#include "runner/user_files.h"
#include "scenario/values.h"

#if defined(KELVO_ZIP_PACKS)
#include "pack/zip_archive.h"
#endif

namespace fs = std::filesystem;

namespace runner {

namespace {

const char* const packHelpText =
    "usage: kelvo-sim pack --settings FILE [--icons DIR] -o NAME.zip [--plugin PATH]\n"
    "\n"
    "Writes a pack for players: one zip to extract into the game's folder, with\n"
    "the settings file as SAMPFUNCS/kelvo.ini, the icons of DIR (yours alone,\n"
    "no placeholders) in SAMPFUNCS/weapons_icons/, and SAMPFUNCS/kelvo-pack.txt\n"
    "naming the layout (NAME), its share code and the listed screens where the\n"
    "checker finds it clean. The same files give the same bytes. Made by the\n"
    "native kelvo-sim (Linux) alone; Kelvo Studio's Export for players makes\n"
    "them too. `kelvo-sim preview --pack NAME.zip` draws one.\n"
    "\n"
    "  --settings FILE  the layout's settings file\n"
    "  --icons DIR      a folder of icons named as the plugin loads them (fist.png...)\n"
    "  -o NAME.zip      where the pack goes\n"
    "  --plugin PATH    the plugin module to load\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the pack was written, 1 when the run failed or this\n"
    "kelvo-sim makes no packs, 2 for a bad command line.\n";

#if defined(KELVO_ZIP_PACKS)
// The pack's name: its file's, less ".zip".
std::string layoutName(const std::string& output) {
    return fs::path(output).stem().string();
}
#else
const char* const noPacks =
    "this kelvo-sim has no zip library: packs are made and read by the native kelvo-sim (Linux) "
    "or by Kelvo Studio's Export for players and Open";
#endif

}  // namespace

int packCommand(const std::vector<std::string>& args, const scenario::RunOptions& given) {
    scenario::RunOptions options = given;
    std::string settings;
    std::string icons;
    std::string output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--settings") settings = valueOf(args, i, "a settings file");
        else if (a == "--icons") icons = valueOf(args, i, "a folder of icons");
        else if (a == "-o") output = valueOf(args, i, "a file name for the pack, NAME.zip");
        else if (a == "--plugin") options.pluginPath = pluginPathOf(valueOf(args, i, "the plugin module"));
        else if (a == "--help" || a == "-h") {
            std::cout << packHelpText;
            return 0;
        } else throw UsageError{"pack: unknown option or word '" + a + "'"};
    }
    if (settings.empty()) throw UsageError{"pack: --settings FILE names the layout's settings file"};
    if (output.empty()) throw UsageError{"pack: -o NAME.zip names the pack"};
#if defined(KELVO_ZIP_PACKS)
    needNoFolder(output, "-o");
    const std::optional<std::string> bytes = settingsOf(settings);
    std::vector<std::pair<std::string, std::string>> own;
    if (!icons.empty()) own = readIconFolder(icons);
    std::string note;
    try {
        check::StartedPlugin started(options.pluginPath, bytes);
        check::ElementFinder finder(started.plugin());
        note = pack::packNote(layoutName(output), started.layout(), started.showTime(), finder);
    } catch (...) {
        return runFailedNow("pack");
    }
    const size_t iconCount = own.size();
    const std::string failed = pack::writeZip(output, pack::packFiles(*bytes, note, std::move(own)));
    if (!failed.empty()) return runFailed("pack", failed);
    std::error_code error;
    writeOutput(note + "pack written to " + fs::absolute(output, error).string() + " (the settings file and " +
                std::to_string(iconCount) + " icons)\n");
    return 0;
#else
    return runFailed("pack", noPacks);
#endif
}

pack::PackContents readPackFile(const std::string& path) {
    needNoFolder(path, "--pack");
    std::error_code error;
    if (!fs::exists(path, error)) throw UsageError{"--pack: cannot read " + path + ": no such file"};
#if defined(KELVO_ZIP_PACKS)
    pack::PackContents contents;
    const pack::PackRefusal refusal = pack::readZip(path, contents);
    if (refusal.refused()) throw UsageError{"--pack: " + path + ": " + pack::refusalWords(refusal)};
    return contents;
#else
    throw UsageError{std::string("--pack: ") + noPacks};
#endif
}

}  // namespace runner
