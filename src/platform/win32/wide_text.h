// Conversions at the Win32 boundary: the core's GBK texts and the layouts' UTF-8 texts to and
// from the UTF-16 of the W APIs. GBK is always code page 936, never the ANSI code page, so the
// program shows its texts the same way on every Windows locale.
#pragma once

#include <string>
#include <string_view>

namespace spotwise::win32 {

constexpr unsigned kGbkCodePage = 936;

std::wstring gbkToWide(std::string_view gbk);
// Characters GBK cannot hold become '?'.
std::string wideToGbk(std::wstring_view wide);
std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);

}  // namespace spotwise::win32
