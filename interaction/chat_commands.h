// The chat commands /hudreload, /hudmove, /hudtime and /hudhelp.
#pragma once

#include <string>

void registerChatCommands();
void cmdHudHelp(std::string params);
void cmdHudReload(std::string params);
void cmdHudTime(std::string params);
