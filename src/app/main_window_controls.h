// The main window's controls that the core addresses, by their layout names.
#pragma once

#include "platform/platform.h"

namespace spotwise {

inline ControlRef mainControl(const char* name) {
    return ControlRef{WindowId::Main, name};
}

inline const ControlRef kStatusBar = mainControl("状态条1");
inline const ControlRef kStatusTimer = mainControl("时钟1");
inline const ControlRef kWidthBox = mainControl("编辑框_k");
inline const ControlRef kHeightBox = mainControl("编辑框_g");
inline const ControlRef kX1Box = mainControl("编辑框_X1");
inline const ControlRef kY1Box = mainControl("编辑框_y1");
inline const ControlRef kX2Box = mainControl("编辑框_x2");
inline const ControlRef kY2Box = mainControl("编辑框_y2");
inline const ControlRef kButtonPanel = mainControl("外形框2");
inline const ControlRef kHotkeyPanel = mainControl("外形框1");
inline const ControlRef kStartButton = mainControl("按钮4");
inline const ControlRef kStopButton = mainControl("按钮5");
inline const ControlRef kStartChordBox = mainControl("编辑框1");
inline const ControlRef kStopChordBox = mainControl("编辑框2");
inline const ControlRef kHotkeyReceiver = mainControl("标签4");
inline const ControlRef kEditHotkeysLabel = mainControl("标签10");
inline const ControlRef kFinishHotkeysLabel = mainControl("标签3");

// The six parameter boxes with their settings keys, in the order the settings are loaded and
// saved.
struct ParameterBox {
    const char* key;
    ControlRef box;
};
inline const ParameterBox kParameterBoxes[] = {
    {"x1", kX1Box}, {"y1", kY1Box},      {"x2", kX2Box},
    {"y2", kY2Box}, {"gao", kHeightBox}, {"kuan", kWidthBox},
};

}  // namespace spotwise
