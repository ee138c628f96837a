// GBK byte strings (the core's texts) to and from Qt strings, at the backend's boundary. What
// GBK cannot hold, or what is not GBK, becomes '?', one per character, as in the host's text
// conversion.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace spotwise {

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);

}  // namespace spotwise
