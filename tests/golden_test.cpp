// Every shipped scenario against the trace it is known to give. The
// traces were read line by line when they were made; a change to any of
// them shows here as a difference to read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "scenario/scenario.h"
#include "tests/file_bytes.h"
#include "tests/temporary_folder.h"
#include "build_paths.h"

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::TemporaryFolder;

TEST(ShippedScenarios, GiveTheirKnownTraces) {
    fs::path scenarios = fs::path(sourceDir) / "scenarios";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(scenarios)) {
        if (entry.path().extension() != ".scn") continue;
        fs::path expectedPath = scenarios / "expected" / (entry.path().stem().string() + ".trace");
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(fs::exists(expectedPath)) << "no known trace " << expectedPath;
        TemporaryFolder output;
        scenario::RunOptions options;
        options.outputDir = output.path().string();
        std::string trace;
        scenario::runScenario(fileBytes(entry.path()), entry.path().filename().string(), options,
                            [&](const std::string& line) { trace += line + "\n"; });
        std::string expected = fileBytes(expectedPath);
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
