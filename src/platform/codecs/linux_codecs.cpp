#include "platform/codecs/linux_codecs.h"

#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/codecs/picture_format.h"

namespace spotwise {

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
    auto picture = decode(bytes);
    if (!picture) return {};
    switch (encoder) {
        case 1:
            return std::move(*picture);
        case 2:
            return encodeJpeg(*picture);
        case 3:
            return encodeGif(*picture);
        case 4:
            return encodeTiff(*picture);
        default:
            return encodePng(*picture);
    }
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
