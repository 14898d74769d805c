// Where each of the HUD's 13 elements really is: the union of what the
// plugin drew for it, found by watching the plugin in the simulated host.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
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
// The element's name in the settings file without its X and Y: "shadowPanel".
std::string elementName(int element);
// The element of that name, or -1.
int elementNamed(const std::string& name);
inline constexpr int shadowPanel = 0;

struct Screen {
    int width = 0;
    int height = 0;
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

// Watches one loaded, started plugin: the layout is written into its
// memory, as a memory editor would, a frame is measured (sim::measureFrame:
// no picture, no trace), and every element's anchor is then moved in turn
// to see which of the drawing calls move with it. The plugin's layout and
// flags and the host's state are as they were after each call.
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

// What the module the host runs (sim::state().pluginModule) shows through
// its inspection entry; all null when no module is loaded or it has none.
PluginInspection runningPlugin();

}  // namespace check
