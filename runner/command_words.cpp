#include "runner/command_words.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "runner/command_line.h"
#include "runner/user_files.h"
#include "scenario/scenario.h"
#include "scenario/values.h"
#include "sim/limits.h"

namespace runner {

std::string valueOf(const std::vector<std::string>& args, size_t& i, const std::string& needs) {
    const std::string& option = args[i];
    if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{option + " needs " + needs};
    return args[++i];
}

std::string pluginPathOf(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) throw UsageError{"cannot resolve " + path + ": " + error.message()};
    return absolute.string();
}

std::optional<std::string> settingsOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return readUserFile(path, "settings file", sim::largestSettingsBytes);
}

int runFailed(const char* command, const std::string& reason) {
    std::cout.flush();
    std::cerr << "kelvo-sim: " << command << ": " << reason << "\n";
    return 1;
}

int runFailedNow(const char* command) {
    try {
        throw;
    } catch (const scenario::StepError& e) {
        return runFailed(command, e.reason);
    } catch (const scenario::ScenarioError& e) {
        return runFailed(command, e.reason());
    } catch (const std::runtime_error& e) {
        return runFailed(command, e.what());
    }
}

}  // namespace runner
