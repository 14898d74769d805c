#include "plugin/plugin.h"

#include <string>

#include "interaction/chat_commands.h"
#include "layout/hud_layout.h"
#include "render/frame.h"
#include "render/icon_textures.h"

// Created while the module is initialised, before the entry function runs,
// and never destroyed.
SAMPFUNCS* hostApi = new SAMPFUNCS();
bool started = false;
stFontInfo* hudFont = nullptr;

namespace {

// The game's own HUD components that this HUD replaces, always in this order.
const int replacedComponents[] = {2, 4, 3, 0, 5, 1, 11};

const int gameStatePlaying = 9;

void setReplacedComponentsVisible(bool visible) {
    for (int component : replacedComponents) {
        GAME->gameHud()->hudSetComponentVisible(component, visible);
    }
}

void startUp() {
    loadLayout();
    loadIconTextures(false);
    hudFont = hostApi->getRender()->CreateNewFont("Consolas", 14, 4);
    registerChatCommands();
    sendChatMessage("{99ff33}[0.2] Kelvo Loaded: {3399ff}c0d3d by Mirnox - {ff8000}/hudhelp");
    reportSettingsProblems();
    hostApi->getGame()->registerGameDestructorCallback(onGameShutdown);
    hostApi->getRender()->registerD3DCallback(D3DMETHOD_PRESENT, onFrame);
    setReplacedComponentsVisible(false);
    started = true;
}

}  // namespace

void sendChatMessage(const char* text) {
    hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF, text);
}

void sendNote(const char* text) {
    sendChatMessage((std::string("{99ff33}Kelvo: {3399ff}") + text).c_str());
}

void onMainLoop() {
    if (started) return;
    if (GAME == nullptr) return;
    if (GAME->gameSystemState() != gameStatePlaying) return;
    if (!hostApi->getSAMP()->IsInitialized()) return;
    startUp();
}

void onGameShutdown() {
    setReplacedComponentsVisible(true);
}

extern "C"
#if !defined(_WIN32)
    __attribute__((visibility("default")))
#endif
    BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        hostApi->initPlugin(onMainLoop, module);
    }
    return TRUE;
}
