// The desktop program on Windows: the Win32 backend, the host services, and the core.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "main/program_version.h"
#include "platform/win32/desktop_platform.h"
#include "program/program.h"

namespace {

bool askedForVersion() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    const bool asked = count == 2 && std::wstring(arguments[1]) == L"--version";
    LocalFree(arguments);
    return asked;
}

// A windowed program has no console of its own: the line goes to redirected output, else to the
// console it was started from, else into a message box.
void showVersion() {
    const std::string line = std::string("spotwise ") + spotwise::kProgramVersion + "\r\n";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    DWORD written = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE &&
        WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        return;
    MessageBoxA(nullptr, line.c_str(), "Spotwise", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (askedForVersion()) {
        showVersion();
        return 0;
    }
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
