/*
 * Runs two tables of cases over the conversions between text and 32-bit integers. The first feeds
 * GBK byte strings to textToInt; the second writes numbers with intToText and also reads the
 * expected text back through textToInt. The tests share only the two limits below, and a row that
 * fails does not stop the rows after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/text_to_int.h"

namespace spotwise {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Blanks may lead, then one sign, then digits up to the first other character. Without a digit
// directly after the sign the value is 0, and a number out of range stops at the nearer limit:
// 2147483648 gives 2147483647.
TEST(TextToInt, ReadsSignBlanksDigitsAndFullWidthForms) {
    struct Case {
        // Raw GBK bytes. A literal is split where a digit follows an escape, because a hex escape
        // takes in every hex digit after it.
        std::string gbk;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {" 12px", 12},
        {"-5", -5},
        {"+7", 7},
        {"\t\r\n 42", 42},
        {"0012", 12},
        {"-", 0},
        {"- 5", 0},
        {"12 34", 12},
        {"\xA3\xB1\xA3\xB2\xA3\xB3", 123},  // full-width 1 2 3
        {"\xA3\xB0\xA3\xB1\xA3\xB2", 12},   // full-width 0 1 2
        {"\xA3\xAD\xA3\xB5", -5},           // full-width minus, 5
        {"\xA1\xA1\xA1\xA1"
         "9",
         9},                              // ideographic spaces
        {"\xA1\xA1\xA3\xAB\xA3\xB8", 8},  // ideographic space, full-width plus, 8
        {"1\xA3\xB2"
         "3",
         123},  // mixed widths
        {"\xA1\xAB"
         "5",
         0},  // 0xA1AB folds to '~', not a sign
        {"\xB2\xE2"
         "5",
         0},              // another Chinese character stops the reading
        {"\xA3\x35", 0},  // trail byte '5' belongs to its lead byte
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", kMax},
        {"-2147483649", kMin},
        {"99999999999999999999999", kMax},
        {"-99999999999999999999999", kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(textToInt(c.gbk), c.value) << '"' << c.gbk << '"';
}

TEST(IntToText, WritesPlainDecimalAndReadsBack) {
    struct Case {
        std::int32_t value;
        std::string text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-5, "-5"},
                 {2000, "2000"},
                 {kMax, "2147483647"},
                 {kMin, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(intToText(c.value), c.text);
        EXPECT_EQ(textToInt(c.text), c.value);
    }
}

}  // namespace
}  // namespace spotwise
