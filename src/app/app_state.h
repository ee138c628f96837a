// The one set of shared values and instances of the running program. It is built before the
// first window opens and released when the program ends; handlers share everything through it.
// Grouped by the part of the program that writes each value; every part may read them all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/hotkey_chord.h"
#include "app/pick_target.h"
#include "platform/platform.h"

namespace spotwise {

class BitmapImage;
class TooltipHelper;
struct MarksState;

struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The comparison parameters (the main window's boxes) and where they are stored.
    std::int32_t pictureWidth = 0;   // key kuan, box 编辑框_k
    std::int32_t pictureHeight = 0;  // key gao, box 编辑框_g
    ScreenRect picture1Rect;
    ScreenRect picture2Rect;
    std::filesystem::path settingsPath;

    // The program's module, as the tooltips name it.
    NativeHandle moduleHandle = 0;

    // The overlay.
    Bytes overlayPicture;  // the latest capture of picture 2

    // The picker.
    PickTarget pickTarget = PickTarget::None;
    ScreenRect pickerSelection;                // kept from one opening of the picker to the next
    std::unique_ptr<BitmapImage> pickerImage;  // the program's one image object
    Point pressPoint;
    bool dragging = false;
    bool magnifierShown = false;  // drawn by the last move of a drag
    Bytes dimmedSnapshot;
    // The picker's undimmed snapshot (the magnifier's pixels and the pictures Tab locates), its
    // top-left pixel's place on the screen, the located pictures and the one Tab selected last.
    Bytes pickerSnapshot;
    Point pickerOrigin;
    bool snapTargetsLocated = false;
    std::vector<ScreenRect> snapTargets;
    int snapIndex = -1;

    // The hotkeys.
    std::int32_t startHotkeyId = 0;
    std::int32_t stopHotkeyId = 0;
    HotkeyChord startChord;
    HotkeyChord stopChord;
    std::int32_t startKeyCode = 0;
    std::int32_t startModifiers = 0;
    std::int32_t stopKeyCode = 0;
    std::int32_t stopModifiers = 0;
    // The find chord beside them (rjz, rjz_; default F3).
    std::int32_t findHotkeyId = 0;
    HotkeyChord findChord;
    std::int32_t findKeyCode = 0;
    std::int32_t findModifiers = 0;
    // Global hotkey registration: ids come from one counter for the whole process, starting at
    // 33001 and never reused; presses are passed to the target of the most recent registration.
    std::int32_t nextHotkeyId = 33001;
    std::int32_t nextFindHotkeyId = 45001;  // the find chord's own counter
    ControlRef hotkeyTarget;
    bool chordRefusalShown = false;  // the status bar says a chord is taken

    // The tooltips.
    std::unique_ptr<TooltipHelper> tooltips;

    // The marks of the differences found, while they are shown.
    std::unique_ptr<MarksState> marks;
};

}  // namespace spotwise
