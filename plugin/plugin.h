// The plugin's spine: the host object, the start-up flag and the font that
// every other part of the plugin uses.
#pragma once

#include "host/sampfuncs.h"

extern SAMPFUNCS* hostApi;
extern bool started;
extern stFontInfo* hudFont;

// Every chat message of the plugin goes out in opaque white, the text being
// the format with no further arguments.
void sendChatMessage(const char* text);
// The plugin's own notes: "Kelvo: " in green, then the text in blue.
void sendNote(const char* text);

void onMainLoop();
void onGameShutdown();
