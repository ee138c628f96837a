#include "platform/qt/gbk_qt.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace spotwise {

QString fromGbk(std::string_view gbk) {
    QStringDecoder decoder("GBK");
    return decoder(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::string toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace spotwise
