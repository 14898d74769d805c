#include "check/layout_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "check/json_words.h"

namespace check {

namespace {

const std::vector<Screen> screens = {
    {640, 448},   {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},
    {1600, 900},  {1920, 1080}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
};

// The values are documented in docs/check.md.
const std::vector<GameState> states = {
    // What `kelvo-sim preview` shows: an M4 with 38 of 288, two stars, 21:27:45.
    {"typical", {.health = 76.0f, .armour = 42.0f, .oxygen = 2000.0f, .money = 12850, .wanted = 2, .playerId = 7,
                 .playerName = "Player_One", .weapon = 31, .slot = 5, .clip = 38, .total = 288, .time = 77265}},
    // The widest a normal game shows: full health and armour, six stars, a
    // name of 24 characters (the client's longest) with a three-digit id,
    // the widest money the game shows ($-999999999, a debt of the largest
    // amount, one character wider than $999999999), an M4 with the most ammunition the server
    // can give (32767) and a full clip, and 23:59:59.
    {"widest", {.health = 100.0f, .armour = 100.0f, .oxygen = 2000.0f, .money = -999999999, .wanted = 6,
                .playerId = 999, .playerName = "Konstantin_Aleksandrovic", .weapon = 31, .slot = 5, .clip = 50,
                .total = 32767, .time = 86399}},
    // No armour, no stars, fists; the rest as the typical one.
    {"bare", {.health = 76.0f, .armour = 0.0f, .oxygen = 2000.0f, .money = 12850, .wanted = 0, .playerId = 7,
              .playerName = "Player_One", .weapon = 0, .slot = 0, .clip = 0, .total = 0, .time = 77265}},
};

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// How far box reaches past each edge of the frame.
Past pastEdges(const Box& box, const Box& frame) {
    Past past;
    past.left = clampToInt(std::max<int64_t>(0, int64_t{frame.x} - box.x));
    past.top = clampToInt(std::max<int64_t>(0, int64_t{frame.y} - box.y));
    past.right = clampToInt(std::max<int64_t>(0, box.right() - frame.right()));
    past.bottom = clampToInt(std::max<int64_t>(0, box.bottom() - frame.bottom()));
    return past;
}

bool reachesPast(const Past& p) {
    return p.left > 0 || p.top > 0 || p.right > 0 || p.bottom > 0;
}

void findOnScreen(CheckReport& report, Screen screen, const std::string& state, const ElementBoxes& boxes) {
    const Box whole{0, 0, screen.width, screen.height};
    std::vector<bool> seen(elementCount, false);
    for (int e = 0; e < elementCount; ++e) {
        if (boxes[e].empty()) continue;
        Finding finding{FindingKind::offScreen, screen, state, e, -1, boxes[e], Box{}, Box{}, Past{}};
        finding.past = pastEdges(boxes[e], whole);
        seen[e] = !common(boxes[e], whole).empty();
        if (!seen[e]) report.findings.push_back(finding);
        else if (reachesPast(finding.past)) {
            finding.kind = FindingKind::partlyOffScreen;
            report.findings.push_back(finding);
        }
    }
    // The panel is the background: it overlaps nothing.
    for (int a = shadowPanel + 1; a < elementCount; ++a) {
        for (int b = a + 1; b < elementCount; ++b) {
            if (!seen[a] || !seen[b]) continue;
            Box area = common(common(boxes[a], boxes[b]), whole);
            if (area.empty()) continue;
            report.findings.push_back({FindingKind::overlap, screen, state, a, b, boxes[a], boxes[b], area, Past{}});
        }
    }
    if (boxes[shadowPanel].empty()) return;
    for (int e = shadowPanel + 1; e < elementCount; ++e) {
        if (!seen[e]) continue;
        Past past = pastEdges(boxes[e], boxes[shadowPanel]);
        if (!reachesPast(past)) continue;
        report.findings.push_back(
            {FindingKind::outsidePanel, screen, state, e, shadowPanel, boxes[e], boxes[shadowPanel], Box{}, past});
    }
}

std::string boxText(const Box& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + " at (" + std::to_string(box.x) + ", " +
           std::to_string(box.y) + ")";
}

std::string pastText(const Past& past, const char* whose) {
    std::string text;
    auto add = [&](int pixels, const char* edge) {
        if (pixels <= 0) return;
        text += (text.empty() ? "" : " and ") + std::to_string(pixels) + " px past " + whose + " " + edge + " edge";
    };
    add(past.left, "left");
    add(past.top, "top");
    add(past.right, "right");
    add(past.bottom, "bottom");
    return text;
}

std::string counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

const char* kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::offScreen: return "off-screen";
        case FindingKind::partlyOffScreen: return "partly-off-screen";
        case FindingKind::overlap: return "overlap";
        case FindingKind::outsidePanel: return "outside-panel";
    }
    return "";
}

