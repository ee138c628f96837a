#include "find_marks_steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "game_geometry.h"

namespace spotwise::wine_e2e {

namespace {

constexpr DWORD kMarkRed = 0xFF0000;
// The found box may be a few pixels larger than the game's block; the outline lies 1-3 px
// outside the found box, and the number's tag above or below it.
constexpr int kOutlineReach = 10;
constexpr int kTagReach = 16;

// The game's differences in picture pixels (see test_game.cpp).
struct Box {
    int x, y, width, height;
};
constexpr Box kDifferences[] = {{20, 20, 20, 15}, {120, 60, 30, 10}, {80, 110, 10, 30}};

// Both pictures and the game's margin around them.
constexpr int kAreaLeft = kGameLeft, kAreaTop = kGameTop;
constexpr int kAreaWidth = kGameWidth, kAreaHeight = kGameHeight;

struct Screen {
    std::vector<DWORD> pixels;
    DWORD at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * kAreaWidth + static_cast<std::size_t>(x)];
    }
};

std::vector<Box> differencesInArea() {
    std::vector<Box> boxes;
    for (const int left : {kPicture1Left, kPicture2Left})
        for (const Box& d : kDifferences)
            boxes.push_back(
                {left - kAreaLeft + d.x, kPicture1Top - kAreaTop + d.y, d.width, d.height});
    return boxes;
}

// Where a new red outline crosses the middle lines of every difference on both pictures, the
// differences' own pixels left as they were; nothing otherwise.
std::optional<std::vector<POINT>> outlineCrossings(const Screen& shown, const Screen& unmarked) {
    std::vector<POINT> crossings;
    for (const Box& d : differencesInArea()) {
        for (int y = d.y; y < d.y + d.height; ++y)
            for (int x = d.x; x < d.x + d.width; ++x)
                if (shown.at(x, y) != unmarked.at(x, y)) return std::nullopt;
        const int midX = d.x + d.width / 2, midY = d.y + d.height / 2;
        const std::pair<int, int> sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& [dx, dy] : sides) {
            const int startX = dx < 0 ? d.x - 1 : dx > 0 ? d.x + d.width : midX;
            const int startY = dy < 0 ? d.y - 1 : dy > 0 ? d.y + d.height : midY;
            bool hit = false;
            for (int step = 0; step < kOutlineReach && !hit; ++step) {
                const int x = startX + dx * step, y = startY + dy * step;
                hit = shown.at(x, y) == kMarkRed && unmarked.at(x, y) != kMarkRed;
                if (hit) crossings.push_back({x, y});
            }
            if (!hit) return std::nullopt;
        }
    }
    return crossings;
}

int strayPixels(const Screen& shown, const Screen& unmarked) {
    const std::vector<Box> differences = differencesInArea();
    int stray = 0;
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x) {
            if (shown.at(x, y) == unmarked.at(x, y)) continue;
            const bool nearMark =
                std::any_of(differences.begin(), differences.end(), [&](const Box& d) {
                    return x >= d.x - kOutlineReach && x < d.x + d.width + kOutlineReach &&
                           y >= d.y - kOutlineReach - kTagReach &&
                           y < d.y + d.height + kOutlineReach + kTagReach;
                });
            if (!nearMark) ++stray;
        }
    return stray;
}

// A 24-bit BMP file of the pixels, bottom-up.
void saveBmp(const std::wstring& file, const std::vector<DWORD>& pixels, int width, int height) {
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fileHeader.bfSize = fileHeader.bfOffBits + imageSize;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = imageSize;
    std::vector<BYTE> rows(imageSize, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)];
            BYTE* out = rows.data() + stride * static_cast<DWORD>(height - 1 - y) +
                        3 * static_cast<DWORD>(x);
            out[0] = static_cast<BYTE>(p);
            out[1] = static_cast<BYTE>(p >> 8);
            out[2] = static_cast<BYTE>(p >> 16);
        }
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, &fileHeader, sizeof fileHeader, &written, nullptr);
    WriteFile(h, &info, sizeof info, &written, nullptr);
    WriteFile(h, rows.data(), imageSize, &written, nullptr);
    CloseHandle(h);
}

long msSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

Screen area(const FindStepTools& tools) {
    return Screen{tools.grab(kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight)};
}

// F3, and the screen read until every outline shows (or 3 s have passed).
std::optional<std::vector<POINT>> pressUntilMarked(const FindStepTools& tools,
                                                   const Screen& unmarked, Screen& shown) {
    std::optional<std::vector<POINT>> crossings;
    const auto pressed = std::chrono::steady_clock::now();
    tools.key(VK_F3);
    while (!crossings && msSince(pressed) < 3000) {
        shown = area(tools);
        crossings = outlineCrossings(shown, unmarked);
        if (!crossings) Sleep(2);
    }
    if (crossings) std::printf("# F3 to marks shown: %ld ms\n", msSince(pressed));
    return crossings;
}

