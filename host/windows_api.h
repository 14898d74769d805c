// The few Windows functions and types the plugin uses. On Windows they are
// the system's; elsewhere the process that loads the plugin provides them
// under the same names.
#pragma once

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cstdint>

typedef int BOOL;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef void* HMODULE;
typedef void* HWND;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;

struct POINT {
    LONG x;
    LONG y;
};

#define TRUE 1
#define FALSE 0
#define WINAPI
#define APIENTRY
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define KELVO_WINAPI_EXPORT extern "C" __attribute__((visibility("default")))

KELVO_WINAPI_EXPORT DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText,
                                                   LPSTR buffer, DWORD size, LPCSTR fileName);
KELVO_WINAPI_EXPORT BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                    LPCSTR fileName);
KELVO_WINAPI_EXPORT BOOL GetCursorPos(POINT* point);
KELVO_WINAPI_EXPORT HWND GetActiveWindow();
KELVO_WINAPI_EXPORT BOOL ScreenToClient(HWND window, POINT* point);
#endif
