// Where each of the HUD's 13 elements really is: the union of what the
// plugin drew for it, found by watching the plugin in the simulated host.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/hud_layout.h"
#include "picture/box.h"
#include "sim/game_values.h"
#include "plugin/inspection.h"
#include "scenario/plugin_session.h"

namespace check {

// A rectangle in screen pixels (picture/box.h).
using picture::Box;

inline constexpr int elementCount = 13;
// Element e is anchored at the layout's entries 2e (X) and 2e + 1 (Y).
static_assert(elementCount * 2 == layoutEntryCount, "two coordinates an element");
inline int elementOf(int entry) {
    return entry / 2;
}
// The layout's coordinate of that entry, in layoutEntries' order.
inline int32_t& coordinateOf(HudLayout& layout, int entry) {
    return layout.*layoutEntries[entry].field;
}
inline int32_t coordinateOf(const HudLayout& layout, int entry) {
    return layout.*layoutEntries[entry].field;
}
// The element's name in the settings file without its X and Y: "shadowPanel".
std::string elementName(int element);
// The element of that name, or -1.
int elementNamed(const std::string& name);
inline constexpr int shadowPanel = 0;

struct Screen {
    int width = 0;
    int height = 0;
    bool operator==(const Screen&) const = default;
};
std::string screenName(Screen screen);  // "1920x1080"
// The screen a name such as "1920x1080" stands for: one to five digits a
// side, each side from 1 to the largest the runner takes; nullopt else.
std::optional<Screen> screenNamed(const std::string& name);

// The values of the game a checked frame shows, by a name.
struct GameState {
    std::string name;
    sim::GameValues values;
};

// Each element's box; empty where the plugin drew nothing for it (the
// armour's bar and value without armour).
using ElementBoxes = std::array<Box, elementCount>;

// The plugin's layout, flags and host values set for measuring frames at
// one screen in one state, and given back however the probe ends. Made
// at a layout, it measures a frame (sim::measureFrame: no picture, no
// trace) and moves every element's anchor in turn to see which of the
// drawing calls move with it: those are the element's. The plugin draws
// the same calls in the same order wherever the anchors are, so one frame
// at another layout then gives every element's box.
class ElementProbe {
public:
    // Throws std::runtime_error when the plugin cannot be watched: not
    // started, or drawing a different number of things when an anchor moves.
    ElementProbe(const PluginInspection& plugin, const HudLayout& layout, bool showTime, Screen screen,
                 const GameState& state);
    ~ElementProbe();
    ElementProbe(const ElementProbe&) = delete;
    ElementProbe& operator=(const ElementProbe&) = delete;

    // The boxes at the layout the probe was made at.
    const ElementBoxes& boxes() const { return first; }
    // The boxes at another layout, from one frame. Throws as the constructor.
    ElementBoxes boxesAt(const HudLayout& layout);

private:
    struct Saved;
    // The frame's calls at the layout, with what moved an element's anchor.
    void measure(std::vector<Box>& drawn, const char* moved);

    std::unique_ptr<Saved> saved;
    HudLayout* layout;
    size_t callCount = 0;
    std::array<std::vector<size_t>, elementCount> calls;
    ElementBoxes first{};
    std::vector<Box> frame;
};

// Watches one loaded, started plugin: the layout is written into its
// memory, as a memory editor would, and each element's box is found by an
// ElementProbe. The plugin's layout and flags and the host's state are as
// they were after each call.
class ElementFinder {
public:
    explicit ElementFinder(const scenario::PluginSession& plugin);
    // The plugin as its inspection entry shows it.
    explicit ElementFinder(const PluginInspection& plugin);
    // Throws std::runtime_error when the plugin cannot be watched: not
    // started, or drawing a different number of things when an anchor moves.
    ElementBoxes boxes(const HudLayout& layout, bool showTime, Screen screen, const GameState& state);

private:
    PluginInspection plugin;
};

// One frame of the plugin at its own layout presented and traced as the
// host presents any, on the screen in the state as a probe measures it;
// the plugin's flags and the host's values given back after, so that only
// the presented picture (sim::state().presented) shows it. Throws
// std::runtime_error when the plugin's variables cannot be reached.
void presentCheckedFrame(const PluginInspection& plugin, Screen screen, const GameState& state);

// What the module the host runs (sim::state().pluginModule) shows through
// its inspection entry; all null when no module is loaded or it has none.
PluginInspection runningPlugin();

}  // namespace check
