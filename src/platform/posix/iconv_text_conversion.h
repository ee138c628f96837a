// GBK <-> UTF-8 through iconv; whatever the target cannot hold, or the source does not encode,
// becomes '?', one per character.
#pragma once

#include "platform/platform.h"

namespace spotwise {

class IconvTextConversion : public TextConversion {
  public:
    std::string utf8ToGbk(std::string_view utf8) const override;
    std::string gbkToUtf8(std::string_view gbk) const override;
};

}  // namespace spotwise
