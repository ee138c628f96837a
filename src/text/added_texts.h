// Texts of the behaviour added beside the program's original one, kept in this one table (UTF-8
// in the source, turned into GBK by GbkTexts like every other text) so that translations of them
// have one place to follow.
#pragma once

namespace spotwise::added_texts {

// Status message when config.ini could not be written; the old file is then still whole.
inline constexpr const char* kSettingsNotSaved = "失败：设置未能保存";

// A hotkey whose chord the system refused: the mark after the name in its box, and the status
// message "热键 <names> 已被占用" with the names joined by the separator.
inline constexpr const char* kChordTakenMark = "（已占用）";
inline constexpr const char* kChordsTakenBefore = "热键 ";
inline constexpr const char* kChordsTakenSeparator = "、";
inline constexpr const char* kChordsTakenAfter = " 已被占用";
// Status message when, after such a message, both hotkeys are registered again.
inline constexpr const char* kHotkeysWorkAgain = "热键已生效";

// The find chord: its label in the hotkey editing, and the status messages "找到 <N> 处不同",
// "<k> / <N>" in hint mode, and the one when no two pictures are on the screen.
inline constexpr const char* kFindChordLabel = "[找]";
inline constexpr const char* kDifferencesFoundBefore = "找到 ";
inline constexpr const char* kDifferencesFoundAfter = " 处不同";
inline constexpr const char* kHintSeparator = " / ";
inline constexpr const char* kNoPicturePair = "未找到两张图片";

}  // namespace spotwise::added_texts
