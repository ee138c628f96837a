// Colours and fonts of the layouts and of the skin step's theme, as GDI objects.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace spotwise::win32 {

// Layout and theme colours are 0x00RRGGBB; GDI's are 0x00BBGGRR.
constexpr COLORREF colorRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The font the controls use when neither the layout nor the theme names one: 宋体 9 pt where it
// is installed, else the system's message font.
HFONT createDefaultFont();
// A font of the given family (UTF-8) and pixel height; an empty family or a size of 0 keeps that
// part of `base`. A named family is asked for in the GB2312 character set, so that Chinese
// families are matched as such.
HFONT createFont(HFONT base, const std::string& familyUtf8, int pixelSize, bool underline);

}  // namespace spotwise::win32