std::string jsonFinding(const Finding& f) {
    std::string json = "{\"screen\": " + jsonScreen(f.screen) + ", \"state\": " + jsonString(f.state) +
                       ", \"kind\": " + jsonString(kindName(f.kind)) + ", \"fault\": " +
                       (f.fault() ? "true" : "false") + ", \"elements\": [" + jsonString(elementName(f.element));
    if (f.other >= 0) json += ", " + jsonString(elementName(f.other));
    json += "], \"boxes\": [" + jsonBox(f.box);
    if (f.other >= 0) json += ", " + jsonBox(f.otherBox);
    json += "]";
    if (f.kind == FindingKind::overlap) json += ", \"area\": " + jsonBox(f.area);
    else {
        json += ", \"past\": {\"left\": " + std::to_string(f.past.left) + ", \"top\": " + std::to_string(f.past.top) +
                ", \"right\": " + std::to_string(f.past.right) + ", \"bottom\": " + std::to_string(f.past.bottom) + "}";
    }
    return json + ", \"text\": " + jsonString(findingText(f)) + "}";
}

const char* const edgeNames[4] = {"left", "top", "right", "bottom"};

// Which edges a finding's box reaches past.
std::array<bool, 4> edgesOf(const Finding& f) {
    if (f.kind == FindingKind::overlap || f.kind == FindingKind::offScreen) return {false, false, false, false};
    return {f.past.left > 0, f.past.top > 0, f.past.right > 0, f.past.bottom > 0};
}

// "the right edge", "the right and bottom edges".
std::string edgesText(const bool (&edges)[4], const char* owner) {
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        if (edges[i]) names.emplace_back(edgeNames[i]);
    }
    std::string text = std::string(owner) + " ";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text + (names.size() == 1 ? " edge" : " edges");
}

// The screens as runs of the list's neighbours: each run's first and last.
std::vector<std::pair<Screen, Screen>> screenRuns(const std::vector<Screen>& screens, const std::vector<Screen>& list) {
    std::vector<size_t> at;
    for (const Screen& screen : screens) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == screen) {
                at.push_back(i);
                break;
            }
        }
    }
    std::vector<std::pair<Screen, Screen>> runs;
    for (size_t i = 0; i < at.size();) {
        size_t end = i;
        while (end + 1 < at.size() && at[end + 1] == at[end] + 1) ++end;
        runs.emplace_back(list[at[i]], list[at[end]]);
        i = end + 1;
    }
    return runs;
}

// The screens in runs of the report's list: "640x448 to 800x600, 1280x720".
std::string screensText(const std::vector<Screen>& screens, const std::vector<Screen>& list) {
    std::string text;
    for (const auto& [first, last] : screenRuns(screens, list)) {
        text += (text.empty() ? "" : ", ") + screenName(first);
        if (first != last) text += " to " + screenName(last);
    }
    return text;
}

