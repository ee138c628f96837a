// The host codecs on Linux: our own BMP and icon/cursor decoders, libpng, libjpeg-turbo, libtiff
// and giflib, all memory to memory.
#pragma once

#include "platform/codecs/codec_limits.h"
#include "platform/platform.h"

namespace spotwise {

class LinuxCodecs final : public Codecs {
  public:
    explicit LinuxCodecs(CodecLimits limits = {}) : limits_(limits) {}

    Bytes transcodePicture(const Bytes& bytes, int encoder) override;
    // Icons and cursors, and every format transcodePicture reads; always a 24-bit BMP file.
    std::optional<Bytes> decodeOlePicture(const Bytes& bytes) override;

  private:
    std::optional<Bytes> decode(const Bytes& bytes) const;

    CodecLimits limits_;
};

}  // namespace spotwise
