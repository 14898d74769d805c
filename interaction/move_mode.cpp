#include "interaction/move_mode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "plugin/plugin.h"
#include "render/scale.h"

namespace {

// Where GetCursorPos last put the cursor, kept from step to step.
POINT cursorPos = {0, 0};

const int rightMouseButton = 2;

// Floor division, so that positions left of or above the screen round the
// same way as those on it.
int64_t floorDivide(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The layout unit whose scaled position lies nearest the pixel, the
// nearest unit first. On a screen narrower than the canvas one pixel spans
// canvasSize / screenSize units, and the scaling's rounding toward zero
// for negative positions moves the unit that lands on a pixel left of or
// above the screen by up to that many: the search reaches that far, so
// that below the canvas's size the corner lands exactly on the cursor,
// and elsewhere within half a layout unit.
int32_t pixelToLayout(int32_t pixel, int screenSize, int canvasSize, double factor) {
    if (screenSize <= 0) return pixel;
    int64_t nearest = floorDivide(2 * int64_t{pixel} * canvasSize + screenSize, 2 * int64_t{screenSize});
    if (nearest >= INT32_MAX) return INT32_MAX;
    if (nearest <= INT32_MIN) return INT32_MIN;
    auto miss = [&](int64_t unit) {
        return std::llabs(int64_t{scaleWith(screenSize, factor, static_cast<float>(unit))} - pixel);
    };
    int64_t best = nearest;
    int64_t bestMiss = miss(best);
    const int64_t reach = (canvasSize + screenSize - 1) / screenSize + 1;
    for (int64_t step = 1; step <= reach && bestMiss > 0; ++step) {
        for (int64_t candidate : {nearest - step, nearest + step}) {
            if (candidate < INT32_MIN || candidate > INT32_MAX) continue;
            int64_t candidateMiss = miss(candidate);
            if (candidateMiss < bestMiss) {
                best = candidate;
                bestMiss = candidateMiss;
            }
        }
    }
    return static_cast<int32_t>(best);
}

// The cursor relative to the game's picture: the client area of the game's
// window when it has one, the screen otherwise.
POINT cursorOnGameScreen() {
    GetCursorPos(&cursorPos);
    POINT point = cursorPos;
    HWND window = GetActiveWindow();
    if (window != nullptr) ScreenToClient(window, &point);
    return point;
}

// Each anchor's offset from the cursor. These are move mode's own spacing,
// not the built-in layout's: relative to its panel that layout has the name
// and the clock 76 below (here 77), the icon 7 (here 9) and the ammo 61
// (here 66). After the first move-mode frame this spacing holds.
struct CursorOffset {
    int32_t HudLayout::*x;
    int32_t HudLayout::*y;
    int32_t dx;
    int32_t dy;
};
const CursorOffset cursorOffsets[] = {
    {&HudLayout::shadowPanelX, &HudLayout::shadowPanelY, 0, 0},
    {&HudLayout::oxygenBarX, &HudLayout::oxygenBarY, 50, 7},
    {&HudLayout::oxygenLabelX, &HudLayout::oxygenLabelY, 117, 5},
    {&HudLayout::healthBarX, &HudLayout::healthBarY, 50, 17},
    {&HudLayout::healthLabelX, &HudLayout::healthLabelY, 117, 15},
    {&HudLayout::armourBarX, &HudLayout::armourBarY, 50, 27},
    {&HudLayout::armourLabelX, &HudLayout::armourLabelY, 117, 25},
    {&HudLayout::moneyX, &HudLayout::moneyY, 50, 36},
    {&HudLayout::starX, &HudLayout::starY, 50, 47},
    {&HudLayout::playernameX, &HudLayout::playernameY, 5, 77},
    {&HudLayout::timeX, &HudLayout::timeY, 100, 77},
    {&HudLayout::fistX, &HudLayout::fistY, 3, 9},
    {&HudLayout::ammoX, &HudLayout::ammoY, 5, 66},
};

void followCursor(int32_t cx, int32_t cy) {
    for (const CursorOffset& offset : cursorOffsets) {
        hudLayout.*offset.x = cx + offset.dx;
        hudLayout.*offset.y = cy + offset.dy;
    }
}

}  // namespace

void cmdHudMove(std::string) {
    moveMode = !moveMode;
    hostApi->getSAMP()->getMisc()->ToggleCursor(moveMode);
}

void moveModeStep() {
    POINT point = cursorOnGameScreen();
    hostApi->getSAMP()->getMisc()->ToggleCursor(moveMode);

    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    followCursor(pixelToLayout(point.x, width, 640, scaleFactorX),
                 pixelToLayout(point.y, height, 448, scaleFactorY));

    if (!hostApi->getGame()->isKeyPressed(rightMouseButton)) return;
    moveMode = !moveMode;
    hostApi->getSAMP()->getMisc()->ToggleCursor(moveMode);
    if (saveLayout()) {
        // Windows-1251: "Позиция сохранена".
        sendNote("\xCF\xEE\xE7\xE8\xF6\xE8\xFF \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE0");
    } else {
        sendNote((std::string("Could not save the position to ") + settingsPath).c_str());
    }
}
