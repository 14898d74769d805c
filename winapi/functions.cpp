#include "winapi/functions.h"

#include <cstring>
#include <string>

#include "sim/host_state.h"
#include "sim/trace.h"

namespace winapi {

namespace {
// The one window the simulated game renders into.
int gameWindow;
}

DWORD tracedProfileRead(ProfileReader real, LPCSTR section, LPCSTR key, LPCSTR defaultText,
                        LPSTR buffer, DWORD size, LPCSTR fileName) {
    DWORD count = real(section, key, defaultText, buffer, size, fileName);
    // Lists of names come back as NUL-separated texts; show every byte counted.
    std::string text;
    if (buffer != nullptr && size > 0) {
        text.assign(buffer, count < size ? count : size - 1);
    }
    sim::Call("GetPrivateProfileStringA").arg(sim::quoted(section)).arg(sim::quoted(key)).arg(sim::quoted(defaultText))
        .arg(static_cast<unsigned>(size)).arg(sim::quoted(fileName))
        .returns(std::to_string(count) + ", " + sim::quotedBytes(text));
    return count;
}

BOOL tracedProfileWrite(ProfileWriter real, LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    BOOL written = real(section, key, value, fileName);
    sim::Call("WritePrivateProfileStringA").arg(sim::quoted(section)).arg(sim::quoted(key)).arg(sim::quoted(value))
        .arg(sim::quoted(fileName)).returns(sim::boolean(written != FALSE));
    return written;
}

BOOL WINAPI simulatedGetCursorPos(POINT* point) {
    const sim::HostState& s = sim::state();
    point->x = s.cursorX;
    point->y = s.cursorY;
    sim::Call("GetCursorPos").returns("true, " + std::to_string(s.cursorX) + ", " + std::to_string(s.cursorY));
    return TRUE;
}

HWND WINAPI simulatedGetActiveWindow() {
    HWND window = sim::state().windowExists ? reinterpret_cast<HWND>(&gameWindow) : nullptr;
    sim::Call("GetActiveWindow").returns(window != nullptr ? "window" : "null");
    return window;
}

BOOL WINAPI simulatedScreenToClient(HWND window, POINT* point) {
    bool known = window == reinterpret_cast<HWND>(&gameWindow) && sim::state().windowExists;
    LONG x = point->x;
    LONG y = point->y;
    if (known) {
        point->x = x - sim::state().windowX;
        point->y = y - sim::state().windowY;
    }
    sim::Call("ScreenToClient").arg(std::string(known ? "window" : "unknown-window")).arg(static_cast<int>(x))
        .arg(static_cast<int>(y))
        .returns(std::string(known ? "true" : "false") + ", " + std::to_string(point->x) + ", " +
                 std::to_string(point->y));
    return known ? TRUE : FALSE;
}

}  // namespace winapi
