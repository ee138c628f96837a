#include <windows.h>

#include <objbase.h>

#include <memory>

#include "platform/host_services.h"
#include "platform/win32/gdiplus_transcode.h"
#include "platform/win32/ole_picture_decode.h"

namespace spotwise {
namespace {

// COM is needed by the OLE picture loader; each call initialises it for its own span when the
// thread has not done so already.
class ComScope {
  public:
    ComScope() : owned_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (owned_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool owned_;
};

class Win32Codecs final : public Codecs {
  public:
    Bytes transcodePicture(const Bytes& bytes, int encoder) override {
        return win32::gdiplusTranscode(bytes, encoder);
    }
    std::optional<Bytes> decodeOlePicture(const Bytes& bytes) override {
        ComScope com;
        return win32::olePictureDecode(bytes);
    }
};

}  // namespace

std::unique_ptr<Codecs> makeHostCodecs() {
    return std::make_unique<Win32Codecs>();
}

}  // namespace spotwise
