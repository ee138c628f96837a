#include <windows.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/windowing.h"

namespace spotwise::win32 {

// The user's display language, not the system's ANSI code page: a Chinese user interface on an
// English system speaks Chinese, and the other way round.
std::string Windowing::userLocale() const {
    const LANGID language = GetUserDefaultUILanguage();
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0)
        return wideToUtf8(name);
    // Without a name the primary language still tells Chinese apart.
    return PRIMARYLANGID(language) == LANG_CHINESE ? "zh" : "";
}

}  // namespace spotwise::win32
