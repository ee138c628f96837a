// Layout names of PickerWindow's controls and of the main-window controls the picker touches.
// The picker's 按钮1 / 按钮3 and the main window's controls of the same names are different
// controls, so every name here carries its window.
#pragma once

#include "platform/platform.h"

namespace spotwise::picker {

inline ControlRef pickerWindow() {
    return windowRef(WindowId::Picker);
}
inline ControlRef canvas() {
    return {WindowId::Picker, "画板1"};
}
inline ControlRef arrowPanel() {
    return {WindowId::Picker, "外形框1"};
}

inline constexpr const char* kHolderMenu = "菜单1";
inline constexpr const char* kMenuConfirm = "菜单_确定";
inline constexpr const char* kMenuExit = "菜单_退出";
inline constexpr const char* kConfirmButton = "按钮1";
inline constexpr const char* kExitButton = "按钮2";

inline ControlRef mainWindow() {
    return windowRef(WindowId::Main);
}
inline ControlRef mainControl(const char* name) {
    return {WindowId::Main, name};
}

}  // namespace spotwise::picker
