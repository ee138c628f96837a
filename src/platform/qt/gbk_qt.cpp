#include "platform/qt/gbk_qt.h"

#include "platform/posix/iconv_text_conversion.h"

namespace spotwise {

// Through the same iconv tables as the host's text conversion, which made the core's texts: Qt's
// own GBK codec would open ICU's converter and its data, over a megabyte of pages resident for
// the life of the program.
QString fromGbk(std::string_view gbk) {
    const std::string utf8 = IconvTextConversion().gbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return IconvTextConversion().utf8ToGbk(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace spotwise
