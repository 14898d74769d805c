// Move mode: the whole HUD follows the cursor until a right click saves it.
#pragma once

#include <string>

#include "host/windows_api.h"

extern POINT cursorPos;

void cmdHudMove(std::string params);
void moveModeStep();
