// The host's GBK conversion: what every text of the program passes through at the boundary.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_services.h"

namespace spotwise {
namespace {

TEST(HostTextConversion, ConvertsBothWaysAndMarksEachBadCharacterWithOneQuestionMark) {
    auto text = makeHostTextConversion();
    struct Case {
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"宽", "\xBF\xED"},
        {"①←↑", "\xA2\xD9\xA1\xFB\xA1\xFC"},
        {"１２", "\xA3\xB1\xA3\xB2"},
        {"　", "\xA1\xA1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(text->gbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
    EXPECT_EQ(text->utf8ToGbk("a\xFF"
                              "b"),
              "a?b");
    EXPECT_EQ(text->utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");  // no GBK form
    EXPECT_EQ(text->gbkToUtf8("a\xFF"), "a?");
    EXPECT_EQ(text->gbkToUtf8("\xBF"), "?");  // a lead byte cut off at the end
    const std::string longText(5000, 'x');
    EXPECT_EQ(text->gbkToUtf8(text->utf8ToGbk(longText + "宽")), longText + "宽");
}

}  // namespace
}  // namespace spotwise
