// The theme file: a small plain-text description of the colours and font of the three windows
// (format in README.md, "Theme file"). A file that breaks any rule counts as damaged as a whole,
// so a half-read theme is never applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace spotwise {

// Larger theme files count as damaged and are never read whole.
inline constexpr std::size_t kMaxThemeSize = 64 * 1024;

// The theme written on first start: the default look, with every key present so that the file
// documents itself.
std::string defaultThemeText();

// nullopt for a damaged file: no header, an unknown section or key, a bad value, or too large.
std::optional<Theme> parseTheme(std::string_view text);

}  // namespace spotwise
