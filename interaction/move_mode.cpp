#include "interaction/move_mode.h"

#include <cstdint>
#include <cstdlib>

#include "layout/hud_layout.h"
#include "plugin/plugin.h"
#include "render/scale.h"

POINT cursorPos = {0, 0};

namespace {

const int rightMouseButton = 2;

// Floor division, so that positions left of or above the screen round the
// same way as those on it.
int64_t floorDivide(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The layout unit whose scaled position lies nearest the pixel: the nearest
// unit, or a neighbour where the scaling's rounding (toward zero for
// negative positions) lands closer. Exact at 640 x 448; elsewhere within
// half a layout unit.
int32_t pixelToLayout(int32_t pixel, int screenSize, int canvasSize, double factor) {
    if (screenSize <= 0) return pixel;
    int64_t nearest = floorDivide(2 * int64_t{pixel} * canvasSize + screenSize, 2 * int64_t{screenSize});
    if (nearest >= INT32_MAX) return INT32_MAX;
    if (nearest <= INT32_MIN) return INT32_MIN;
    int32_t best = static_cast<int32_t>(nearest);
    int64_t bestMiss = std::llabs(int64_t{scaleWith(screenSize, factor, static_cast<float>(best))} - pixel);
    for (int64_t candidate : {nearest - 1, nearest + 1}) {
        int64_t miss = std::llabs(int64_t{scaleWith(screenSize, factor, static_cast<float>(candidate))} - pixel);
        if (miss < bestMiss) {
            best = static_cast<int32_t>(candidate);
            bestMiss = miss;
        }
    }
    return best;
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

void followCursor(int32_t cx, int32_t cy) {
    HudLayout& l = hudLayout;
    l.shadowPanelX = cx;       l.shadowPanelY = cy;
    l.oxygenBarX = cx + 50;    l.oxygenBarY = cy + 7;
    l.oxygenLabelX = cx + 117; l.oxygenLabelY = cy + 5;
    l.healthBarX = cx + 50;    l.healthBarY = cy + 17;
    l.healthLabelX = cx + 117; l.healthLabelY = cy + 15;
    l.armourBarX = cx + 50;    l.armourBarY = cy + 27;
    l.armourLabelX = cx + 117; l.armourLabelY = cy + 25;
    l.moneyX = cx + 50;        l.moneyY = cy + 36;
    l.starX = cx + 50;         l.starY = cy + 47;
    l.playernameX = cx + 5;    l.playernameY = cy + 77;
    l.timeX = cx + 100;        l.timeY = cy + 77;
    l.fistX = cx + 3;          l.fistY = cy + 9;
    l.ammoX = cx + 5;          l.ammoY = cy + 66;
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
        sendChatMessage("{99ff33}Kelvo: {3399ff}\xCF\xEE\xE7\xE8\xF6\xE8\xFF \xF1\xEE\xF5\xF0\xE0\xED"
                        "\xE5\xED\xE0");
    } else {
        sendChatMessage("{99ff33}Kelvo: {3399ff}Could not save the position to SAMPFUNCS\\kelvo.ini");
    }
}
