#include <memory>

#include "platform/host_services.h"
#include "platform/win32/wide_text.h"

namespace spotwise {
namespace {

// UTF-8 to UTF-16 turns invalid sequences into U+FFFD, which GBK cannot hold, so they come out
// as '?'; the other way round gbkToWide marks bad sequences itself.
class Win32TextConversion final : public TextConversion {
  public:
    std::string utf8ToGbk(std::string_view utf8) const override {
        return win32::wideToGbk(win32::utf8ToWide(utf8));
    }
    std::string gbkToUtf8(std::string_view gbk) const override {
        return win32::wideToUtf8(win32::gbkToWide(gbk));
    }
};

}  // namespace

std::unique_ptr<TextConversion> makeHostTextConversion() {
    return std::make_unique<Win32TextConversion>();
}

}  // namespace spotwise
