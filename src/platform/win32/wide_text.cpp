#include "platform/win32/wide_text.h"

#include <windows.h>

namespace spotwise::win32 {
namespace {

std::wstring toWide(unsigned codePage, DWORD flags, std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                        n);
    return wide;
}

std::string fromWide(unsigned codePage, std::wstring_view wide) {
    if (wide.empty()) return {};
    // UTF-8 takes no default character; for GBK '?' stands for what it cannot hold.
    const char* defaultChar = codePage == CP_UTF8 ? nullptr : "?";
    const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, defaultChar, nullptr);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        defaultChar, nullptr);
    return text;
}

bool isGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

}  // namespace

std::wstring gbkToWide(std::string_view gbk) {
    std::wstring whole = toWide(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk);
    if (!whole.empty() || gbk.empty()) return whole;
    // Some sequence is invalid: convert character by character so that each bad one becomes '?'
    // rather than whatever default character the code page table carries.
    std::wstring wide;
    for (std::size_t i = 0; i < gbk.size();) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        const std::size_t len = (isGbkLead(c) && i + 1 < gbk.size()) ? 2 : 1;
        std::wstring one = toWide(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.substr(i, len));
        if (one.empty() && len == 2) {
            i += 1;
            wide += L'?';
            continue;
        }
        wide += one.empty() ? std::wstring(L"?") : one;
        i += len;
    }
    return wide;
}

std::string wideToGbk(std::wstring_view wide) {
    // Code page 936 holds nothing outside the basic plane: one '?' per such character, not one
    // per surrogate.
    std::wstring folded;
    folded.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() &&
                          wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
        folded += pair ? L'?' : c;
        if (pair) ++i;
    }
    return fromWide(kGbkCodePage, folded);
}

std::wstring utf8ToWide(std::string_view utf8) {
    return toWide(CP_UTF8, 0, utf8);
}

std::string wideToUtf8(std::wstring_view wide) {
    return fromWide(CP_UTF8, wide);
}

}  // namespace spotwise::win32
