#include "tests/scenario_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/scenario.h"
#include "sim/trace.h"
#include "build_paths.h"

namespace testing_support {

std::vector<std::string> runTrace(const std::string& scenario, const std::string& outputDir) {
    std::vector<std::string> lines;
    scenario::RunOptions options;
    options.outputDir = outputDir;
    try {
        scenario::runScenario(scenario, "test.scn", options,
                            [&](const std::string& line) { lines.push_back(line); });
    } catch (const scenario::ScenarioError& e) {
        ADD_FAILURE() << "scenario failed: " << e.what();
    }
    return lines;
}

Trace runCalls(const std::string& scenario) {
    Trace trace;
    sim::TraceCall last;
    sim::setCallSink([&](const sim::TraceCall& call) { last = call; });
    try {
        scenario::runScenario(scenario, "test.scn", scenario::RunOptions(), [&](const std::string& line) {
            sim::TraceCall entry;
            if (line == last.text) {
                entry = last;
            } else {
                entry.text = line;
            }
            trace.push_back(entry);
        });
    } catch (const scenario::ScenarioError& e) {
        ADD_FAILURE() << "scenario failed: " << e.what();
    }
    sim::setCallSink(nullptr);
    return trace;
}

Trace sectionOf(const Trace& trace, const std::string& from) {
    Trace found;
    bool inside = false;
    for (const sim::TraceCall& entry : trace) {
        if (inside && entry.text.rfind(">> ", 0) == 0) break;
        if (inside) found.push_back(entry);
        if (entry.text == from) inside = true;
    }
    return found;
}

Trace callsOf(const Trace& trace, const std::string& operation) {
    Trace found;
    for (const sim::TraceCall& entry : trace) {
        if (entry.operation == operation) found.push_back(entry);
    }
    return found;
}

Trace draws(const Trace& trace) {
    Trace found;
    for (const sim::TraceCall& entry : trace) {
        bool drawing = entry.owner == "SFRender" && entry.operation.rfind("Draw", 0) == 0;
        if (drawing || (entry.owner == "stFontInfo" && entry.operation == "Print")) found.push_back(entry);
    }
    return found;
}

std::vector<std::string> texts(const Trace& trace) {
    std::vector<std::string> lines;
    for (const sim::TraceCall& entry : trace) lines.push_back(entry.text);
    return lines;
}

int intArgument(const sim::TraceCall& call, size_t index) {
    if (index >= call.arguments.size()) {
        ADD_FAILURE() << "no argument " << index << " in " << call.text;
        return 0;
    }
    const std::string& argument = call.arguments[index];
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(argument, &used);
    } catch (const std::exception&) {
    }
    if (used != argument.size()) ADD_FAILURE() << "not a number: " << argument << " in " << call.text;
    return value;
}

std::string runError(const std::string& scenario) {
    try {
        scenario::runScenario(scenario, "test.scn", scenario::RunOptions(), [](const std::string&) {});
    } catch (const scenario::ScenarioError& e) {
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
    std::ifstream file(std::string(sourceDir) + "/" + relativePath, std::ios::binary);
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
