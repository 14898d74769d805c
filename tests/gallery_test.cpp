// The gallery of layouts: every settings file in layouts/ says in its
// comment where the checker finds it clean, and the checker finds it clean
// at exactly those of the listed screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check/layout_check.h"
#include "check/started_plugin.h"
#include "layout/hud_layout.h"
#include "tests/file_bytes.h"
#include "build_paths.h"

namespace {

const std::string cleanAtPrefix = "; clean at:";

std::vector<std::string> galleryFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(sourceDir) / "layouts")) {
        if (entry.path().extension() == ".ini") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The screens named on the file's "; clean at:" line, among the comment
// lines it starts with; empty when there is none.
std::vector<std::string> screensSaidClean(const std::string& bytes, bool& found) {
    std::istringstream lines(bytes);
    std::string line;
    std::vector<std::string> screens;
    found = false;
    while (std::getline(lines, line) && line.rfind(';', 0) == 0) {
        if (line.rfind(cleanAtPrefix, 0) != 0) continue;
        found = true;
        std::istringstream words(line.substr(cleanAtPrefix.size()));
        std::string word;
        while (words >> word) screens.push_back(word);
    }
    return screens;
}

class GalleryLayout : public testing::TestWithParam<std::string> {};

TEST_P(GalleryLayout, IsCleanAtExactlyTheScreensItsCommentNames) {
    const std::string bytes = testing_support::fileBytes(std::filesystem::path(sourceDir) / "layouts" / GetParam());
    bool found = false;
    const std::vector<std::string> said = screensSaidClean(bytes, found);
    ASSERT_TRUE(found) << "no \"" << cleanAtPrefix << "\" line among the comment lines the file starts with";

    check::StartedPlugin started("", bytes);
    ASSERT_EQ(started.settingsEntries(), settingsEntryCount);
    check::ElementFinder finder(started.plugin());
    const check::CheckReport report = check::checkLayout(finder, started.layout(), started.showTime(),
                                                         check::listedScreens(), check::checkedStates());
    std::vector<std::string> clean;
    for (const check::Screen& screen : report.screens) {
        const bool faulty = std::any_of(report.findings.begin(), report.findings.end(), [&](const check::Finding& f) {
            return f.fault() && f.screen == screen;
        });
        if (!faulty) clean.push_back(check::screenName(screen));
    }
    EXPECT_EQ(said, clean) << check::reportSummaryText(report);
}

// The gallery's first layout is the plugin's own, whatever its built-in values become.
TEST(GalleryLayouts, TheBuiltInOneIsThePluginsOwnLayout) {
    const std::string bytes = testing_support::fileBytes(std::filesystem::path(sourceDir) / "layouts" / "built-in.ini");
    check::StartedPlugin started("", bytes);
    ASSERT_EQ(started.settingsEntries(), settingsEntryCount);
    for (const LayoutEntry& entry : layoutEntries) EXPECT_EQ(started.layout().*entry.field, entry.builtIn) << entry.key;
    EXPECT_EQ(started.showTime(), clockBuiltIn);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GalleryLayout, testing::ValuesIn(galleryFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
