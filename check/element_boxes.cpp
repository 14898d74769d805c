#include "check/element_boxes.h"

#include <algorithm>
#include <stdexcept>

#include "platform/platform.h"
#include "sim/host_state.h"
#include "sim/limits.h"

namespace check {

namespace {

// The host's values that a measured frame sets, kept to be given back.
struct HostValues {
    int screenWidth, screenHeight;
    sim::GameValues game;
    int32_t playerState;
    bool playerNameAbsent;
    bool clockSet;
    bool menuActive, gameExists, poolExists, localPlayerExists;
    int beginRenderStatus;
};

HostValues hostValues(const sim::HostState& s) {
    return {s.screenWidth, s.screenHeight, s.game, s.playerState, s.playerNameAbsent, s.clockSet,
            s.menuActive, s.gameExists, s.poolExists, s.localPlayerExists, s.beginRenderStatus};
}

void setHostValues(sim::HostState& s, const HostValues& v) {
    s.screenWidth = v.screenWidth;
    s.screenHeight = v.screenHeight;
    s.game = v.game;
    s.playerState = v.playerState;
    s.playerNameAbsent = v.playerNameAbsent;
    s.clockSet = v.clockSet;
    s.menuActive = v.menuActive;
    s.gameExists = v.gameExists;
    s.poolExists = v.poolExists;
    s.localPlayerExists = v.localPlayerExists;
    s.beginRenderStatus = v.beginRenderStatus;
}

// A game that draws the HUD (no menu, the player spawned, a drawing pass)
// showing the state on the screen.
HostValues measuredValues(Screen screen, const GameState& state) {
    return {screen.width, screen.height, state.values, 1, false, true, false, true, true, true, 0};
}

// Far from where the anchor was, and near enough to the screen that the
// scaled position is never cut to the integers' range, so that whatever
// depends on the anchor moves.
int32_t elsewhere(int32_t value) {
    return value > 0 ? -1000 : 1000;
}

// The plugin shows its variables read-only; they are written as a memory
// editor would.
struct PluginVariables {
    HudLayout* layout;
    bool* showTime;
    bool* moveMode;
};

PluginVariables reached(const PluginInspection& plugin) {
    PluginVariables variables{const_cast<HudLayout*>(plugin.layout), const_cast<bool*>(plugin.showTime),
                              const_cast<bool*>(plugin.moveMode)};
    if (variables.layout == nullptr || variables.showTime == nullptr || variables.moveMode == nullptr) {
        throw std::runtime_error("the plugin is not loaded, or its layout cannot be reached");
    }
    return variables;
}

// The plugin's layout and flags and the host's values, given back however
// what changed them ends: a constructor that throws runs its members'
// destructors alone.
struct KeptPlugin {
    explicit KeptPlugin(const PluginVariables& variables)
        : variables(variables), savedLayout(*variables.layout), savedShowTime(*variables.showTime),
          savedMoveMode(*variables.moveMode), savedValues(hostValues(sim::state())) {}
    PluginVariables variables;
    HudLayout savedLayout;
    bool savedShowTime;
    bool savedMoveMode;
    HostValues savedValues;

