// Move mode: the whole HUD follows the cursor until a right click saves it.
#pragma once

#include <string>

void cmdHudMove(std::string params);
void moveModeStep();
