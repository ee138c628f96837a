/*
 * Holds the program's texts as two constant tables, one per language, and hands out one of them by
 * reference. The two tables are filled field by field with designated initialisers, so the entries
 * have to stay in the order in which TextTable declares them. A text added to TextTable needs an
 * entry in both, because a member left out compiles and becomes a null pointer. Several entries
 * are only pieces that the caller joins with a chord or a number, so their inner and trailing
 * blanks are part of the text.
 */
#include "text/text_table.h"

namespace spotwise {

namespace {

// The program's original texts.
constexpr TextTable kChinese{
    .sizeLabel = "图片宽度及高度： 宽",
    .heightLabel = "高",
    .picture1Label = "图片①左上角坐标：X",
    .picture2Label = "图片②左上角坐标：X",
    .pickPicture1 = "设置图片①",
    .pickPicture2 = "设置图片②",
    .startButton = "开",
    .stopButton = "关",
    .editHotkeys = "设置热键",
    .startChordLabel = "热键[开]：",
    .stopChordLabel = "热键[关]：",
    .finishHotkeys = "完成设置",
    .findChordLabel = "[找]",
    .startButtonWithChord = "开 [",
    .stopButtonWithChord = "关 [",
    .scrollingText = "软件原理是：通过截取第二张图和第一张对比，让玩家轻易看出差异。          ",
    .authorPane = "作者：Qelvo",
    .userGuide = "user-guide.html",
    .widerButton = "宽→",
    .lessTallButton = "高↑",
    .narrowerButton = "宽←",
    .tallerButton = "高↓",
    .confirm = "确定",
    .exit = "退出",
    .running = "正在运行中...",
    .finished = "运行完毕...",
    .parametersWrong = "失败：未正确设置参数",
    .settingsNotSaved = "失败：设置未能保存",
    .chordTakenMark = "（已占用）",
    .chordsTakenBefore = "热键 ",
    .chordsTakenSeparator = "、",
    .chordsTakenAfter = " 已被占用",
    .hotkeysWorkAgain = "热键已生效",
    .differencesFoundBefore = "找到 ",
    .differencesFoundAfter = " 处不同",
    .hintSeparator = " / ",
    .noPicturePair = "未找到两张图片",
    .widthTip = "图片宽度：两张图的宽度是一样的",
    .heightTip = "图片高度：两张图的高度是一样的",
    .x1Tip = "图片①左上角横坐标：数值越小越靠左",
    .y1Tip = "图片①左上角纵坐标：数值越小越靠上",
    .x2Tip = "图片②左上角横坐标：数值越小越靠左",
    .y2Tip = "图片②左上角纵坐标：数值越小越靠上",
    .pickPicture1Tip = "设置图片①的坐标",
    .pickPicture2Tip = "设置图片②的坐标",
    .startTip = "开始对比图片差异",
    .stopTip = "关闭对比图片差异",
    .editHotkeysTip = "单击设置开始和关闭的快捷键[全局热键]",
};

// ASCII only, and short enough for the places the layout gives the Chinese texts. The picker's
// arrows are the same symbols in both languages.
constexpr TextTable kEnglish{
    .sizeLabel = "Picture size:  W",
    .heightLabel = "H",
    .picture1Label = "Picture 1 at:  X",
    .picture2Label = "Picture 2 at:  X",
    .pickPicture1 = "Picture 1",
    .pickPicture2 = "Picture 2",
    .startButton = "Start",
    .stopButton = "Stop",
    .editHotkeys = "Hotkeys",
    .startChordLabel = "Start key:",
    .stopChordLabel = "Stop key:",
    .finishHotkeys = "Done",
    .findChordLabel = "Find",
    .startButtonWithChord = "Start [",
    .stopButtonWithChord = "Stop [",
    .scrollingText =
        "How it works: picture 2 is captured and shown over picture 1 again and "
        "again, so every difference blinks.          ",
    .authorPane = "Author: Qelvo",
    .userGuide = "user-guide-en.html",
    .widerButton = "W→",
    .lessTallButton = "H↑",
    .narrowerButton = "W←",
    .tallerButton = "H↓",
    .confirm = "OK",
    .exit = "Exit",
    .running = "Running...",
    .finished = "Stopped...",
    .parametersWrong = "Failed: the parameters are not set correctly",
    .settingsNotSaved = "Failed: the settings could not be saved",
    .chordTakenMark = " (taken)",
    .chordsTakenBefore = "Hotkeys taken: ",
    .chordsTakenSeparator = ", ",
    .chordsTakenAfter = "",
    .hotkeysWorkAgain = "Hotkeys work again",
    .differencesFoundBefore = "Found ",
    .differencesFoundAfter = " differences",
    .hintSeparator = " / ",
    .noPicturePair = "No two pictures found",
    .widthTip = "Picture width: both pictures are equally wide",
    .heightTip = "Picture height: both pictures are equally tall",
    .x1Tip = "Picture 1, left edge: smaller is further left",
    .y1Tip = "Picture 1, top edge: smaller is further up",
    .x2Tip = "Picture 2, left edge: smaller is further left",
    .y2Tip = "Picture 2, top edge: smaller is further up",
    .pickPicture1Tip = "Set where picture 1 is",
    .pickPicture2Tip = "Set where picture 2 is",
    .startTip = "Start comparing the pictures",
    .stopTip = "Stop comparing the pictures",
    .editHotkeysTip = "Click to set the start and stop keys [global hotkeys]",
};

}  // namespace

// The tables have static storage, so the reference and the pointers in it stay valid for the rest
// of the run and nobody has to free them. Everything that is not English gets the Chinese table,
// which makes Chinese the fallback: a third Language value would show Chinese texts until it has a
// branch here as well as a table. With differencesFoundBefore and differencesFoundAfter, a count
// of 3 reads "Found 3 differences" in one table and "找到 3 处不同" in the other.
const TextTable& textTable(Language language) {
    return language == Language::English ? kEnglish : kChinese;
}

}  // namespace spotwise
