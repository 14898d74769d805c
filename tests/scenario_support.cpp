#include "tests/scenario_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/scenario.h"
#include "sim/trace.h"

namespace testing_support {

std::vector<std::string> runTrace(const std::string& scenario) {
    std::vector<std::string> lines;
    try {
        runner::runScenario(scenario, "test.scn", runner::RunOptions(),
                            [&](const std::string& line) { lines.push_back(line); });
    } catch (const runner::ScenarioError& e) {
        ADD_FAILURE() << "scenario failed: " << e.what();
    }
    return lines;
}

std::string runError(const std::string& scenario) {
    try {
        runner::runScenario(scenario, "test.scn", runner::RunOptions(), [](const std::string&) {});
    } catch (const runner::ScenarioError& e) {
        return e.what();
    }
    return "";
}

std::vector<std::string> linesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& from) {
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside && line.rfind(">> ", 0) == 0) break;
        if (inside) found.push_back(line);
        if (line == from) inside = true;
    }
    return found;
}

std::vector<std::string> calls(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(">> ", 0) != 0 && line.rfind("<< ", 0) != 0 && line.rfind("## ", 0) != 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string layoutField(const std::string& layout, const std::string& key) {
    size_t at = layout.find(" " + key + "=");
    if (at == std::string::npos) return "?";
    at += key.size() + 2;
    return layout.substr(at, layout.find(' ', at) - at);
}

std::string readSourceFile(const std::string& relativePath) {
    std::ifstream file(std::string(KELVO_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string defaultSettings() {
    return readSourceFile("kelvo.ini");
}

std::string writeSettings(const std::string& text) {
    // quotedBytes escapes every byte the scenario parser reads back.
    return "write SAMPFUNCS\\kelvo.ini " + sim::quotedBytes(text) + "\n";
}

}  // namespace testing_support
