#include "text/text_to_int.h"

#include <limits>

namespace spotwise {
namespace {

std::string foldFullWidth(std::string_view gbk) {
    std::string folded;
    folded.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x81 || i + 1 == gbk.size()) {
            folded.push_back(gbk[i]);
            continue;
        }
        // A two-byte character: fold the forms that stand for ASCII, keep the rest whole so a
        // trail byte is never mistaken for a digit.
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
            folded.push_back(static_cast<char>(trail - 0x80));
        else if (lead == 0xA1 && trail == 0xA1)
            folded.push_back(' ');
        else if (lead == 0xA1 && trail == 0xAB)
            folded.push_back('~');
        else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
            folded.push_back('*');
        else
            folded.append(gbk.substr(i, 2));
        ++i;
    }
    return folded;
}

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::int32_t textToInt(std::string_view gbk) {
    const std::string text = foldFullWidth(gbk);
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Accumulate the magnitude in 64 bits and stop growing once past the 32-bit range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(magnitude >= kLimit ? kLimit - 1 : magnitude);
}

std::string intToText(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace spotwise
