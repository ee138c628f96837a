// MainWindow's controls: their layout names, and references to the ones the core addresses.
// Layouts, handlers, tooltips and tests all spell a control through these names.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace spotwise {

namespace main_window {

// WindowLayout::find compares these strings exactly, so the number in a name is part of its
// identity and not a position in the window.
inline constexpr char widthLabel[] = "标签6";
inline constexpr char widthBox[] = "编辑框_k";
inline constexpr char heightLabel[] = "标签7";
inline constexpr char heightBox[] = "编辑框_g";
// Also the target of the global hotkeys' presses.
inline constexpr char picture1Label[] = "标签4";
// Spelled with a capital X, unlike the lower-case x2 and y1 names. The lookup is case-sensitive,
// so the difference has to be kept.
inline constexpr char x1Box[] = "编辑框_X1";
inline constexpr char y1Label[] = "标签8";
inline constexpr char y1Box[] = "编辑框_y1";
inline constexpr char picture2Label[] = "标签5";
inline constexpr char x2Box[] = "编辑框_x2";
inline constexpr char y2Label[] = "标签9";
inline constexpr char y2Box[] = "编辑框_y2";
inline constexpr char pickPicture1Button[] = "按钮1";
inline constexpr char pickPicture2Button[] = "按钮3";
inline constexpr char guideLink[] = "超级链接框2";
// Also the parent name of the start button, the stop button and the edit-hotkeys label, whose
// positions count from the panel's corner.
inline constexpr char buttonPanel[] = "外形框2";
inline constexpr char startButton[] = "按钮4";
inline constexpr char stopButton[] = "按钮5";
inline constexpr char editHotkeysLabel[] = "标签10";
// Built hidden. It is the parent of the start and stop chord controls and of the finish label, but
// not of the find chord's label and box.
inline constexpr char hotkeyPanel[] = "外形框1";
inline constexpr char startChordLabel[] = "标签1";
inline constexpr char startChordBox[] = "编辑框1";
inline constexpr char stopChordLabel[] = "标签2";
inline constexpr char stopChordBox[] = "编辑框2";
inline constexpr char finishHotkeysLabel[] = "标签3";
inline constexpr char statusBar[] = "状态条1";
// The overlay's flicker timer has this same name, so only the window in a ControlRef tells the two
// apart.
inline constexpr char statusTimer[] = "时钟1";
// The find chord's label and box, shown beside the first row while the hotkey panel is, and the
// timer that watches the pictures under the marks.
inline constexpr char findChordLabel[] = "标签_找";
inline constexpr char findChordBox[] = "编辑框_找";
// Built with period 0, whereas the status timer gets 300 ms.
inline constexpr char marksTimer[] = "时钟_找";

}  // namespace main_window

// Pairs a name with WindowId::Main. Nothing here checks that the layout holds such a control, so
// pass the constants above instead of literals.
inline ControlRef mainControl(std::string_view name) {
    return ControlRef{WindowId::Main, std::string(name)};
}

// Being inline, each reference is one object shared by the sources that include this header, not a
// copy in each.
inline const ControlRef kMainWindow = windowRef(WindowId::Main);
inline const ControlRef kStatusBar = mainControl(main_window::statusBar);
inline const ControlRef kStatusTimer = mainControl(main_window::statusTimer);
inline const ControlRef kWidthBox = mainControl(main_window::widthBox);
inline const ControlRef kHeightBox = mainControl(main_window::heightBox);
inline const ControlRef kX1Box = mainControl(main_window::x1Box);
inline const ControlRef kY1Box = mainControl(main_window::y1Box);
inline const ControlRef kX2Box = mainControl(main_window::x2Box);
inline const ControlRef kY2Box = mainControl(main_window::y2Box);
inline const ControlRef kButtonPanel = mainControl(main_window::buttonPanel);
inline const ControlRef kHotkeyPanel = mainControl(main_window::hotkeyPanel);
inline const ControlRef kStartButton = mainControl(main_window::startButton);
inline const ControlRef kStopButton = mainControl(main_window::stopButton);
inline const ControlRef kStartChordBox = mainControl(main_window::startChordBox);
inline const ControlRef kStopChordBox = mainControl(main_window::stopChordBox);
// The find label and box sit directly in the window and are hidden one by one in the layout, so
// each needs its own reference to be shown along with the hotkey panel.
inline const ControlRef kFindChordLabel = mainControl(main_window::findChordLabel);
inline const ControlRef kFindChordBox = mainControl(main_window::findChordBox);
inline const ControlRef kMarksTimer = mainControl(main_window::marksTimer);
// The same control as picture1Label, named here by its role; removing that label from the layout
// would take away the hotkeys' target.
inline const ControlRef kHotkeyReceiver = mainControl(main_window::picture1Label);
inline const ControlRef kEditHotkeysLabel = mainControl(main_window::editHotkeysLabel);
inline const ControlRef kFinishHotkeysLabel = mainControl(main_window::finishHotkeysLabel);

}  // namespace spotwise