    ~KeptPlugin() {
        *variables.layout = savedLayout;
        *variables.showTime = savedShowTime;
        *variables.moveMode = savedMoveMode;
        setHostValues(sim::state(), savedValues);
        sim::syncRecords();
    }
    KeptPlugin(const KeptPlugin&) = delete;
    KeptPlugin& operator=(const KeptPlugin&) = delete;
};

}  // namespace

std::string elementName(int element) {
    std::string key = layoutEntries[2 * element].key;
    return key.substr(0, key.size() - 1);
}

int elementNamed(const std::string& name) {
    for (int e = 0; e < elementCount; ++e) {
        if (elementName(e) == name) return e;
    }
    return -1;
}

std::string screenName(Screen screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

std::optional<Screen> screenNamed(const std::string& name) {
    // Five digits at most: the largest side has five.
    auto side = [](const std::string& digits) {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return 0;
        }
        int v = std::stoi(digits);
        return v <= sim::largestScreenSide ? v : 0;
    };
    size_t x = name.find('x');
    if (x == std::string::npos) return std::nullopt;
    Screen screen{side(name.substr(0, x)), side(name.substr(x + 1))};
    if (screen.width < 1 || screen.height < 1) return std::nullopt;
    return screen;
}

ElementFinder::ElementFinder(const scenario::PluginSession& plugin)
    : plugin{plugin.layout(), plugin.showTime(), plugin.moveMode()} {}

ElementFinder::ElementFinder(const PluginInspection& plugin) : plugin(plugin) {}

PluginInspection runningPlugin() {
    void* module = sim::state().pluginModule;
    void* entry = module == nullptr ? nullptr : platform::findSymbol(module, inspectionEntryName);
    if (entry == nullptr) return PluginInspection{nullptr, nullptr, nullptr};
    // Through void (*)(), which any function type may be cast to and from.
    auto inspect = reinterpret_cast<InspectionEntry>(reinterpret_cast<void (*)()>(entry));
    return *inspect();
}

struct ElementProbe::Saved : KeptPlugin {
    using KeptPlugin::KeptPlugin;
};

ElementProbe::ElementProbe(const PluginInspection& plugin, const HudLayout& at, bool showTime, Screen screen,
                           const GameState& state)
    : layout(const_cast<HudLayout*>(plugin.layout)) {
    const PluginVariables variables = reached(plugin);
    saved = std::make_unique<Saved>(variables);
    *layout = at;
    *variables.showTime = showTime;
    // Move mode would move the HUD to the cursor in every frame.
    *variables.moveMode = false;
    setHostValues(sim::state(), measuredValues(screen, state));
    std::vector<Box> drawn;
    sim::measureFrame(drawn);
    if (drawn.empty()) throw std::runtime_error("the plugin drew nothing: it has not started");
    callCount = drawn.size();
    for (int e = 0; e < elementCount; ++e) {
        int32_t& x = coordinateOf(*layout, 2 * e);
        int32_t& y = coordinateOf(*layout, 2 * e + 1);
        const int32_t oldX = x, oldY = y;
        x = elsewhere(oldX);
        y = elsewhere(oldY);
        measure(frame, elementName(e).c_str());
        x = oldX;
        y = oldY;
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == frame[i]) continue;
            calls[e].push_back(i);
            first[e] = joined(first[e], drawn[i]);
        }
    }
}

ElementProbe::~ElementProbe() = default;

void ElementProbe::measure(std::vector<Box>& drawn, const char* moved) {
    sim::measureFrame(drawn);
    if (drawn.size() != callCount) {
        throw std::runtime_error("the plugin drew " + std::to_string(drawn.size()) + " things instead of " +
                                 std::to_string(callCount) + " when " + moved + " moved");
    }
}

ElementBoxes ElementProbe::boxesAt(const HudLayout& at) {
    *layout = at;
    measure(frame, "the layout");
    ElementBoxes boxes{};
    for (int e = 0; e < elementCount; ++e) {
        for (size_t i : calls[e]) boxes[e] = joined(boxes[e], frame[i]);
    }
    return boxes;
}

namespace {

// The state's clock read in UTC, as a scenario's set time is, however the
// session reads its own: the zone given back however the frame ends.
struct UtcClockKept {
    const bool wasUtc = platform::usesUtcClock();
    UtcClockKept() { platform::useUtcClock(); }
    ~UtcClockKept() {
        if (!wasUtc) platform::useLocalClock();
    }
    UtcClockKept(const UtcClockKept&) = delete;
    UtcClockKept& operator=(const UtcClockKept&) = delete;
};

}  // namespace

void presentCheckedFrame(const PluginInspection& plugin, Screen screen, const GameState& state) {
    const PluginVariables variables = reached(plugin);
    KeptPlugin kept(variables);
    UtcClockKept utc;
    // Move mode would draw the HUD at the cursor.
    *variables.moveMode = false;
    setHostValues(sim::state(), measuredValues(screen, state));
    sim::presentFrame();
}

ElementBoxes ElementFinder::boxes(const HudLayout& layout, bool showTime, Screen screen, const GameState& state) {
    return ElementProbe(plugin, layout, showTime, screen, state).boxes();
}

}  // namespace check
