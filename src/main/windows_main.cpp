// The desktop program on Windows: the Win32 backend, the host services, and the core.
#include <windows.h>

#include "app/program.h"
#include "platform/win32/desktop_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Relative paths (a skin file written without a known folder) resolve beside the program.
    wchar_t exe[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, exe, MAX_PATH)) {
        std::wstring dir(exe);
        dir.resize(dir.find_last_of(L"\\/") + 1);
        SetCurrentDirectoryW(dir.c_str());
    }
    spotwise::win32::DesktopPlatform desktop(instance);
    return spotwise::runProgram(desktop.platform());
}
