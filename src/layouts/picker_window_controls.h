// PickerWindow's controls: their layout names, and references for the core. The picker's 按钮1
// and the main window's control of the same name are different controls, so a name is only
// meaningful with its window.
#pragma once

#include "platform/platform.h"

namespace spotwise {

namespace picker_window {

inline constexpr char canvas[] = "画板1";
inline constexpr char arrowPanel[] = "外形框1";
inline constexpr char leftButton[] = "按钮3";
inline constexpr char upButton[] = "按钮5";
inline constexpr char downButton[] = "按钮6";
inline constexpr char rightButton[] = "按钮4";
inline constexpr char widerButton[] = "按钮8";
inline constexpr char lessTallButton[] = "按钮10";
inline constexpr char narrowerButton[] = "按钮9";
inline constexpr char tallerButton[] = "按钮7";
inline constexpr char confirmButton[] = "按钮1";
inline constexpr char exitButton[] = "按钮2";
inline constexpr char holderMenu[] = "菜单1";
inline constexpr char menuConfirm[] = "菜单_确定";
inline constexpr char menuSeparator[] = "菜单_分隔";
inline constexpr char menuExit[] = "菜单_退出";

}  // namespace picker_window

inline const ControlRef kPickerWindow = windowRef(WindowId::Picker);
inline const ControlRef kPickerCanvas{WindowId::Picker, picker_window::canvas};
inline const ControlRef kArrowPanel{WindowId::Picker, picker_window::arrowPanel};

}  // namespace spotwise
