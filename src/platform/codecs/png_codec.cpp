// PNG through libpng. The usual picture, 8-bit RGB or RGBA in sRGB, is read row by row straight
// into the picture's rows as blue, green, red; every other form (other depths, palettes, grey,
// interlacing, another gamma or an ICC profile) goes through libpng's simplified interface,
// which handles them all. Alpha is read and dropped.
#include <png.h>

#include <csetjmp>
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

struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t length) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > in->size - in->at) png_error(png, "read past the end");
    std::memcpy(into, in->data + in->at, length);
    in->at += length;
}

// libpng's messages are not printed; an error ends the read at the caller's setjmp.
[[noreturn]] void stopOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

struct RowReader {
    png_structp png = nullptr;
    png_infop info = nullptr;

    RowReader() = default;
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;
    ~RowReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// The steps below that can reach png_error keep no object with a destructor in their frame, so
// that the jump back to their setjmp skips nothing.
bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    // As the simplified interface reads: damage that libpng counts as benign is a warning.
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    return true;
}

// Whether the simplified interface would hand these rows over as they are stored (8-bit RGB
// without gamma correction), so that reading them directly gives the same bytes.
bool storedAsDelivered(png_structp png, png_infop info) {
    if (png_get_bit_depth(png, info) != 8) return false;
    const int colourType = png_get_color_type(png, info);
    if (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA) return false;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
    if (png_get_valid(png, info, PNG_INFO_iCCP)) return false;
    // No gamma is taken as sRGB's; a stated gamma must be sRGB's exactly (1 / 2.2 in
    // hundred-thousandths, as gAMA states it).
    constexpr png_fixed_point kSrgbFileGamma = 45455;
    png_fixed_point gamma = 0;
    if (png_get_valid(png, info, PNG_INFO_gAMA) && png_get_gAMA_fixed(png, info, &gamma) &&
        gamma != kSrgbFileGamma) {
        return false;
    }
    return true;
}

bool readRows(png_structp png, png_infop info, Bytes* out, std::int32_t width,
              std::int32_t height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_bgr(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != 3 * static_cast<std::size_t>(width)) return false;
    // Like the simplified interface, the chunks after the last row are not read.
    for (std::int32_t y = 0; y < height; ++y) png_read_row(png, pictureRow(*out, y), nullptr);
    return true;
}

enum class Outcome { Decoded, Refused, NotHandled };

Outcome decodeStoredRows(const Bytes& bytes, const CodecLimits& limits, Bytes& out) {
    RowReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
    if (!reader.png) return Outcome::NotHandled;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return Outcome::NotHandled;
    MemoryInput input{bytes.data(), bytes.size(), 0};
    png_set_read_fn(reader.png, &input, readFromMemory);
    if (!readHeader(reader.png, reader.info)) return Outcome::Refused;
    if (!storedAsDelivered(reader.png, reader.info)) return Outcome::NotHandled;
    const png_uint_32 width = png_get_image_width(reader.png, reader.info),
                      height = png_get_image_height(reader.png, reader.info);
    if (!withinLimits(limits, width, height) ||
        !reachableFrom(static_cast<std::int64_t>(bytes.size()), deflatedBytes(bytes, height),
                       best_ratio::kDeflate)) {
        return Outcome::Refused;
    }
    out = makePictureBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    if (!readRows(reader.png, reader.info, &out, static_cast<std::int32_t>(width),
                  static_cast<std::int32_t>(height))) {
        return Outcome::Refused;
    }
    return Outcome::Decoded;
}

// Every form, through the simplified interface.
std::optional<Bytes> decodeAnyForm(const Bytes& bytes, const CodecLimits& limits) {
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

}  // namespace

std::optional<Bytes> decodePng(const Bytes& bytes, const CodecLimits& limits) {
    Bytes out;
    switch (decodeStoredRows(bytes, limits, out)) {
        case Outcome::Decoded:
            return out;
        case Outcome::Refused:
            return std::nullopt;
        case Outcome::NotHandled:
            break;
    }
    return decodeAnyForm(bytes, limits);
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
