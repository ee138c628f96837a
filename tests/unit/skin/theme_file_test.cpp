/*
 * Checks the theme parser against its own default text, against a file with loose formatting, and
 * against damaged input. A valid text has a header with version 1, then sections for windows, each
 * with key = value lines. The result is all or nothing: one bad line means no theme at all.
 */
#include "skin/theme_file.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

TEST(ThemeFile, TheWrittenDefaultReadsBack) {
    // Ties the writer of the default text to the parser, so a key added to one and not the other
    // shows up here.
    const auto theme = parseTheme(defaultThemeText());
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->main.background, 0xF0F0F0u);
    EXPECT_EQ(theme->main.editBackground, 0xFFFFFFu);
    EXPECT_EQ(theme->main.fontFamily, "");
    EXPECT_EQ(theme->main.fontPixelSize, 0);
    EXPECT_EQ(theme->overlay.background, 0xF0F0F0u);
    // The default gives the overlay no text colour, and the field stays unset instead of taking
    // some fallback.
    EXPECT_FALSE(theme->overlay.text);
    EXPECT_EQ(theme->picker.background, 0x000000u);
}

TEST(ThemeFile, ReadsEveryKeyWithBlanksCommentsAndCrlf) {
    // Blanks around names, brackets and values are dropped, hex digits may be of either case, and
    // the last line needs no line break. Colours keep their written order: #12aBcD becomes
    // 0x12ABCD.
    const auto theme = parseTheme(
        "; a comment\r\n"
        "  spotwise-theme 1  \r\n"
        "[ main ]\r\n"
        "text=#12aBcD\r\n"
        "button-face = #010203\r\n"
        "button-text = #040506\r\n"
        "edit-text = #070809\r\n"
        "font-family = 宋体\r\n"
        "font-size = 12\r\n"
        "[picker]\r\n"
        "edit-background = #FFFFFF");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->main.text, 0x12ABCDu);
    EXPECT_EQ(theme->main.buttonFace, 0x010203u);
    EXPECT_EQ(theme->main.buttonText, 0x040506u);
    EXPECT_EQ(theme->main.editText, 0x070809u);
    EXPECT_EQ(theme->main.fontFamily, "宋体");
    EXPECT_EQ(theme->main.fontPixelSize, 12);
    EXPECT_FALSE(theme->main.background);
    EXPECT_EQ(theme->picker.editBackground, 0xFFFFFFu);
}

TEST(ThemeFile, ADamagedFileIsRejectedAsAWhole) {
    // Most entries have a good header and a single fault. A colour needs # and exactly six hex
    // digits, so seven fail; 99999999999 does not fit a 32-bit integer and is refused, not
    // wrapped.
    const char* damaged[] = {
        "",
        "[main]\nbackground = #000000\n",            // no header
        "spotwise-theme 2\n",                        // unknown version
        "spotwise-theme 1\nbackground = #000000\n",  // key outside a section
        "spotwise-theme 1\n[status]\n",              // unknown window
        "spotwise-theme 1\n[main\n",
        "spotwise-theme 1\n[main]\nborder = #000000\n",
        "spotwise-theme 1\n[main]\nbackground\n",
        "spotwise-theme 1\n[main]\nbackground = 000000\n",
        "spotwise-theme 1\n[main]\nbackground = #00000G\n",
        "spotwise-theme 1\n[main]\nbackground = #0000000\n",
        "spotwise-theme 1\n[main]\nfont-size = -1\n",
        "spotwise-theme 1\n[main]\nfont-size = 12px\n",
        "spotwise-theme 1\n[main]\nfont-size = 99999999999\n",
        "\x89PNG\r\n\x1a\n",
    };
    for (const char* text : damaged) EXPECT_FALSE(parseTheme(text)) << text;
    // An overlong line is refused even behind a good header; # does not start a comment, as ;
    // does.
    EXPECT_FALSE(parseTheme(std::string("spotwise-theme 1\n") + std::string(70000, '#')));
}

}  // namespace
}  // namespace spotwise
