// Which language the program speaks: config.ini's lang when it names one, else the user's.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace spotwise {

// `setting`: the stored lang value ("zh" or "en", any case; anything else is no choice).
// `userLocale`: the user's language as the platform names it ("zh_CN.UTF-8", "zh-TW", "en_US",
// "C", or empty). A Chinese locale gives the program's original Chinese texts; every other one,
// an unset one included, gives English.
Language chooseLanguage(std::string_view setting, std::string_view userLocale);

}  // namespace spotwise
