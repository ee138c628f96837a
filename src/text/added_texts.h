// Texts of the behaviour added beside the program's original one, kept in this one table (UTF-8
// in the source, turned into GBK by GbkTexts like every other text) so that translations of them
// have one place to follow.
#pragma once

namespace spotwise::added_texts {

// Status message when config.ini could not be written; the old file is then still whole.
inline constexpr const char* kSettingsNotSaved = "失败：设置未能保存";

}  // namespace spotwise::added_texts
