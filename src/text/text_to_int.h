// The one text-to-number rule for stored values and parameter boxes, and its inverse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spotwise {

// Reads a GBK text as a signed 32-bit number: full-width forms are folded first (0xA3 0xA1..0xFE
// to their ASCII characters, 0xA1A1 to a space, 0xA1AB to '~', 0xA1EE and 0xA1EF to '*'), then
// leading white space is skipped, an optional '+' or '-' read, and decimal digits read up to the
// first non-digit. No digits gives 0. A value past the 32-bit range saturates to INT32_MAX or
// INT32_MIN, so a long run of digits never wraps around into an unrelated number.
std::int32_t textToInt(std::string_view gbk);

// The decimal form: '-' for negative values, no leading zeros or blanks.
std::string intToText(std::int32_t value);

}  // namespace spotwise
