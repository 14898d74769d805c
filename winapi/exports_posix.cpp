// The Windows functions the plugin imports, provided by the process as the
// system would provide them on Windows.
#include <cerrno>
#include <ctime>
#include <time.h>

#include "sim/host_state.h"
#include "winapi/functions.h"
#include "winapi/profile.h"

namespace {

DWORD readProfile(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                  LPCSTR fileName) {
    return sim::profileGetString(section, key, defaultText, buffer, size, fileName);
}

BOOL writeProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return sim::profileWriteString(section, key, value, fileName) ? TRUE : FALSE;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    return sim::tracedProfileRead(readProfile, section, key, defaultText, buffer, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return sim::tracedProfileWrite(writeProfile, section, key, value, fileName);
}

BOOL GetCursorPos(POINT* point) {
    return sim::simulatedGetCursorPos(point);
}

HWND GetActiveWindow() {
    return sim::simulatedGetActiveWindow();
}

BOOL ScreenToClient(HWND window, POINT* point) {
    return sim::simulatedScreenToClient(window, point);
}

// The calendar the plugin's clock reads: the scenario's time when it set
// one, the real time otherwise. Defined here, it takes the place of the C
// library's time() for the whole process, as the game's run-time would.
extern "C" __attribute__((visibility("default"))) time_t time(time_t* out) noexcept {
    time_t now;
    if (sim::state().clockSet) {
        now = static_cast<time_t>(sim::state().clockSeconds);
    } else {
        timespec spec{};
        clock_gettime(CLOCK_REALTIME, &spec);
        now = spec.tv_sec;
    }
    if (out != nullptr) *out = now;
    return now;
}
