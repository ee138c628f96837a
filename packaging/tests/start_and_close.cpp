// Starts a Windows program, waits for its main window, closes that window as the user's close
// button would and reports how the program ended. Used by the installer test under Wine.
//
//   spotwise_start_and_close PROGRAM.exe WINDOW_TITLE
// Exit status: the program's own exit code; 90 when it did not start, 91 when its window did not
// appear, 92 when it did not end after the window was closed.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD processId;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (owner == search->processId && IsWindowVisible(window) &&
        std::wstring(title) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: spotwise_start_and_close PROGRAM.exe WINDOW_TITLE\n");
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const DWORD started = GetTickCount();
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "the program did not start (error %lu)\n", GetLastError());
        return 90;
    }
    Search search{process.dwProcessId, argv[2], nullptr};
    while (!search.found && GetTickCount() - started < 20000 &&
           WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT)
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "the main window did not appear\n");
        TerminateProcess(process.hProcess, 1);
        return 91;
    }
    std::printf("main window shown after %lu ms\n", GetTickCount() - started);
    Sleep(500);
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    DWORD code = 92;
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "the program did not end after its window was closed\n");
        TerminateProcess(process.hProcess, 1);
    } else {
        GetExitCodeProcess(process.hProcess, &code);
        std::printf("ended with exit code %lu\n", code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
