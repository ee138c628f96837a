// PNG through libpng's simplified interface, which handles every bit depth, palette, grey and
// alpha form; alpha is read and dropped.
#include <png.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/codecs/codec_picture.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// What the compressed rows inflate to, from the header (which libpng has checked by now): each
// row's filter byte and its packed samples. Interlaced pictures inflate to a little more.
std::int64_t deflatedBytes(const Bytes& bytes, std::int64_t height) {
    if (bytes.size() < 26) return 0;
    const std::int64_t width =
        std::int64_t{bytes[16]} << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19];
    const int depth = bytes[24];
    const int colourType = bytes[25];
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    return height * (1 + (width * channels * depth + 7) / 8);
}

}  // namespace

std::optional<Bytes> decodePng(const Bytes& bytes, const CodecLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    if (!withinLimits(limits, image.width, image.height) ||
        !reachableFrom(static_cast<std::int64_t>(bytes.size()), deflatedBytes(bytes, image.height),
                       best_ratio::kDeflate)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;
    const std::size_t width = image.width, height = image.height;
    std::vector<std::uint8_t> bgra(width * height * 4);
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Bytes out =
        makePictureBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* src = bgra.data() + y * width * 4;
        std::uint8_t* dst = pictureRow(out, static_cast<std::int32_t>(y));
        for (std::size_t x = 0; x < width; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    return out;
}

Bytes encodePng(const Bytes& picture) {
    const auto width = static_cast<png_uint_32>(readPictureWidth(picture));
    const auto height = static_cast<png_uint_32>(readPictureHeight(picture));
    if (width == 0 || height == 0) return {};
    const std::size_t stride = pictureRowStride(static_cast<std::int32_t>(width));
    if (stride > 0x7FFFFFFF || picture.size() < kPictureHeaderSize + stride * height) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGR;
    // libpng reads the bottom-up rows in place through a negative row stride (the buffer starts
    // at the lowest row in memory), and compresses in one pass into a buffer of its upper
    // bound, left uninitialised: compressing is nearly all of the work, and zeroing and copying
    // pictures of that size is most of the rest.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) return {};
    if (!png_image_write_to_memory(&image, buffer.get(), &size, 0,
                                   picture.data() + kPictureHeaderSize,
                                   -static_cast<png_int_32>(stride), nullptr)) {
        return {};
    }
    return Bytes(buffer.get(), buffer.get() + size);
}

}  // namespace spotwise
