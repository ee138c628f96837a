#include "platform/qt/gbk_qt.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

// The arrows of the chord names and the circled digits of the captions are two-byte GBK forms.
TEST(GbkQt, ConvertsProgramTextsBothWays) {
    const std::string gbk = "\xCD\xBC\xC6\xAC\xA2\xD9\xA1\xFB";  // 图片①←
    EXPECT_EQ(fromGbk(gbk), QString::fromUtf8("图片①←"));
    EXPECT_EQ(toGbk(QString::fromUtf8("图片①←")), gbk);
    EXPECT_EQ(toGbk(QString::fromUtf8("开 [Ctrl+Shift+A]")), "\xBF\xAA [Ctrl+Shift+A]");
    EXPECT_EQ(fromGbk(""), QString());
}

// The same tables as the host's text conversion: a character outside GBK, or bytes that are not
// GBK, become one '?' each, and the text around them stays.
TEST(GbkQt, MarksWhatGbkCannotHold) {
    EXPECT_EQ(toGbk(QString::fromUtf8("1\xF0\x9F\x98\x80\xE5\x9B\xBE")), "1?\xCD\xBC");  // 1😀图
    EXPECT_EQ(fromGbk("\xCD\xBC\xFF\x31"), QString::fromUtf8("图?1"));
}

}  // namespace
}  // namespace spotwise
