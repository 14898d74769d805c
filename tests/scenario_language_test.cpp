// The scenario language's tables: the documentation says what they hold,
// each documented default is what a fresh game has, and values are read
// whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/set_table.h"
#include "scenario/verbs.h"
#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

// The rows of the table under the header line, up to the first line that
// is not a row.
std::vector<std::string> docsTable(const std::string& header) {
    std::string docs = readSourceFile("docs/scenarios.md");
    std::vector<std::string> rows;
    size_t at = docs.find("\n" + header + "\n");
    if (at == std::string::npos) return rows;
    at = docs.find('\n', docs.find('\n', at + 1) + 1) + 1;  // past the header and the rule
    while (at < docs.size() && docs.compare(at, 2, "| ") == 0) {
        size_t end = docs.find('\n', at);
        rows.push_back(docs.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

std::string valueForm(const scenario::SetName& entry) {
    std::string range = std::to_string(entry.low) + " to " + std::to_string(entry.high);
    switch (entry.parser) {
        case scenario::SetParser::flag: return "0 or 1";
        case scenario::SetParser::whole: return range;
        case scenario::SetParser::real: return "a float, `nan` and `inf` included";
        case scenario::SetParser::text: return "a string, or a bare `null`";
        case scenario::SetParser::point: return "`X Y`, each " + range;
        case scenario::SetParser::pointOrNone: return "`X Y`, each " + range + ", or `none`";
    }
    return "?";
}

TEST(ScenarioLanguage, TheDocumentedStepsAreTheVerbTable) {
    std::vector<std::string> expected;
    for (const scenario::Verb& verb : scenario::verbTable()) {
        expected.push_back("| `" + std::string(verb.usage) + "` | " + verb.meaning + " |");
    }
    EXPECT_EQ(joined(docsTable("| Step | What it does |")), joined(expected));
}

TEST(ScenarioLanguage, TheDocumentedValuesAreTheSetTable) {
    std::vector<std::string> expected;
    for (const scenario::SetName& entry : scenario::setTable()) {
        expected.push_back("| `" + std::string(entry.name) + "` | " + valueForm(entry) + " | " + entry.builtIn + " | " +
                           entry.meaning + " |");
    }
    EXPECT_EQ(joined(docsTable("| Name | Value | Default | What it means |")), joined(expected));
}

// A game that draws, takes a command and moves the HUD: every value of the
// table shows in its trace.
const char* const everyValueShows =
    "load\nmainloop\nframe\nchat /hudmove\nframe\nset rightButton 1\nframe\n";

// What a run needs for a value to show in its trace, and another value
// than the default. The clock is fixed so that runs compare; the weapon
// values show together, for a weapon that has ammunition.
struct Showing {
    std::string context;
    std::string other;
};

Showing showingOf(const scenario::SetName& entry) {
    const std::string clock = "set time 77265\n";
    const std::string name = entry.name;
    if (name == "clip" || name == "total") return {clock + "set weapon 31\nset slot 5\n", "3"};
    if (name == "weapon") return {clock + "set slot 5\nset clip 38\nset total 288\n", "31"};
    if (name == "slot") return {clock + "set weapon 31\nset clip 38\nset total 288\n", "5"};
    switch (entry.parser) {
        case scenario::SetParser::flag: return {clock, entry.builtIn[0] == '1' ? "0" : "1"};
        case scenario::SetParser::text: return {clock, "\"Someone\""};
        case scenario::SetParser::point:
        case scenario::SetParser::pointOrNone: return {clock, "3 4"};
        default: return {clock, "3"};
    }
}

TEST(ScenarioLanguage, EachDocumentedDefaultIsWhatAFreshGameHas) {
    for (const scenario::SetName& entry : scenario::setTable()) {
        // The clock's default is the real time, which no scenario can write.
        if (std::string(entry.name) == "time") continue;
        Showing showing = showingOf(entry);
        std::string fresh = joined(runTrace(showing.context + everyValueShows));
        std::string set = showing.context + "set " + entry.name + " " + entry.builtIn + "\n";
        EXPECT_TRUE(joined(runTrace(set + everyValueShows)) == fresh) << set;
        // And the value does show: another one changes the trace.
        std::string changed = showing.context + "set " + entry.name + " " + showing.other + "\n";
        EXPECT_FALSE(joined(runTrace(changed + everyValueShows)) == fresh) << changed;
    }
}

TEST(ScenarioLanguage, ValuesAreReadWholeAndEchoedEscaped) {
    struct Case {
        std::string scenario;
        std::string error;
    };
    const Case cases[] = {
        {"set money \"1\\0 2\"\n", "test.scn:1: money must be a whole number, not \"1\\x00 2\""},
        {std::string("set money 1\0\n", 13), "test.scn:1: money must be a whole number, not \"1\\x00\""},
        {std::string("set money 1\0 2\n", 15), "test.scn:1: 'set money' takes 1 value(s), 2 given"},
        {"set health \"5\\0\"\n", "test.scn:1: health must be a number, not \"5\\x00\""},
        {"set menu \"1\\0\"\n", "test.scn:1: menu must be 0 or 1, not \"1\\x00\""},
        {"frame \"2\\n\"\n", "test.scn:1: the count must be a whole number, not \"2\\n\""},
        {"set weapon \"\\n7\"\n", "test.scn:1: weapon must be a whole number, not \"\\n7\""},
        {"set weapon +256\n", "test.scn:1: weapon must be from 0 to 255, not 256"},
        {"fl\x01y\n", "test.scn:1: unknown step 'fl\\x01y'"},
        {"set \"col\\xFFour\" 3\n", "test.scn:1: unknown value 'col\\xFFour' for 'set'"},
        {"load\nentry \"a'b\\r\"\n", "test.scn:2: unknown entry reason 'a'b\\r' (thread-attach, thread-detach, process-detach)"},
        {"write a.txt \"\\\x02\"\n", "test.scn:1: unknown escape \\\\x02"},
        {"profile\n", "test.scn:1: 'profile' needs read or write"},
        {"profile erase a b\n", "test.scn:1: 'profile' takes read or write, not 'erase'"},
        {"profile read a\n", "test.scn:1: 'profile read' takes 2 value(s), 1 given"},
        {"set health\n", "test.scn:1: 'set' takes 2 to 3 value(s), 1 given"},
        {"set window none 5\n", "test.scn:1: window x must be a whole number, not \"none\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runError(c.scenario), c.error) << c.scenario;
    }
}

}  // namespace
