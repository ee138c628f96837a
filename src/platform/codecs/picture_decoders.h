// The decoders behind the host codecs. Each turns one format into picture bytes (a 24-bit
// bottom-up BMP file image, see platform/picture_bytes.h), or nothing for input it refuses.
// Transparency is dropped: a pixel keeps its stored colour whatever its alpha.
#pragma once

#include <optional>

#include "platform/codecs/codec_limits.h"
#include "platform/platform.h"

namespace spotwise {

std::optional<Bytes> decodeBmp(const Bytes& bytes, const CodecLimits& limits);
// Icons and cursors: the largest entry, BMP or PNG.
std::optional<Bytes> decodeIconOrCursor(const Bytes& bytes, const CodecLimits& limits);
std::optional<Bytes> decodePng(const Bytes& bytes, const CodecLimits& limits);
std::optional<Bytes> decodeJpeg(const Bytes& bytes, const CodecLimits& limits);
std::optional<Bytes> decodeGif(const Bytes& bytes, const CodecLimits& limits);
std::optional<Bytes> decodeTiff(const Bytes& bytes, const CodecLimits& limits);

}  // namespace spotwise