bool becomes(const FindStepTools& tools, const Screen& wanted) {
    for (int waited = 0; waited < 2000; waited += 25, Sleep(25))
        if (area(tools).pixels == wanted.pixels) return true;
    return false;
}

// The program's overlay: its window that lies exactly over picture 1.
HWND overlayWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND hwnd, LPARAM result) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            RECT r{};
            GetWindowRect(hwnd, &r);
            if (std::wstring(name) == L"SpotwiseWindow" && r.left == kPicture1Left &&
                r.top == kPicture1Top && r.right - r.left == kPictureWidth &&
                r.bottom - r.top == kPictureHeight) {
                *reinterpret_cast<HWND*>(result) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The blink under the marks: the outlines stay while the overlay shows picture 2 over picture 1;
// the stop chord ends the blink and takes the marks away.
void blinkUnderMarks(const FindStepTools& tools, const Screen& unmarked) {
    // Keys sent with SendInput never reach the X server, and Wine takes the key state from the X
    // server again whenever one of its windows comes up under the pointer: the marks or the
    // overlay appearing there released the Ctrl of a start chord being sent, and the chord came
    // as a plain F5. A player's own keys are held in the X server too and are not released. So
    // the pointer rests on the game's margin, where no window of the program ever appears.
    SetCursorPos(kGameLeft + kMargin / 2, kGameTop + kMargin / 2);
    Screen shown;
    if (!pressUntilMarked(tools, unmarked, shown)) return;
    std::vector<std::size_t> red;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        if (shown.pixels[i] == kMarkRed && unmarked.pixels[i] != kMarkRed) red.push_back(i);
    // Picture 1's first difference, and picture 2's that the overlay shows over it.
    const std::vector<Box> differences = differencesInArea();
    const Box& own = differences.front();
    const Box& other = differences[std::size(kDifferences)];
    auto overlaid = [&](const Screen& now) {
        for (int y = 0; y < own.height; ++y)
            for (int x = 0; x < own.width; ++x)
                if (now.at(own.x + x, own.y + y) != unmarked.at(other.x + x, other.y + y))
                    return false;
        return true;
    };
    tools.startComparison();
    bool marked = true, blinked = false;
    for (int waited = 0; waited < 1500 && marked; waited += 20, Sleep(20)) {
        const Screen now = area(tools);
        blinked = blinked || overlaid(now);
        marked = std::all_of(red.begin(), red.end(),
                             [&](std::size_t i) { return now.pixels[i] == kMarkRed; });
    }
    if (!blinked) std::printf("# the overlay never showed\n");
    tools.check(blinked && marked, "the marks stay above the blinking overlay");
    const HWND overlay = overlayWindow();
    tools.check(overlay && (GetWindowLongW(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
                "the overlay under the marks is topmost");
    tools.key(VK_F2);
    tools.check(becomes(tools, unmarked), "the stop chord ends the blink and takes the marks away");
}

}  // namespace

void checkFindMarks(const FindStepTools& tools, HWND gameWindow, const std::wstring& screenshot) {
    const Screen unmarked = area(tools);
    Screen shown;
    const std::optional<std::vector<POINT>> crossings = pressUntilMarked(tools, unmarked, shown);
    saveBmp(screenshot, shown.pixels, kAreaWidth, kAreaHeight);
    tools.check(crossings.has_value(), "F3 outlines every difference in red on both pictures");
    if (!crossings) return;
    const int stray = strayPixels(shown, unmarked);
    if (stray) std::printf("# %d pixels changed away from the differences\n", stray);
    tools.check(stray == 0, "the marks draw nothing away from the differences");
    tools.check(GetForegroundWindow() == gameWindow, "the game keeps the focus with the marks");

    // On a mark's own outline: the marks window lets the click through to the game.
    const POINT on = crossings->front();
    const int x = kAreaLeft + on.x, y = kAreaTop + on.y;
    const std::string pressLine = "press " + std::to_string(x) + " " + std::to_string(y);
    tools.clickAt(x, y);
    bool received = false;
    for (int waited = 0; waited < 2000 && !received; waited += 25, Sleep(25))
        received = tools.gameLog().find(pressLine) != std::string::npos;
    tools.check(received, "a click on a mark reaches the game at that point");

    tools.key(VK_F3);
    tools.check(becomes(tools, unmarked), "F3 again takes every mark away");
    blinkUnderMarks(tools, unmarked);
}

}  // namespace spotwise::wine_e2e
