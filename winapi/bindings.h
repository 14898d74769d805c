// How the plugin's calls of Windows functions, and of the C library's clock,
// reach this folder. Where the system has none of them, the host library
// exports them under their own names (exports_posix.cpp) and the dynamic
// linker binds the plugin to them. Windows has its own, so there the
// plugin's import table is rewritten (import_hooks_win32.cpp), as game
// frameworks do.
#pragma once

#include "host/windows_api.h"

namespace winapi {

// The loader calls this once the module is in memory, before its entry
// function runs. False when the module's imports cannot be routed.
bool bindPluginImports(void* module);

// The profile functions as the plugin's calls reach them, traced, for the
// runner's own calls: on Windows the system's behind the check of the
// file's path.
DWORD boundProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL boundProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

}  // namespace winapi
