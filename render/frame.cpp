#include "render/frame.h"

#include <cstdio>
#include <ctime>

#include "host/game_memory.h"
#include "interaction/move_mode.h"
#include "layout/hud_layout.h"
#include "plugin/plugin.h"
#include "render/icon_textures.h"
#include "render/hud_text.h"
#include "render/number_text.h"
#include "render/scale.h"
#include "render/weapon_slot.h"

namespace {

// The single-precision constant with the bit pattern 0x3CCCF426.
const float oxygenFactor = 0.025018763f;

const int32_t playerStateSpawned = 1;

// The game shows at most six stars, and up to this many every star is
// drawn, on the screen or not. A higher level (a corrupt one of two
// billion) must not hold up the frame: then only the stars that can reach
// the screen are drawn, about as many, since at 13 layout units a star
// 50 span the 640-unit canvas.
const int64_t starsAllDrawn = 640 / 13 + 1;

// The bar length in layout units: two units per point above 2, in thirds.
int32_t barLength(float v) {
    float doubled = (v - 2.0f) * 2.0f;
    return truncateToInt(doubled) / 3;
}

void drawBarGroup(int32_t length, float labelValue, int32_t labelX, int32_t labelY, int32_t barX,
                  int32_t barY, uint32_t fill) {
    printAtAnchor(formatInt(truncateToInt(labelValue)).c_str(), 0xFFFFFFFF, labelX, labelY);
    int x = scaleX(static_cast<float>(barX));
    int y = scaleY(static_cast<float>(barY));
    int width = scaleX(static_cast<float>(length));
    hostApi->getRender()->DrawBorderedBox(x, y, width, 16, fill, 1, 0xFF000000);
}

void drawShadowPanel() {
    int x = scaleX(static_cast<float>(hudLayout.shadowPanelX));
    int y = scaleY(static_cast<float>(hudLayout.shadowPanelY));
    int width = scaleX(135);
    int height = scaleY(90);
    hostApi->getRender()->DrawBox(x, y, width, height, 0x96000000);
}

void drawBars() {
    float oxygen = PEDSELF->pedOxygen() * oxygenFactor;
    drawBarGroup(barLength(oxygen), oxygen, hudLayout.oxygenLabelX, hudLayout.oxygenLabelY,
                 hudLayout.oxygenBarX, hudLayout.oxygenBarY, 0xFF3399FF);

    int32_t healthLength = barLength(PEDSELF->pedHealth());
    drawBarGroup(healthLength, PEDSELF->pedHealth(), hudLayout.healthLabelX, hudLayout.healthLabelY,
                 hudLayout.healthBarX, hudLayout.healthBarY, 0xFFFF0000);

    // A NaN fails this test as well as zero and negative armour.
    if (PEDSELF->pedArmour() > 0.0f) {
        int32_t armourLength = barLength(PEDSELF->pedArmour());
        drawBarGroup(armourLength, PEDSELF->pedArmour(), hudLayout.armourLabelX,
                     hudLayout.armourLabelY, hudLayout.armourBarX, hudLayout.armourBarY, 0xFFFFFFFF);
    }
}

void drawMoney() {
    std::string text = "$";
    text += formatLong(GAME->gamePlayerInfo()->playerMoney());
    printAtAnchor(text.c_str(), 0xFF00CC00, hudLayout.moneyX, hudLayout.moneyY);
}

void drawStar(int64_t i, int side) {
    int x = scaleX(static_cast<float>(hudLayout.starX + 13 * i));
    int y = scaleY(static_cast<float>(hudLayout.starY));
    hostApi->getRender()->DrawTexture(starTexture, x, y, side, side, 0.0f, 0xFFFFFFFF);
}

// Past the count drawn whole: the first star whose right edge is on the
// screen, found by halving (a star's x only grows with its number), then
// the stars up to the screen's right edge.
void drawStarsOnScreen(int side) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    auto starLeft = [&](int64_t i) { return scaleWith(width, scaleFactorX, static_cast<float>(hudLayout.starX + 13 * i)); };
    int64_t first = 0;
    int64_t last = wantedLevel();
    while (first < last) {
        int64_t middle = first + (last - first) / 2;
        if (int64_t{starLeft(middle)} + side > 0) last = middle;
        else first = middle + 1;
    }
    for (int64_t i = first; i < wantedLevel() && starLeft(i) < width; ++i) drawStar(i, side);
}

void drawStars() {
    int side = scaleX(32) / 3;
    if (wantedLevel() > starsAllDrawn) {
        drawStarsOnScreen(side);
        return;
    }
    // The step of 13 is in layout units, added before scaling; the level is
    // read anew before every star.
    for (int64_t i = 0; i < wantedLevel() && i < starsAllDrawn; ++i) drawStar(i, side);
}

void drawNameAndId() {
    stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    uint16_t id = pool->localPlayerId;
    const char* name = pool->GetPlayerName(id);
    // Cut at 255 bytes when longer; an absent name prints as an empty one.
    char text[256];
    std::snprintf(text, sizeof text, "%s[%d]", name != nullptr ? name : "", static_cast<int>(id));
    printAtAnchor(text, 0xFFFFFFFF, hudLayout.playernameX, hudLayout.playernameY);
}

// The gate: a game, no menu, the local player spawned, and a drawing pass
// opened. The device may still present frames while the game is torn down.
bool frameMayDraw() {
    if (GAME == nullptr) return false;
    if (hostApi->getGame()->isGTAMenuActive()) return false;
    stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr || pool->localPlayer == nullptr) return false;
    if (pool->localPlayer->localPlayerState != playerStateSpawned) return false;
    return hostApi->getRender()->BeginRender() >= 0;
}

}  // namespace

std::string clockText() {
    std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    if (local == nullptr) return std::string();
    char text[80];
    std::strftime(text, 80, "%X", local);
    return text;
}

bool onFrame(uint32_t, uint32_t, uint32_t, uint32_t) {
    if (!frameMayDraw()) return true;
    if (moveMode) moveModeStep();
    drawShadowPanel();
    drawBars();
    drawWeaponSlot();
    drawMoney();
    drawStars();
    drawNameAndId();
    if (showTime) {
        std::string text = clockText();
        printAtAnchor(text.c_str(), 0xFFFFFFFF, hudLayout.timeX, hudLayout.timeY);
    }
    hostApi->getRender()->EndRender();
    return true;
}
