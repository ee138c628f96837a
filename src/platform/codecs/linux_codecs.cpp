#include "platform/codecs/linux_codecs.h"

#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/codecs/picture_format.h"
#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// Whether a BMP file is already in the picture-bytes form the encoders read (24 bits, no
// compression, a 40-byte info header, pixels at byte 54, bottom-up rows all present) and within
// the limits: decoding it would only copy its rows into a new file of the same layout, so the
// encoders can read it in place. The encoders read the rows' pixels and not their padding.
bool encodableInPlace(const Bytes& b, const CodecLimits& limits) {
    if (b.size() < kPictureHeaderSize || b[0] != 'B' || b[1] != 'M') return false;
    if (le32(b, 10) != kPictureHeaderSize || le32(b, 14) != 40 || le16(b, 28) != 24 ||
        le32(b, 30) != 0)
        return false;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    if (!withinLimits(limits, width, height)) return false;
    return (b.size() - kPictureHeaderSize) / pictureRowStride(width) >=
           static_cast<std::size_t>(height);
}

// Picture bytes in one of the formats 2 (JPEG), 3 (GIF), 4 (TIFF) and 5 (PNG).
Bytes encodePicture(const Bytes& picture, int encoder) {
    switch (encoder) {
        case 2:
            return encodeJpeg(picture);
        case 3:
            return encodeGif(picture);
        case 4:
            return encodeTiff(picture);
        default:
            return encodePng(picture);
    }
}

}  // namespace

std::optional<Bytes> LinuxCodecs::decode(const Bytes& bytes) const {
    switch (sniffPictureFormat(bytes)) {
        case PictureFormat::Bmp:
            return decodeBmp(bytes, limits_);
        case PictureFormat::Png:
            return decodePng(bytes, limits_);
        case PictureFormat::Jpeg:
            return decodeJpeg(bytes, limits_);
        case PictureFormat::Gif:
            return decodeGif(bytes, limits_);
        case PictureFormat::Tiff:
            return decodeTiff(bytes, limits_);
        default:
            return std::nullopt;
    }
}

Bytes LinuxCodecs::transcodePicture(const Bytes& bytes, int encoder) {
    if (bytes.empty() || encoder < 1 || encoder > 5) return {};
    // A picture held as a BMP file (every BitmapImage) is encoded without a decoded copy: on a
    // screen-sized picture the copy's fresh memory costs a good part of a fast encoder's time.
    if (encoder != 1 && encodableInPlace(bytes, limits_)) return encodePicture(bytes, encoder);
    auto picture = decode(bytes);
    if (!picture) return {};
    if (encoder == 1) return std::move(*picture);
    return encodePicture(*picture, encoder);
}

std::optional<Bytes> LinuxCodecs::decodeOlePicture(const Bytes& bytes) {
    if (bytes.empty()) return std::nullopt;
    const PictureFormat format = sniffPictureFormat(bytes);
    if (format == PictureFormat::Icon || format == PictureFormat::Cursor) {
        return decodeIconOrCursor(bytes, limits_);
    }
    return decode(bytes);
}

}  // namespace spotwise
