#include "interaction/chat_commands.h"

#include <string>

#include "interaction/move_mode.h"
#include "layout/hud_layout.h"
#include "plugin/plugin.h"
#include "render/icon_textures.h"

void registerChatCommands() {
    hostApi->getSAMP()->registerChatCommand("hudreload", cmdHudReload);
    hostApi->getSAMP()->registerChatCommand("hudmove", cmdHudMove);
    hostApi->getSAMP()->registerChatCommand("hudtime", cmdHudTime);
    hostApi->getSAMP()->registerChatCommand("hudhelp", cmdHudHelp);
}

void cmdHudHelp(std::string) {
    // Windows-1251: "изменение позиции худа (ПКМ чтобы сохранить позицию)".
    sendChatMessage("{99ff33}/hudmove: {3399ff}\xE8\xE7\xEC\xE5\xED\xE5\xED\xE8\xE5 \xEF\xEE\xE7\xE8"
                    "\xF6\xE8\xE8 \xF5\xF3\xE4\xE0 (\xCF\xCA\xCC \xF7\xF2\xEE\xE1\xFB \xF1\xEE\xF5\xF0"
                    "\xE0\xED\xE8\xF2\xFC \xEF\xEE\xE7\xE8\xF6\xE8\xFE)");
    // "перезагрузить иконки".
    sendChatMessage("{99ff33}/hudreload: {3399ff}\xEF\xE5\xF0\xE5\xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2"
                    "\xFC \xE8\xEA\xEE\xED\xEA\xE8");
    // "показ локального времени".
    sendChatMessage("{99ff33}/hudtime: {3399ff}\xEF\xEE\xEA\xE0\xE7 \xEB\xEE\xEA\xE0\xEB\xFC\xED"
                    "\xEE\xE3\xEE \xE2\xF0\xE5\xEC\xE5\xED\xE8");
}

void cmdHudReload(std::string) {
    loadIconTextures(true);
}

void cmdHudTime(std::string) {
    showTime = !showTime;
    if (!writeSetting(clockSection, clockKey, showTime ? "1" : "0")) {
        sendNote((std::string("Could not store the clock setting in ") + settingsPath).c_str());
    }
}
