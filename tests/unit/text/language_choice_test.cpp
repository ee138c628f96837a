/*
 * Checks how the interface language is picked from a stored setting and a locale name: a
 * recognised setting wins, and otherwise the locale decides.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "text/language_choice.h"

namespace spotwise {
namespace {

TEST(LanguageChoice, StoredChoiceWinsElseTheLocaleDecides) {
    struct Case {
        std::string_view setting;
        std::string_view locale;
        Language expected;
    };
    constexpr Language zh = Language::Chinese;
    constexpr Language en = Language::English;
    // The setting is trimmed and matched whole without regard to case, so " en\r" counts but
    // "zh_CN" does not and falls through to the locale. The locale needs only to begin with zh in
    // either case; a lone "z" or an empty name gives English.
    const Case cases[] = {
        {"", "zh_CN.UTF-8", zh},
        {"", "zh_TW.Big5", zh},
        {"", "zh-CN", zh},
        {"", "zh", zh},
        {"", "ZH_cn", zh},
        {"", "en_US.UTF-8", en},
        {"", "de_DE", en},
        {"", "C", en},
        {"", "C.UTF-8", en},
        {"", "POSIX", en},
        {"", "", en},
        {"", "z", en},
        {"en", "zh_CN.UTF-8", en},
        {"EN", "zh_CN", en},
        {" en\r", "zh_CN", en},
        {"zh", "en_US", zh},
        {"zh", "", zh},
        {"Zh", "C", zh},
        {"fr", "zh_CN", zh},
        {"fr", "en_US", en},
        {"zh_CN", "en_US", en},
        {"\xD6\xD0", "en_US", en},  // GBK 中 is no choice
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLanguage(c.setting, c.locale), c.expected)
            << "'" << c.setting << "' '" << c.locale << "'";
}

}  // namespace
}  // namespace spotwise
