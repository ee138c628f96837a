/*
 * Picks Chinese or English in two steps: a stored setting counts only if it equals a known word
 * after trimming, and otherwise the first two letters of the locale decide.
 */
#include "text/language_choice.h"

namespace spotwise {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The prefix is compared as it stands, so it must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && startsWithIgnoringCase(text, word);
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Language chooseLanguage(std::string_view setting, std::string_view userLocale) {
    setting = trimmed(setting);
    if (equalsIgnoringCase(setting, "zh")) return Language::Chinese;
    if (equalsIgnoringCase(setting, "en")) return Language::English;
    // A setting such as "zh-TW" or "fr" gets here as no choice; " EN\n" does not, because it was
    // trimmed and matched as "en".
    if (startsWithIgnoringCase(userLocale, "zh")) return Language::Chinese;
    return Language::English;
}

}  // namespace spotwise
