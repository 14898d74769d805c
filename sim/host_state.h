// The state of the simulated game and multiplayer client, and what the
// plugin has handed to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sampfuncs.h"
#include "picture/canvas.h"
#include "sim/game_values.h"

struct stTextureInfo {
    int number;
    picture::Image image;
};

struct stFontInfo;

namespace sim {

struct Command {
    std::string name;
    CommandProc handler;
};


struct HostState {
    // The game and the client.
    int systemState = 9;
    bool sampInitialized = true;
    bool menuActive = false;
    bool gameExists = true;
    bool poolExists = true;
    bool localPlayerExists = true;
    int screenWidth = 1920;
    int screenHeight = 1080;
    GameValues game;
    int32_t playerState = 1;
    // The client has no name for the player (GetPlayerName gives null).
    bool playerNameAbsent = false;
    // Whether game.time was set; the clock shows the real time until then.
    bool clockSet = false;
    int beginRenderStatus = 0;
    bool rightButton = false;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    bool windowExists = true;
    int32_t windowX = 0;
    int32_t windowY = 0;

    // What the host shows and holds.
    bool hudComponentVisible[32];
    bool cursorShown = false;
    std::vector<std::string> chatLines;

    // What the plugin handed over.
    MainLoopProc mainLoop = nullptr;
    HMODULE pluginModule = nullptr;
    std::vector<GameDestructorProc> destructorCallbacks;
    std::vector<D3DCallbackProc> presentCallbacks;
    std::vector<Command> commands;
    std::vector<std::unique_ptr<stTextureInfo>> textures;
    int fontCount = 0;
    std::vector<const void*> functionsSeen;

    // The picture behind the HUD, of any size (setBackdrop); empty: the sky
    // and ground of makeScreen.
    picture::Image backdrop;
    // Where the drawing calls' areas go while a frame is measured, instead
    // of onto the picture (measureFrame).
    std::vector<picture::Box>* measured = nullptr;

    // The picture being drawn while a frame is presented, and the last one
    // presented; the two buffers change places at each present.
    picture::Image frame;
    picture::Image presented;
    int framesPresented = 0;

    HostState();
};

HostState& state();
// A fresh game and client, as at the start of a run.
void resetState();

// Applies the simulated game's values to the records and memory the plugin
// reads directly.
void syncRecords();
void forgetFonts();
// The game's memory at its fixed addresses; false when it cannot be mapped.
bool mapGameMemory();
void writeWantedLevel(int32_t level);

// "fn#N": function pointers numbered in the order the host first saw them.
std::string functionName(const void* function);

// Drops what the plugin registered, as the framework does when it frees a
// plugin: nothing may call into an unloaded module.
void forgetPlugin();

// Host-side actions on the plugin.
// Every frame from now on starts from this picture, scaled to cover the
// screen (picture/canvas.h coverImage); an empty one brings back the sky
// and ground.
void setBackdrop(picture::Image backdrop);
void presentFrame();
// Calls the Present callbacks as presentFrame does, untraced, painting
// nothing and counting no frame: each drawing call's area goes to areas,
// in call order.
void measureFrame(std::vector<picture::Box>& areas);

// Where the picture presented last may differ from the one presented just
// before it, whatever the session, and the number of that present in the
// process: a copy of present n - 1 becomes present n by this box alone.
struct PresentChange {
    uint64_t present = 0;
    picture::Box box;
};
const PresentChange& presentChange();
void runMainLoop();
void destroyGame();
// Returns false when no registered command matches.
bool typeInChat(const std::string& line);

}  // namespace sim
