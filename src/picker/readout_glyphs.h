// The magnifier's readout characters as small pixel patterns, so that the readout looks the same
// on every system and in the fake, whatever fonts are installed.
#pragma once

#include <array>
#include <cstdint>

namespace spotwise {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Rows top to bottom; bit 4 is the leftmost column.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The pattern of a digit, '-', 'x', ',' or ' '; nullptr for any other character.
const Glyph* readoutGlyph(char c);

}  // namespace spotwise