std::string jsonGroup(const FindingGroup& g, const CheckReport& report) {
    std::string json = "{\"kind\": " + jsonString(kindName(g.kind)) + ", \"fault\": " + (g.fault() ? "true" : "false") +
                       ", \"elements\": [" + jsonString(elementName(g.element));
    if (g.other >= 0) json += ", " + jsonString(elementName(g.other));
    json += "], \"edges\": [";
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        if (!g.edges[i]) continue;
        json += std::string(first ? "" : ", ") + jsonString(edgeNames[i]);
        first = false;
    }
    json += "], \"screens\": [";
    for (size_t i = 0; i < g.screens.size(); ++i) json += (i > 0 ? ", " : "") + jsonString(screenName(g.screens[i]));
    json += "], \"runs\": [";
    bool firstRun = true;
    for (const auto& [from, to] : screenRuns(g.screens, report.screens)) {
        json += std::string(firstRun ? "" : ", ") + "[" + jsonString(screenName(from));
        if (from != to) json += ", " + jsonString(screenName(to));
        json += "]";
        firstRun = false;
    }
    json += "], \"states\": [";
    for (size_t i = 0; i < g.states.size(); ++i) json += (i > 0 ? ", " : "") + jsonString(g.states[i]);
    json += "], \"findings\": " + std::to_string(g.members.size()) + ", \"members\": [";
    for (size_t i = 0; i < g.members.size(); ++i) json += (i > 0 ? ", " : "") + std::to_string(g.members[i]);
    return json + "], \"text\": " + jsonString(groupText(g, report)) + "}";
}

// Said before the summary when the settings file holds no layout.
std::string settingsLine(const CheckReport& report) {
    if (report.settingsEntries != 0) return std::string();
    return "settings: the file holds none of the layout's " + std::to_string(settingsEntryCount) +
           " entries, so the built-in layout was checked\n";
}

}  // namespace

const std::vector<Screen>& listedScreens() {
    return screens;
}

const std::vector<GameState>& checkedStates() {
    return states;
}

const GameState* stateNamed(const std::string& name) {
    for (const GameState& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

CheckReport checkLayout(ElementFinder& finder, const HudLayout& layout, bool showTime,
                        const std::vector<Screen>& screenList, const std::vector<GameState>& stateList) {
    CheckReport report;
    report.screens = screenList;
    for (const GameState& state : stateList) report.states.push_back(state.name);
    report.cleanFrom = 0;
    for (size_t i = 0; i < screenList.size(); ++i) {
        int faultsBefore = report.faults;
        for (const GameState& state : stateList) {
            size_t first = report.findings.size();
            findOnScreen(report, screenList[i], state.name, finder.boxes(layout, showTime, screenList[i], state));
            for (size_t f = first; f < report.findings.size(); ++f) {
                if (report.findings[f].fault()) ++report.faults;
                else ++report.notes;
            }
        }
        if (report.faults > faultsBefore) report.cleanFrom = i + 1;
    }
    return report;
}

std::string findingText(const Finding& f) {
    std::string text = screenName(f.screen) + " " + f.state + ": ";
    const std::string name = elementName(f.element);
    switch (f.kind) {
        case FindingKind::offScreen: return text + name + " is off the screen: " + boxText(f.box);
        case FindingKind::partlyOffScreen:
            return text + name + " is partly off the screen, " + pastText(f.past, "the") + ": " + boxText(f.box);
        case FindingKind::overlap:
            return text + name + " and " + elementName(f.other) + " overlap: " + boxText(f.area);
        case FindingKind::outsidePanel:
            return text + "note: " + name + " reaches outside " + elementName(f.other) + ", " +
                   pastText(f.past, "its") + ": " + boxText(f.box);
    }
    return text;
}

std::string summaryText(const CheckReport& report) {
    std::string text = "summary: ";
    const std::vector<Screen>& list = report.screens;
    if (list.empty()) text += "no screen checked";
    else if (report.cleanFrom == 0) text += "clean at every listed screen";
    else if (report.cleanFrom == list.size()) text += "not clean at the last listed screen, " + screenName(list.back());
    else text += "clean from " + screenName(list[report.cleanFrom]) + " up";
    return text + "; " + counted(report.faults, "fault") + ", " + counted(report.notes, "note");
}

std::vector<FindingGroup> groupFindings(const CheckReport& report) {
    std::vector<FindingGroup> groups;
    for (size_t at = 0; at < report.findings.size(); ++at) {
        const Finding& f = report.findings[at];
        const std::array<bool, 4> edges = edgesOf(f);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const FindingGroup& g) {
            return g.kind == f.kind && g.element == f.element && g.other == f.other &&
                   std::equal(std::begin(g.edges), std::end(g.edges), edges.begin());
        });
        if (found == groups.end()) {
            FindingGroup group{f.kind, f.element, f.other, {edges[0], edges[1], edges[2], edges[3]}, {}, {}, {}};
            groups.push_back(group);
            found = groups.end() - 1;
        }
        found->members.push_back(static_cast<int>(at));
        if (std::find(found->screens.begin(), found->screens.end(), f.screen) == found->screens.end()) {
            found->screens.push_back(f.screen);
        }
        if (std::find(found->states.begin(), found->states.end(), f.state) == found->states.end()) {
            found->states.push_back(f.state);
        }
    }
    for (FindingGroup& g : groups) {
        std::vector<std::string> ordered;
        for (const std::string& state : report.states) {
            if (std::find(g.states.begin(), g.states.end(), state) != g.states.end()) ordered.push_back(state);
        }
        g.states = ordered;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const FindingGroup& a, const FindingGroup& b) {
        if (a.fault() != b.fault()) return a.fault();
        return a.members.size() > b.members.size();
    });
    return groups;
}

