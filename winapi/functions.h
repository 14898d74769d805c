// The Windows functions the plugin calls, as the simulator serves and
// traces them. On Linux they are exported under the Windows names; on
// Windows the runner routes the plugin's imports of them here.
#pragma once

#include "host/windows_api.h"

namespace sim {

typedef DWORD (*ProfileReader)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);
typedef BOOL (*ProfileWriter)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

// Trace the call, then hand it to the real profile function.
DWORD tracedProfileRead(ProfileReader real, LPCSTR section, LPCSTR key, LPCSTR defaultText,
                        LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL tracedProfileWrite(ProfileWriter real, LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The cursor and the game window as the scenario sets them.
BOOL simulatedGetCursorPos(POINT* point);
HWND simulatedGetActiveWindow();
BOOL simulatedScreenToClient(HWND window, POINT* point);

}  // namespace sim
