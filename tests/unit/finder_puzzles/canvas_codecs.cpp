/*
 * Carries pixels between a Canvas and the codecs' picture bytes. Both directions go row by row
 * through each side's own row accessor, so neither needs to know how the other lays out its rows.
 * Bytes that don't hold a full picture become an empty canvas, and the file reader turns that into
 * nullopt.
 */
#include "canvas_codecs.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/codecs/codec_picture.h"
#include "platform/codecs/linux_codecs.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/picture_bytes.h"

namespace spotwise::puzzles {

Bytes toPictureBytes(const Canvas& canvas) {
    Bytes picture = makePictureBytes(canvas.width, canvas.height);
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        std::copy_n(canvas.pixel(0, y), static_cast<std::size_t>(canvas.width) * 3,
                    pictureRow(picture, y));
    }
    return picture;
}

Canvas fromPictureBytes(const Bytes& picture) {
    const std::int32_t width = readPictureWidth(picture);
    const std::int32_t height = readPictureHeight(picture);
    // The order matters: sizes are unsigned, so bytes shorter than the header must be rejected
    // before the subtraction, which would otherwise wrap to a huge number and pass. Likewise
    // height is known to be positive before it is cast.
    if (width <= 0 || height <= 0 || picture.size() < kPictureHeaderSize ||
        picture.size() - kPictureHeaderSize <
            pictureRowStride(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    Canvas canvas(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        std::copy_n(pictureRow(picture, y), static_cast<std::size_t>(width) * 3,
                    canvas.pixel(0, y));
    }
    return canvas;
}

Canvas jpegRoundTrip(const Canvas& canvas, int quality) {
    const Bytes jpeg = encodeJpeg(toPictureBytes(canvas), quality);
    const std::optional<Bytes> decoded = decodeJpeg(jpeg, CodecLimits{});
    return decoded ? fromPictureBytes(*decoded) : Canvas{};
}

std::optional<Canvas> readPictureFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LinuxCodecs codecs;
    const std::optional<Bytes> picture = codecs.decodeOlePicture(bytes);
    if (!picture) return std::nullopt;
    Canvas canvas = fromPictureBytes(*picture);
    // An empty canvas here means the decoded bytes failed the size checks.
    if (canvas.width == 0) return std::nullopt;
    return canvas;
}

}  // namespace spotwise::puzzles