std::string groupText(const FindingGroup& g, const CheckReport& report) {
    const std::string name = elementName(g.element);
    std::string text;
    switch (g.kind) {
        case FindingKind::offScreen: text = name + " is off the screen"; break;
        case FindingKind::partlyOffScreen: text = name + " is partly off the screen, past " + edgesText(g.edges, "the"); break;
        case FindingKind::overlap: text = name + " and " + elementName(g.other) + " overlap"; break;
        case FindingKind::outsidePanel:
            text = "note: " + name + " reaches outside " + elementName(g.other) + ", past " + edgesText(g.edges, "its");
            break;
    }
    std::string states;
    for (size_t i = 0; i < g.states.size(); ++i) states += (i > 0 ? ", " : "") + g.states[i];
    return text + ", at " + screensText(g.screens, report.screens) + " (" + states + ")";
}

std::string reportSummaryText(const CheckReport& report) {
    std::string text;
    for (const FindingGroup& group : groupFindings(report)) text += groupText(group, report) + "\n";
    return text + settingsLine(report) + summaryText(report) + "\n";
}

std::string reportText(const CheckReport& report) {
    std::string text;
    for (const Finding& finding : report.findings) text += findingText(finding) + "\n";
    return text + settingsLine(report) + summaryText(report) + "\n";
}

std::string reportJson(const CheckReport& report) {
    std::string json = "{\n  \"format\": 1,\n  \"screens\": [";
    for (size_t i = 0; i < report.screens.size(); ++i) json += (i > 0 ? ", " : "") + jsonScreen(report.screens[i]);
    json += "],\n  \"states\": [";
    for (size_t i = 0; i < report.states.size(); ++i) json += (i > 0 ? ", " : "") + jsonString(report.states[i]);
    json += "],\n  \"findings\": [";
    for (size_t i = 0; i < report.findings.size(); ++i) {
        json += std::string(i > 0 ? "," : "") + "\n    " + jsonFinding(report.findings[i]);
    }
    json += report.findings.empty() ? "],\n" : "\n  ],\n";
    const std::vector<FindingGroup> groups = groupFindings(report);
    json += "  \"groups\": [";
    for (size_t i = 0; i < groups.size(); ++i) json += std::string(i > 0 ? "," : "") + "\n    " + jsonGroup(groups[i], report);
    json += groups.empty() ? "],\n" : "\n  ],\n";
    json += "  \"faults\": " + std::to_string(report.faults) + ",\n  \"notes\": " + std::to_string(report.notes) +
            ",\n  \"clean\": " + (report.faults == 0 ? "true" : "false") + ",\n  \"cleanFrom\": ";
    json += report.cleanFrom < report.screens.size() ? jsonScreen(report.screens[report.cleanFrom]) : "null";
    json += ",\n  \"settingsEntries\": ";
    json += report.settingsEntries < 0 ? "null" : std::to_string(report.settingsEntries);
    return json + ",\n  \"summary\": " + jsonString(summaryText(report)) + "\n}\n";
}

std::string boxesJson(const ElementBoxes& boxes, Screen screen, const std::string& state) {
    std::string json = "{\"screen\": " + jsonScreen(screen) + ", \"state\": " + jsonString(state) + ", \"elements\": {";
    for (int e = 0; e < elementCount; ++e) {
        json += (e > 0 ? ", " : "") + jsonString(elementName(e)) + ": " + (boxes[e].empty() ? "null" : jsonBox(boxes[e]));
    }
    return json + "}}\n";
}

}  // namespace check
