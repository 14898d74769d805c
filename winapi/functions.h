// The Windows functions the plugin calls, as the simulator serves and
// traces them, each written once; bindings.h says how the plugin's calls
// reach them. They have the system's calling convention, so that Windows'
// import slots can point at them directly.
#pragma once

#include "host/windows_api.h"

namespace winapi {

typedef DWORD(WINAPI* ProfileReader)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);
typedef BOOL(WINAPI* ProfileWriter)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

// Trace the call, then hand it to the profile function that does the work:
// the system's own on Windows, winapi/profile.h elsewhere.
DWORD tracedProfileRead(ProfileReader real, LPCSTR section, LPCSTR key, LPCSTR defaultText,
                        LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL tracedProfileWrite(ProfileWriter real, LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The cursor and the game window as the scenario sets them.
BOOL WINAPI simulatedGetCursorPos(POINT* point);
HWND WINAPI simulatedGetActiveWindow();
BOOL WINAPI simulatedScreenToClient(HWND window, POINT* point);

}  // namespace winapi
