// Every shipped scenario against the trace it is known to give. The
// traces were read line by line when they were made; a change to any of
// them shows here as a difference to read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario/scenario.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(ShippedScenarios, GiveTheirKnownTraces) {
    fs::path scenarios = fs::path(KELVO_SOURCE_DIR) / "scenarios";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(scenarios)) {
        if (entry.path().extension() != ".scn") continue;
        fs::path expectedPath = scenarios / "expected" / (entry.path().stem().string() + ".trace");
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(fs::exists(expectedPath)) << "no known trace " << expectedPath;
        runner::RunOptions options;
        options.outputDir = ::testing::TempDir() + "golden-" + entry.path().stem().string();
        std::string trace;
        runner::runScenario(readAll(entry.path()), entry.path().filename().string(), options,
                            [&](const std::string& line) { trace += line + "\n"; });
        std::string expected = readAll(expectedPath);
        if (trace != expected) {
            std::istringstream a(trace), b(expected);
            std::string got, want;
            int line = 1;
            while (std::getline(a, got) && std::getline(b, want) && got == want) ++line;
            ADD_FAILURE() << "first difference at line " << line << ":\n  got:      " << got << "\n  expected: " << want;
        }
        ++checked;
    }
    EXPECT_GE(checked, 8);
}
