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

// At 13 layout units a star, 50 stars span the whole 640-unit canvas: a
// higher level only adds stars past the right edge of the screen, and a
// corrupt level of two billion must not hold up the frame. The game itself
// shows at most six.
const int64_t starLimit = 640 / 13 + 1;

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

void drawStars() {
    int side = scaleX(32) / 3;
    // The step of 13 is in layout units, added before scaling; the level is
    // read anew before every star.
    for (int64_t i = 0; i < wantedLevel() && i < starLimit; ++i) {
        int x = scaleX(static_cast<float>(hudLayout.starX + 13 * i));
        int y = scaleY(static_cast<float>(hudLayout.starY));
        hostApi->getRender()->DrawTexture(starTexture, x, y, side, side, 0.0f, 0xFFFFFFFF);
    }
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
