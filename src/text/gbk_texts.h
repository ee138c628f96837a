// The program's own texts are written in the sources as UTF-8 and used in the core as GBK. Each
// literal is converted once, at its first use, through the platform's text conversion, and kept
// for the rest of the run.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace spotwise {

class GbkTexts {
  public:
    explicit GbkTexts(const TextConversion& conversion) : conversion_(conversion) {}
    const std::string& operator()(std::string_view utf8) const {
        auto it = cache_.find(std::string(utf8));
        if (it == cache_.end())
            it = cache_.emplace(std::string(utf8), conversion_.utf8ToGbk(utf8)).first;
        return it->second;
    }

  private:
    const TextConversion& conversion_;
    mutable std::map<std::string, std::string, std::less<>> cache_;
};

}  // namespace spotwise
