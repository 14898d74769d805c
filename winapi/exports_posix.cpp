// The Windows functions the plugin imports, and the C library's clock,
// exported under their own names as the system would provide them on
// Windows. Each is a one-line binding of what functions.h and clock.h
// write once.
#include <time.h>

#include "winapi/bindings.h"
#include "winapi/clock.h"
#include "winapi/functions.h"
#include "winapi/profile.h"

namespace {

BOOL writeProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return winapi::profileWriteString(section, key, value, fileName) ? TRUE : FALSE;
}

time_t systemClock() {
    timespec spec{};
    clock_gettime(CLOCK_REALTIME, &spec);
    return spec.tv_sec;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    return winapi::tracedProfileRead(winapi::profileGetString, section, key, defaultText, buffer, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return winapi::tracedProfileWrite(writeProfile, section, key, value, fileName);
}

BOOL GetCursorPos(POINT* point) {
    return winapi::simulatedGetCursorPos(point);
}

HWND GetActiveWindow() {
    return winapi::simulatedGetActiveWindow();
}

BOOL ScreenToClient(HWND window, POINT* point) {
    return winapi::simulatedScreenToClient(window, point);
}

// Defined here, it takes the place of the C library's time() for the whole
// process, as the game's run-time would.
extern "C" __attribute__((visibility("default"))) time_t time(time_t* out) noexcept(noexcept(time(nullptr))) {
    return winapi::simulatedTime(out, systemClock);
}

DWORD winapi::boundProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                            LPCSTR fileName) {
    return GetPrivateProfileStringA(section, key, defaultText, buffer, size, fileName);
}

BOOL winapi::boundProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return WritePrivateProfileStringA(section, key, value, fileName);
}

// The plugin finds the functions above by name: there is nothing to rewrite.
bool winapi::bindPluginImports(void*) {
    return true;
}
