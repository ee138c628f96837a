/*
 * Makes the tooltip window and attaches one tip per table row. A row names a control and a member
 * of TextTable, so one constant table serves both languages and the words are looked up at run
 * time.
 */
#include "tooltips/main_window_tooltips.h"

#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

namespace {

struct Tip {
    const char* control;
    const char* TextTable::*text;
};

// No tips on the hotkey boxes, on 完成设置 or on the status bar.
constexpr Tip kTips[] = {
    {main_window::widthBox, &TextTable::widthTip},
    {main_window::heightBox, &TextTable::heightTip},
    {main_window::x1Box, &TextTable::x1Tip},
    {main_window::y1Box, &TextTable::y1Tip},
    {main_window::x2Box, &TextTable::x2Tip},
    {main_window::y2Box, &TextTable::y2Tip},
    {main_window::pickPicture1Button, &TextTable::pickPicture1Tip},
    {main_window::pickPicture2Button, &TextTable::pickPicture2Tip},
    {main_window::startButton, &TextTable::startTip},
    {main_window::stopButton, &TextTable::stopTip},
    {main_window::editHotkeysLabel, &TextTable::editHotkeysTip},
};

}  // namespace

void setUpTooltips(App& app) {
    TooltipHelper& tips = *app.state.tooltips;
    // Has to come before the loop: without a window, addTool sends nothing and returns false. The
    // tooltip helper must already exist in the state.
    tips.create();
    for (const Tip& tip : kTips)
        tips.addTool(app.win().windowHandle(mainControl(tip.control)),
                     app.texts(app.words().*tip.text));
}

}  // namespace spotwise
