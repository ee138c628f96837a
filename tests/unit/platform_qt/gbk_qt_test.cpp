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

}  // namespace
}  // namespace spotwise
