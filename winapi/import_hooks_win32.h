// Routing the plugin's imports of Windows functions to the simulation, by
// rewriting its import address table as game frameworks do.
#pragma once

#include "host/windows_api.h"

namespace runner {

// Patches the module's import slots of GetPrivateProfileStringA and
// WritePrivateProfileStringA (traced, then passed on to the system's own),
// GetCursorPos, GetActiveWindow and ScreenToClient (answered from the
// scenario) and the C run-time's _time64 (the scenario's clock once it has
// set one). Functions the module does not import are left alone. Returns the
// number of slots patched, or -1 when the module's import table cannot be
// read or a slot cannot be written.
int hookPluginImports(HMODULE module);

}  // namespace runner
