/*
 * Turns theme text into a Theme and supplies a default text in the same format. parseTheme goes
 * line by line: the header must come first, a section line picks the window that the following
 * keys write to, and applyKey stores each value. A failure in one of the small parsers travels up
 * as nullopt or false and ends the parse, dropping the partly filled Theme.
 */
#include "skin/theme_file.h"

#include <charconv>
#include <cstdint>

namespace spotwise {

namespace {

constexpr std::string_view kHeader = "spotwise-theme 1";
constexpr int kMaxFontPixelSize = 200;

// Carriage return counts as blank, so lines ending in CRLF parse like those ending in LF. A view
// of blanks only comes back empty.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<std::uint32_t> parseColour(std::string_view value) {
    // The length is checked first because from_chars accepts fewer digits: "#FFF" is refused here,
    // while "#E1E1E1" gives 0xE1E1E1.
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    std::uint32_t colour = 0;
    const char* first = value.data() + 1;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, colour, 16);
    // from_chars stops without an error at the first character that is no hex digit, so "#12G456"
    // is refused only because end falls short of last.
    if (error != std::errc{} || end != last) return std::nullopt;
    return colour;
}

std::optional<int> parseFontSize(std::string_view value) {
    int size = 0;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, size);
    if (value.empty() || error != std::errc{} || end != last) return std::nullopt;
    // from_chars reads a minus sign, so "-1" gets this far and is refused here; 0 and 200 both
    // pass.
    if (size < 0 || size > kMaxFontPixelSize) return std::nullopt;
    return size;
}

bool setColour(std::optional<std::uint32_t>& slot, std::string_view value) {
    const auto colour = parseColour(value);
    if (!colour) return false;
    slot = colour;
    return true;
}

// Returns false for an unknown key or a bad value. A repeated key overwrites the earlier value,
// and an empty font family is accepted.
bool applyKey(WindowTheme& window, std::string_view key, std::string_view value) {
    if (key == "background") return setColour(window.background, value);
    if (key == "text") return setColour(window.text, value);
    if (key == "button-face") return setColour(window.buttonFace, value);
    if (key == "button-text") return setColour(window.buttonText, value);
    if (key == "edit-background") return setColour(window.editBackground, value);
    if (key == "edit-text") return setColour(window.editText, value);
    if (key == "font-family") {
        window.fontFamily = std::string(value);
        return true;
    }
    if (key == "font-size") {
        const auto size = parseFontSize(value);
        if (!size) return false;
        window.fontPixelSize = *size;
        return true;
    }
    return false;
}

WindowTheme* sectionOf(Theme& theme, std::string_view name) {
    if (name == "main") return &theme.main;
    if (name == "overlay") return &theme.overlay;
    if (name == "picker") return &theme.picker;
    return nullptr;
}

}  // namespace

// This text must itself pass parseTheme, because installSkin reads it back from the file. Comment
// lines may precede the header, as they are skipped before the header check.
std::string defaultThemeText() {
    return "# Spotwise theme: colours of the three windows as #RRGGBB, font family and size in\n"
           "# pixels (empty family or size 0: the system's default). Delete this file to get\n"
           "# the default look back at the next start.\n"
           "spotwise-theme 1\n"
           "\n"
           "[main]\n"
           "background = #F0F0F0\n"
           "text = #000000\n"
           "button-face = #E1E1E1\n"
           "button-text = #000000\n"
           "edit-background = #FFFFFF\n"
           "edit-text = #000000\n"
           "font-family =\n"
           "font-size = 0\n"
           "\n"
           "[overlay]\n"
           "background = #F0F0F0\n"
           "\n"
           "[picker]\n"
           "background = #000000\n"
           "button-face = #E1E1E1\n"
           "button-text = #000000\n";
}

std::optional<Theme> parseTheme(std::string_view text) {
    if (text.size() > kMaxThemeSize) return std::nullopt;
    Theme theme;
    bool headerSeen = false;
    WindowTheme* section = nullptr;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = trim(text.substr(0, newline));
        // A last line without a newline gives npos: substr has then taken the rest, and removing
        // all of the text ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;

        if (!headerSeen) {
            if (line != kHeader) return std::nullopt;
            headerSeen = true;
        } else if (line.front() == '[') {
            if (line.back() != ']') return std::nullopt;
            // A lone "[" has already failed the check for "]", so the line has at least two
            // characters and size() - 2 cannot wrap.
            section = sectionOf(theme, trim(line.substr(1, line.size() - 2)));
            if (!section) return std::nullopt;
        } else {
            const std::size_t equals = line.find('=');
            if (!section || equals == std::string_view::npos) return std::nullopt;
            // The split is at the first equals sign, so a value may contain further ones.
            if (!applyKey(*section, trim(line.substr(0, equals)), trim(line.substr(equals + 1))))
                return std::nullopt;
        }
    }
    // Reached without a header when the text is empty or holds only blank and comment lines.
    if (!headerSeen) return std::nullopt;
    return theme;
}

}  // namespace spotwise
