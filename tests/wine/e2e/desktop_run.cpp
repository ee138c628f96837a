// The whole program on Windows beside our test game, driven from outside as a user would: the
// picker's drag and OK, F1 while the game has the focus, a click on the overlay, F2, the settings
// file and the tooltips. Runs under Wine, which delivers hotkeys and synthetic input only to its
// own windows, and on Windows alike.
//   desktop_run SPOTWISE_EXE TEST_GAME_EXE WORK_DIR
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "find_chord_place.h"
#include "find_marks_steps.h"
#include "game_geometry.h"
#include "screen_png.h"

namespace {

using namespace spotwise::wine_e2e;

// Raised by check alone. main turns any count above 0 into exit code 1 at its end.
int gFailures = 0;
// Where the screenshots of the windows go (the run's folder under the build directory).
std::wstring gShots;

// A picture that cannot be saved is only reported and does not count as a failure. gShots must be
// set first.
void screenshot(const wchar_t* name) {
    if (!saveScreenPng(gShots + L"\\" + name + L".png"))
        std::printf("  screenshot %ls not saved\n", name);
}

// A failed check is counted and the run goes on, so a later step must cope with what an earlier
// one did not reach. The flush keeps the lines printed so far if the run hangs or is killed.
void check(bool ok, const char* what) {
    std::printf("%s - %s\n", ok ? "ok" : "not ok", what);
    std::fflush(stdout);
    if (!ok) ++gFailures;
}

void pause(int ms) {
    Sleep(static_cast<DWORD>(ms));
}

// Polls every 25 ms and counts only the pauses, so a slow condition makes the real wait longer
// than `ms`. With 1000 the loop asks 40 times, at 0 to 975.
bool waitUntil(int ms, const std::function<bool()>& done) {
    for (int waited = 0; waited < ms; waited += 25, pause(25))
        if (done()) return true;
    // One last look, for a condition that came true during the final pause.
    return done();
}

// Wine passes Unix paths through from the command line; its drive Z: is the Unix root.
std::wstring windowsPath(const char* path) {
    std::wstring out;
    if (path[0] == '/') out = L"Z:";
    // Each byte is widened by itself, so paths have to be plain ASCII. /tmp/run becomes
    // Z:\tmp\run.
    for (const char* p = path; *p; ++p) out += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

// Owns both handles of a started process and ends it when the scope is left, so an early return
// from main leaves nothing running. Call start once per object and do not copy it: the handles
// would be overwritten or closed twice.
struct Process {
    PROCESS_INFORMATION info{};
    bool start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& dir) {
        // CreateProcessW may write into its command line, so it gets a buffer of its own. The
        // quotes keep a path with spaces together as one argument.
        std::wstring command = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              dir.c_str(), &startup, &info) != FALSE;
    }
    ~Process() {
        if (!info.hProcess) return;
        // A timeout of 0 only asks whether the process still runs; one that has ended is left
        // alone.
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
};

std::wstring classOf(HWND hwnd) {
    // Stays empty when the call fails, for example for a window that has just been destroyed.
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// WM_GETTEXT rather than GetWindowText, which does not ask a control of another process.
std::wstring textOf(HWND hwnd) {
    // Holds 255 characters and the ending zero. A window that does not answer within 2 s gives an
    // empty text instead of blocking the run.
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        &copied);
    return text;
}

// Visible top-level windows of one process and class.
std::vector<HWND> topLevels(DWORD processId, const wchar_t* cls, bool visibleOnly = true) {
    // The callback captures nothing, so that it converts to a plain function pointer; the criteria
    // and the results travel in this record through the LPARAM.
    struct Search {
        DWORD pid;
        const wchar_t* cls;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{processId, cls, visibleOnly, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->pid && classOf(hwnd) == s->cls &&
                (!s->visibleOnly || IsWindowVisible(hwnd)))
                s->found.push_back(hwnd);
            // TRUE keeps the enumeration going, so that the list holds every match and not just
            // the first.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Descendants of a window in creation order, optionally of one class.
std::vector<HWND> children(HWND parent, const wchar_t* cls = nullptr) {
    struct Search {
        const wchar_t* cls;
        std::vector<HWND> found;
    } search{cls, {}};
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            // Hidden windows are listed too. Callers count on that when they pick an edit box by
            // its index.
            if (!s->cls || classOf(hwnd) == s->cls) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first visible descendant whose whole text matches, or null. It asks the windows anew on each
// call, so a handle found before a control was replaced should be looked up again.
HWND childWithText(HWND parent, const wchar_t* text) {
    for (HWND h : children(parent))
        if (textOf(h) == text && IsWindowVisible(h)) return h;
    return nullptr;
}

void mouse(DWORD flags, int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 over the screen: on one 1920 wide, x = 960 becomes
    // 960 * 65535 / 1919 = 32784. The 64-bit product avoids an overflow from x = 32769 on.
    in.mi.dx = static_cast<LONG>((static_cast<long long>(x) * 65535) /
                                 (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((static_cast<long long>(y) * 65535) /
                                 (GetSystemMetrics(SM_CYSCREEN) - 1));
    // The position goes along with every event, presses and releases included; with `flags` 0 it
    // is a plain move.
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof(in));
}

// The pointer arrives before the button goes down, and the pauses give the windows time to handle
// each step by itself.
void clickAt(int x, int y) {
    mouse(0, x, y);
    pause(30);
    mouse(MOUSEEVENTF_LEFTDOWN, x, y);
    pause(30);
    mouse(MOUSEEVENTF_LEFTUP, x, y);
}

// Clicks the screen at the control's centre, so whatever window lies on top there gets the click.
void clickOn(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void drag(int x1, int y1, int x2, int y2) {
    mouse(0, x1, y1);
    pause(50);
    mouse(MOUSEEVENTF_LEFTDOWN, x1, y1);
    pause(50);
    // Moves in four steps, so that the window sees the pointer travel between press and release.
    // Multiplying before dividing makes the last step land exactly on the end: from 10 to 20 the
    // steps are 12, 15, 17 and 20.
    for (int i = 1; i <= 4; ++i) {
        mouse(0, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
        pause(40);
    }
    mouse(MOUSEEVENTF_LEFTUP, x2, y2);
    pause(100);
}

// Press and release go out in one SendInput call, so no other input can come between them. The
// window with the focus or a registered hotkey receives them.
void key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// An arrow key of the arrow block, which is an extended key, not the keypad's.
void arrowKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[0].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    // The release needs the extended flag as well, to match the key that was pressed.
    in[1].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// The screen's pixels in an area, as 32-bit values.
std::vector<DWORD> grab(int left, int top, int width, int height) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows from the top down, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    // GDI may still hold the copy in its batch; it has to be finished before the bits are read
    // directly.
    GdiFlush();
    // The top byte carries no colour and may hold anything. Without the mask, two equal pictures
    // could compare as different.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<const DWORD*>(bits)[i] & 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Reads the screen and not the game's window, so an overlay lying over the picture is what comes
// back. Comparing the result with the two pictures taken at the start tells whether the overlay
// shows.
std::vector<DWORD> picture1() {
    return grab(kPicture1Left, kPicture1Top, kPictureWidth, kPictureHeight);
}
std::vector<DWORD> picture2() {
    return grab(kPicture2Left, kPicture2Top, kPictureWidth, kPictureHeight);
}

std::string readAll(const std::wstring& path) {
    std::string text;
    // Sharing for writing lets the log be read while the game still has it open. A file that does
    // not exist yet reads as empty, so callers can poll for it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0) text.append(buffer, n);
    CloseHandle(h);
    return text;
}

// The tool list of the program's tooltip control, read through memory in its process: the
// control's enumeration message writes into the record and text buffer it is given.
std::vector<std::pair<HWND, std::wstring>> toolsOf(HANDLE process, HWND tip) {
    std::vector<std::pair<HWND, std::wstring>> tools;
    constexpr std::size_t kTextChars = 256;
    // One block in the other process: the record first, the text buffer right after it. Both
    // programs must have the same bitness, as the record holds pointers and its layout depends on
    // their size.
    const std::size_t size = sizeof(TTTOOLINFOW) + kTextChars * sizeof(wchar_t);
    auto* remote = static_cast<std::uint8_t*>(
        VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote) return tools;
    // An address of the other process. It is only passed on and must not be dereferenced here.
    auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
    const LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        // The record is filled in anew for each tool, because the control overwrites it with its
        // answer.
        info.lpszText = remoteText;
        // Clears the remote text before each request, so a tool that writes no text does not show
        // the one before it. The same buffer then takes the answer.
        std::vector<wchar_t> empty(kTextChars, L'\0');
        WriteProcessMemory(process, remote, &info, sizeof(info), nullptr);
        WriteProcessMemory(process, remoteText, empty.data(), kTextChars * sizeof(wchar_t),
                           nullptr);
        // Windows does not copy the data behind this message's pointer between processes, so the
        // pointer has to be valid where the control lives.
        if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(remote)))
            continue;
        ReadProcessMemory(process, remote, &info, sizeof(info), nullptr);
        ReadProcessMemory(process, remoteText, empty.data(), kTextChars * sizeof(wchar_t), nullptr);
        // Ends the string even if the text filled the whole buffer.
        empty.back() = L'\0';
        tools.emplace_back(info.hwnd, std::wstring(empty.data()));
    }
    // MEM_RELEASE frees the whole block and requires the size 0.
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return tools;
}

// A missing file or key reads as an empty string, which matches none of the values compared with
// it.
std::wstring iniValue(const std::wstring& file, const wchar_t* key) {
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"rirarevozur", key, L"", value, 64, file.c_str());
    return value;
}

// What the picker shows inside a selection over `original` moved `dx` pixels right: the dimmed
// snapshot brightened again, so every channel below 50 shows as 50, and the outline as
// RGB(50, 50, 50).
bool showsSelection(const std::vector<DWORD>& shown, const std::vector<DWORD>& original,
                    int dx = 0) {
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kPictureWidth + x;
            const bool outline =
                x == 0 || y == 0 || x == kPictureWidth - 1 || y == kPictureHeight - 1;
            // A pixel whose source lies outside `original` has nothing to be compared with. With
            // `dx` 1 that is only the last column, which belongs to the outline and is checked
            // anyway.
            if (!outline && (x + dx < 0 || x + dx >= kPictureWidth)) continue;
            DWORD want = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // The outline takes 0 without reading `original`, where i + dx may lie past the
                // end.
                const DWORD v = outline ? 0 : (original[i + dx] >> shift) & 0xFF;
                // Channel by channel: 0x10C820 becomes 0x32C832, as 0x10 and 0x20 lie below 50
                // (0x32) and 0xC8 does not.
                want |= (v < 50 ? 50 : v) << shift;
            }
            if (shown[i] != want) return false;
        }
    return true;
}

// The find chord's caption (its text) and box (the edit box after the two of the hotkey panel)
// with the hotkey panel open.
void checkFindChordPlace(HWND main, const wchar_t* caption) {
    // Boxes 0 to 5 hold the parameters, 6 and 7 the hotkeys, 8 the find chord. With fewer boxes a
    // null goes on, and findChordPlaceFault reports it as not shown.
    const std::vector<HWND> edits = children(main, L"Edit");
    const std::string fault = findChordPlaceFault(main, childWithText(main, caption),
                                                  edits.size() > 8 ? edits[8] : nullptr);
    if (!fault.empty()) std::printf("  %s\n", fault.c_str());
    check(fault.empty(),
          "the find chord's caption and box lie inside the window, clear of every other control");
}

// Marks one picture with the picker: its button, a drag over the picture, (with `nudge`) the
// right and left arrow keys, OK. `original` is the picture as the game shows it, for the look of
// the selection before OK.
bool pickPicture(HWND main, DWORD pid, const wchar_t* button, int left, int top,
                 const std::vector<DWORD>& original, bool nudge = false) {
    // Returns false as soon as a step finds no window or button to go on with. The look of the
    // selection is counted by checks of its own and does not change the result.
    HWND open = childWithText(main, button);
    if (!open) return false;
    clickOn(open);
    HWND picker = nullptr;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    waitUntil(5000, [&] {
        for (HWND h : topLevels(pid, L"SpotwiseWindow")) {
            RECT r{};
            GetWindowRect(h, &r);
            // The picker has the same window class as the main window; being as wide as the screen
            // sets it apart.
            if (r.right - r.left == screenWidth) picker = h;
        }
        return picker != nullptr;
    });
    if (!picker) return false;
    pause(600);  // the picker's set-up wait and its dimmed snapshot
    drag(left, top, left + kPictureWidth, top + kPictureHeight);
    HWND ok = nullptr;
    // The button appears only some time after the drag; the condition keeps its handle in `ok` for
    // the click.
    waitUntil(2000, [&] { return (ok = childWithText(picker, L"确定")) != nullptr; });
    if (!ok) return false;
    check(waitUntil(1000,
                    [&] {
                        return showsSelection(grab(left, top, kPictureWidth, kPictureHeight),
                                              original);
                    }),
          "the picker shows the selection undimmed inside its outline");
    screenshot(left == kPicture1Left ? L"picker-selection" : L"picker-selection-2");
    if (nudge) {
        arrowKey(VK_RIGHT);
        // The grabbed area moves along with the selection, while `original` stays where it was,
        // hence the 1 for `dx`.
        check(waitUntil(1000,
                        [&] {
                            return showsSelection(
                                grab(left + 1, top, kPictureWidth, kPictureHeight), original, 1);
                        }),
              "the right arrow key moves the selection one pixel right");
        arrowKey(VK_LEFT);
        check(waitUntil(1000,
                        [&] {
                            return showsSelection(grab(left, top, kPictureWidth, kPictureHeight),
                                                  original);
                        }),
              "the left arrow key moves it back");
        // The OK button follows the selection; it is found again where it is now.
        waitUntil(1000, [&] { return (ok = childWithText(picker, L"确定")) != nullptr; });
        if (!ok) return false;
    }
    clickOn(ok);
    // The picker must be destroyed, not just hidden, and the main window back, before the next
    // step can click on it.
    return waitUntil(3000, [&] { return !IsWindow(picker) && IsWindowVisible(main); });
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 stands for a run that could not be set up, 1 for failed checks.
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop_run SPOTWISE_EXE TEST_GAME_EXE WORK_DIR\n");
        return 2;
    }
    const std::wstring work = windowsPath(argv[3]);
    // Fails when the folder is already there, which is fine for a repeated run.
    CreateDirectoryW(work.c_str(), nullptr);
    gShots = work;
    // The program runs as a copy in the work folder, where its config.ini is expected and which is
    // also its current directory.
    const std::wstring program = work + L"\\spotwise.exe";
    const std::wstring settings = work + L"\\config.ini";
    const std::wstring gameLog = work + L"\\game.log";
    // A settings file from an earlier run, holding only the default hotkeys: start-up makes it
    // hidden, and the parameters are added to it.
    SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(settings.c_str());
    // 112 is the key code VK_F1, the start key pressed further down.
    WritePrivateProfileStringW(L"rirarevozur", L"rjk", L"112", settings.c_str());
    // An old log would already contain "ready" and the clicks of an earlier run, and the waits
    // below would end too early.
    DeleteFileW(gameLog.c_str());
    if (!CopyFileW(windowsPath(argv[1]).c_str(), program.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy the program\n");
        return 2;
    }

    // Declared before the program's process, so on leaving main the program is ended first and the
    // game after it.
    Process game;
    check(game.start(windowsPath(argv[2]), L"\"" + gameLog + L"\"", work) &&
              waitUntil(5000, [&] { return readAll(gameLog).find("ready") != std::string::npos; }),
          "the test game starts");
    pause(300);
    // The reference for all later comparisons, so it is taken before the program can put any
    // window over the game.
    const std::vector<DWORD> gamePicture1 = picture1();
    const std::vector<DWORD> gamePicture2 = picture2();
    // With equal pictures, picture 2 over picture 1 could not be told from no overlay at all.
    check(gamePicture1 != gamePicture2, "the game shows two different pictures");

    Process spotwise;
    HWND main = nullptr;
    // The title picks the main window among those of its class.
    const bool started = spotwise.start(program, L"", work) && waitUntil(10000, [&] {
                             for (HWND h : topLevels(spotwise.info.dwProcessId, L"SpotwiseWindow"))
                                 if (textOf(h) == L"Spotwise") main = h;
                             return main != nullptr;
                         });
    check(started, "the program shows its main window");
    // Nothing below can work without the main window; the destructors end both processes.
    if (!started) return 1;
    pause(500);
    screenshot(L"main");

    HWND tip = nullptr;
    // The tooltip window stays hidden until a tip shows, so hidden windows are searched as well.
    for (HWND h : topLevels(spotwise.info.dwProcessId, TOOLTIPS_CLASSW, false)) tip = h;
    const std::vector<std::pair<HWND, std::wstring>> tools =
        tip ? toolsOf(spotwise.info.hProcess, tip) : std::vector<std::pair<HWND, std::wstring>>{};
    const wchar_t* expectedTips[] = {
        L"图片宽度：两张图的宽度是一样的",
        L"图片高度：两张图的高度是一样的",
        L"图片①左上角横坐标：数值越小越靠左",
        L"图片①左上角纵坐标：数值越小越靠上",
        L"图片②左上角横坐标：数值越小越靠左",
        L"图片②左上角纵坐标：数值越小越靠上",
        L"设置图片①的坐标",
        L"设置图片②的坐标",
        L"开始对比图片差异",
        L"关闭对比图片差异",
        L"单击设置开始和关闭的快捷键[全局热键]",
    };
    // Runs parallel to the texts above: entry i is the class of the control that carries tip i.
    const wchar_t* expectedClasses[] = {L"Edit",   L"Edit",   L"Edit",   L"Edit",
                                        L"Edit",   L"Edit",   L"Button", L"Button",
                                        L"Button", L"Button", L"Static"};
    // The count is compared first, so the loop never reads past the eleven expected entries. Class
    // names are compared without regard to case, as Windows treats them.
    bool toolsInOrder = tools.size() == 11;
    for (std::size_t i = 0; toolsInOrder && i < tools.size(); ++i)
        toolsInOrder = tools[i].second == expectedTips[i] && IsChild(main, tools[i].first) &&
                       _wcsicmp(classOf(tools[i].first).c_str(), expectedClasses[i]) == 0;
    check(toolsInOrder, "the eleven tooltips are listed in order, on the right controls");

    const DWORD pid = spotwise.info.dwProcessId;
    check(pickPicture(main, pid, L"设置图片①", kPicture1Left, kPicture1Top, gamePicture1, true),
          "picker for picture 1: drag and OK close it");
    check(pickPicture(main, pid, L"设置图片②", kPicture2Left, kPicture2Top, gamePicture2),
          "picker for picture 2: drag and OK close it");
    // Read only after both pickers are done, since each of them fills in its own corner.
    std::vector<std::wstring> boxes;
    for (HWND edit : children(main, L"Edit")) boxes.push_back(textOf(edit));
    const std::vector<std::wstring> expectedBoxes = {
        std::to_wstring(kPictureWidth), std::to_wstring(kPictureHeight),
        std::to_wstring(kPicture1Left), std::to_wstring(kPicture1Top),
        std::to_wstring(kPicture2Left), std::to_wstring(kPicture2Top)};
    // The size test comes first, as begin() + 6 needs at least six elements. The boxes after them
    // belong to the hotkey panel and are ignored.
    const bool filled = boxes.size() >= 6 && std::vector<std::wstring>(
                                                 boxes.begin(), boxes.begin() + 6) == expectedBoxes;
    if (!filled)
        for (const std::wstring& box : boxes) std::printf("  box: %ls\n", box.c_str());
    check(filled, "the picker filled the width, height and both corners");

    HWND gameWindow = FindWindowW(L"SpotwiseTestGame", nullptr);
    SetForegroundWindow(gameWindow);
    pause(200);
    check(GetForegroundWindow() == gameWindow, "the game has the focus");
    key(VK_F1);
    // The overlay blinks, so its two states are caught by polling and not by one look at a fixed
    // time.
    check(waitUntil(2000, [&] { return picture1() == gamePicture2; }),
          "F1: picture 2 shows over picture 1, pixel for pixel");
    screenshot(L"overlay-shown");
    check(waitUntil(1000, [&] { return picture1() == gamePicture1; }),
          "the overlay hides again 400 ms later");
    check(GetForegroundWindow() == gameWindow, "the game keeps the focus while the overlay blinks");

    const int clickX = kPicture1Left + 70;
    const int clickY = kPicture1Top + 50;
    const std::string pressLine = "press " + std::to_string(clickX) + " " + std::to_string(clickY);
    // Waits for the next time the overlay shows, so that the click falls on it and not on the bare
    // game.
    waitUntil(2000, [&] { return picture1() == gamePicture2; });
    clickAt(clickX, clickY);
    check(waitUntil(2000, [&] { return readAll(gameLog).find(pressLine) != std::string::npos; }),
          "a click on the overlay reaches the game at the same point");

    key(VK_F2);
    pause(500);
    bool gone = true;
    // Twelve looks over about 1.2 s, because a single one could fall into a blink's hidden phase
    // and miss an overlay that comes back.
    for (int i = 0; i < 12 && gone; ++i, pause(100)) gone = picture1() == gamePicture1;
    check(gone, "F2: the overlay is gone and stays away");

    // Esc closes the picker without storing anything.
    if (HWND open = childWithText(main, L"设置图片①")) clickOn(open);
    HWND picker = nullptr;
    // Here any visible window of the class other than the main one counts as the picker.
    waitUntil(5000, [&] {
        for (HWND h : topLevels(pid, L"SpotwiseWindow"))
            if (h != main) picker = h;
        return picker != nullptr;
    });
    pause(600);
    key(VK_ESCAPE);
    check(picker && waitUntil(3000, [&] { return !IsWindow(picker) && IsWindowVisible(main); }),
          "Esc closes the picker and shows the main window again");

    // The hotkey panel: a chord typed into the start box, saved, registered and working.
    HWND setHotkeys = childWithText(main, L"设置热键");
    if (setHotkeys) clickOn(setHotkeys);
    HWND startBox = nullptr;
    // The panel's edit boxes are listed even while hidden, so box 6 becoming visible is the sign
    // that the panel is open.
    waitUntil(2000, [&] {
        const std::vector<HWND> edits = children(main, L"Edit");
        if (edits.size() >= 7 && IsWindowVisible(edits[6])) startBox = edits[6];
        return startBox != nullptr;
    });
    // The panel's controls are painted one after the other; the screenshot waits for all of them.
    pause(400);
    checkFindChordPlace(main, L"[找]");
    screenshot(L"hotkey-panel");
    if (startBox) clickOn(startBox);
    pause(200);
    // Ctrl down, F5 down, F5 up, Ctrl up: Ctrl has to be held for the whole of F5. The same four
    // events later start the comparison.
    INPUT chord[4] = {};
    for (INPUT& in : chord) in.type = INPUT_KEYBOARD;
    chord[0].ki.wVk = VK_CONTROL;
    chord[1].ki.wVk = VK_F5;
    chord[2].ki.wVk = VK_F5;
    chord[2].ki.dwFlags = KEYEVENTF_KEYUP;
    chord[3].ki.wVk = VK_CONTROL;
    chord[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, chord, sizeof(INPUT));
    check(startBox && waitUntil(2000, [&] { return textOf(startBox) == L"Ctrl+F5"; }),
          "a chord pressed in the start box shows as its name, nothing typed");
    if (HWND done = childWithText(main, L"完成设置")) clickOn(done);
    // 116 is the key code VK_F5. The button's caption is awaited first, and the file is read only
    // after that.
    check(waitUntil(2000, [&] { return childWithText(main, L"开 [Ctrl+F5]") != nullptr; }) &&
              iniValue(settings, L"rjk") == L"116" && iniValue(settings, L"rjk_") == L"1",
          "the new chord is saved and shown on the start button");
    // The clicks in the panel took the focus to the program; the chord has to work while the game
    // has it.
    SetForegroundWindow(gameWindow);
    pause(200);
    SendInput(4, chord, sizeof(INPUT));
    check(waitUntil(2000, [&] { return picture1() == gamePicture2; }),
          "the new chord starts comparison from the game");
    // F2 was not changed in the panel and still stops. The overlay must be gone before
    // checkFindMarks, which takes its first look at the screen as the unmarked state.
    key(VK_F2);
    pause(500);

    SetForegroundWindow(gameWindow);
    pause(200);
    // The last tool sends the new chord Ctrl+F5, as the start key is no longer F1.
    checkFindMarks({check, grab, key, clickAt, [&] { return readAll(gameLog); },
                    [&] { SendInput(4, chord, sizeof(INPUT)); }},
                   gameWindow, work + L"\\find-marks.bmp");

    const DWORD attributes = GetFileAttributesW(settings.c_str());
    // The error value has all its bits set, so without the first test a missing file would pass as
    // hidden.
    check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN),
          "config.ini is written and hidden");
    // Read while the program still runs, so the values must have been stored before it closes.
    check(iniValue(settings, L"kuan") == std::to_wstring(kPictureWidth) &&
              iniValue(settings, L"gao") == std::to_wstring(kPictureHeight) &&
              iniValue(settings, L"x1") == std::to_wstring(kPicture1Left) &&
              iniValue(settings, L"y1") == std::to_wstring(kPicture1Top) &&
              iniValue(settings, L"x2") == std::to_wstring(kPicture2Left) &&
              iniValue(settings, L"y2") == std::to_wstring(kPicture2Top),
          "config.ini holds the six parameters");

    // Posted and not sent, so this run does not wait inside the other program's closing; the wait
    // below has a limit.
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD exitCode = 1;
    // The exit code is read only once the process has ended, since a running one reports
    // STILL_ACTIVE.
    const bool ended = WaitForSingleObject(spotwise.info.hProcess, 5000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(spotwise.info.hProcess, &exitCode) && exitCode == 0;
    check(ended, "closing the main window ends the program with exit code 0");

    // lang=en: the same windows in English.
    WritePrivateProfileStringW(L"rirarevozur", L"lang", L"en", settings.c_str());
    // Started after the first run has ended and with the same settings file, so the chord saved
    // there shows up again as "Start [Ctrl+F5]".
    Process english;
    HWND mainEn = nullptr;
    const bool startedEn = english.start(program, L"", work) && waitUntil(10000, [&] {
                               for (HWND h : topLevels(english.info.dwProcessId, L"SpotwiseWindow"))
                                   if (textOf(h) == L"Spotwise") mainEn = h;
                               return mainEn != nullptr;
                           });
    if (startedEn) {
        pause(500);
        screenshot(L"main-en");
        if (HWND hotkeys = childWithText(mainEn, L"Hotkeys")) clickOn(hotkeys);
        waitUntil(2000, [&] { return childWithText(mainEn, L"Done") != nullptr; });
        pause(400);
        checkFindChordPlace(mainEn, L"Find");
        screenshot(L"hotkey-panel-en");
        if (HWND done = childWithText(mainEn, L"Done")) clickOn(done);
        // Closing the panel brings the usual buttons back; the checks below look for visible ones
        // only.
        waitUntil(2000, [&] { return childWithText(mainEn, L"Hotkeys") != nullptr; });
        HWND tipEn = nullptr;
        for (HWND h : topLevels(english.info.dwProcessId, TOOLTIPS_CLASSW, false)) tipEn = h;
        const auto toolsEn = tipEn ? toolsOf(english.info.hProcess, tipEn)
                                   : std::vector<std::pair<HWND, std::wstring>>{};
        check(childWithText(mainEn, L"Picture 1") && childWithText(mainEn, L"Hotkeys") &&
                  childWithText(mainEn, L"Start [Ctrl+F5]") && toolsEn.size() == 11 &&
                  toolsEn[0].second == L"Picture width: both pictures are equally wide",
              "lang=en: the main window, its buttons and tooltips in English");
        if (HWND pick = childWithText(mainEn, L"Picture 1")) clickOn(pick);
        HWND pickerEn = nullptr;
        waitUntil(5000, [&] {
            for (HWND h : topLevels(english.info.dwProcessId, L"SpotwiseWindow"))
                if (h != mainEn) pickerEn = h;
            return pickerEn != nullptr;
        });
        pause(600);
        drag(kPicture1Left, kPicture1Top, kPicture1Left + kPictureWidth,
             kPicture1Top + kPictureHeight);
        check(waitUntil(2000,
                        [&] {
                            return pickerEn && childWithText(pickerEn, L"OK") &&
                                   childWithText(pickerEn, L"Exit");
                        }),
              "lang=en: the picker's buttons in English");
        screenshot(L"picker-selection-en");
        key(VK_ESCAPE);
        waitUntil(3000, [&] { return IsWindowVisible(mainEn) != FALSE; });
        PostMessageW(mainEn, WM_CLOSE, 0, 0);
        WaitForSingleObject(english.info.hProcess, 5000);
    }
    // Stands outside the block, so a program that does not start counts as one failure while its
    // steps are skipped.
    check(startedEn, "lang=en: the program starts");
    if (gameWindow) PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    // Gives the game 3 s to close by itself; after that its destructor ends it.
    WaitForSingleObject(game.info.hProcess, 3000);

    std::printf("%d failed\n", gFailures);
    return gFailures == 0 ? 0 : 1;
}
