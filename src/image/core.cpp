/*
 * Keeps a picture as one 24-bit BMP file in memory, together with fields cached from its header,
 * and moves it in and out of that form. Loading goes through the codec service, which turns the
 * input into BMP, and ends in loadFromBmp, which sets the fields. Encoding and saving start from
 * the held bytes and use the same service for formats other than BMP. Pixel work locates rows
 * through the cached fields, so whoever replaces the bytes must refresh the fields too.
 */
#include <algorithm>
#include <cctype>

#include "image/bitmap_image.h"
#include "image/bmp_header.h"
#include "image/pixel_rows.h"
#include "image/vector_clones.h"
#include "platform/platform.h"

namespace spotwise {
namespace {

std::string lowerCased(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the cast for chars above
    // 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// min(b + d, 255) is min(b, 255 - d) + d and max(b + d, 0) is max(b, -d) + d, which stay within
// a byte and so run as byte-wide vector operations.
SPOTWISE_VECTOR_CLONES
void brightenRow(std::uint8_t* __restrict p, int n, int d) {
    // Needs d in -255..255 so that its magnitude fits a byte. With d = 100 the ceiling is 155, and
    // a byte of 200 becomes 155 + 100 = 255; with d = -100 a byte of 30 is raised to 100 and ends
    // at 0.
    if (d >= 0) {
        const auto up = static_cast<std::uint8_t>(d), ceiling = static_cast<std::uint8_t>(255 - d);
        for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(std::min(p[i], ceiling) + up);
    } else {
        const auto down = static_cast<std::uint8_t>(-d);
        for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(std::max(p[i], down) - down);
    }
}

// Matches lower-case names only, so callers lower-case first. They answer "bmp" themselves from
// the held bytes, without a codec.
std::optional<int> encoderForFormat(const std::string& format) {
    if (format == "jpg") return JpegEncoder;
    if (format == "gif") return GifEncoder;
    if (format == "tif" || format == "tiff") return TiffEncoder;
    if (format == "png") return PngEncoder;
    return std::nullopt;
}

}  // namespace

BitmapImage::BitmapImage(ImageServices services) : services_(services) {}

BitmapImage::~BitmapImage() = default;

void BitmapImage::destroy() {
    // Swapping with a temporary releases the storage, which clear() may keep.
    Bytes().swap(bmpBytes_);
    pixelOffset_ = imageSize_ = rowStride_ = pixelWidth_ = pixelHeight_ = depthWord_ = rowPadding_ =
        0;
}

// Fields are copied one by one, so a new data member has to be added here as well.
std::unique_ptr<BitmapImage> BitmapImage::copy() const {
    auto twin = std::make_unique<BitmapImage>(services_);
    twin->bmpBytes_ = bmpBytes_;
    twin->pixelOffset_ = pixelOffset_;
    twin->imageSize_ = imageSize_;
    twin->rowStride_ = rowStride_;
    twin->pixelWidth_ = pixelWidth_;
    twin->pixelHeight_ = pixelHeight_;
    twin->depthWord_ = depthWord_;
    twin->rowPadding_ = rowPadding_;
    return twin;
}

bool BitmapImage::loadFromBmp(const Bytes& bytes) {
    // Shorter than the two headers, the fields below would read into nothing.
    if (bytes.size() < kBmpHeadersSize) return false;
    const std::int32_t depthWord = readLe32(bytes, kDepthField);
    // In a BMP header this 32-bit read spans the 16-bit depth and the low half of the compression
    // field, so equality with 24 also needs that half to be zero. Refusing before the first
    // assignment leaves the previous picture intact.
    if (depthWord != 24) return false;
    depthWord_ = depthWord;
    pixelOffset_ = readLe32(bytes, kPixelOffsetField);
    pixelWidth_ = readLe32(bytes, kWidthField);
    pixelHeight_ = readLe32(bytes, kHeightField);
    rowPadding_ = rowPaddingFor(pixelWidth_);
    imageSize_ = readLe32(bytes, kImageSizeField);
    // BMP allows a zero size for uncompressed pixels. Width 5 with 1 byte of padding and height 2
    // gives (15 + 1) * 2 = 32.
    if (imageSize_ == 0) {
        // 32-bit arithmetic, as the field itself; a size that wraps fails every later bounds check.
        imageSize_ = static_cast<std::int32_t>((3u * static_cast<std::uint32_t>(pixelWidth_) +
                                                static_cast<std::uint32_t>(rowPadding_)) *
                                               static_cast<std::uint32_t>(pixelHeight_));
    }
    // The 64-bit division keeps -2147483648 / -1 from overflowing.
    rowStride_ =
        pixelHeight_ == 0
            ? 0
            : static_cast<std::int32_t>(static_cast<std::int64_t>(imageSize_) / pixelHeight_);
    bmpBytes_ = bytes;
    return true;
}

Bytes BitmapImage::toPictureBytes() const {
    return bmpBytes_;
}

int BitmapImage::height() const {
    return pixelHeight_;
}

int BitmapImage::width() const {
    return pixelWidth_;
}

void BitmapImage::adjustBrightness(int delta) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    // Beyond +-255 every byte clamps the same way.
    const int d = std::clamp(delta, -255, 255);
    for (int y = 0; y < rows->height; ++y) {
        // Only the 3 * width colour bytes change; row padding stays as it was.
        brightenRow(rows->row(bmpBytes_, y), 3 * rows->width, d);
    }
}

bool BitmapImage::loadFromFile(const std::filesystem::path& path, const std::string& format) {
    if (!services_.files.fileExists(path)) return false;
    return loadFromPicture(services_.files.readFileBytes(path), format);
}

bool BitmapImage::loadFromPicture(const Bytes& bytes, const std::string& format) {
    const std::string f = lowerCased(format);
    Bytes converted;
    if (f == "bmp" || f == "jpg" || f == "gif" || f == "tiff" || f == "png") {
        converted = services_.codecs.transcodePicture(bytes, BmpEncoder);
    } else if (f == "cur" || f == "ico") {
        // A failed decode becomes an empty array, so one emptiness check below serves every route.
        converted = services_.codecs.decodeOlePicture(bytes).value_or(Bytes{});
    } else if (f == "unknow") {
        converted = services_.codecs.transcodePicture(bytes, BmpEncoder);
        if (converted.empty())
            converted = services_.codecs.decodeOlePicture(bytes).value_or(Bytes{});
    } else {
        return false;
    }
    if (converted.empty()) return false;
    if (readLe32(converted, kDepthField) == 24 && converted.size() >= kBmpHeadersSize) {
        // What normaliseTo24Bit would do for a 24-bit file, without copying the pixels: the
        // fields come from the header alone, and the converted file is ours to keep.
        loadFromBmp(Bytes(converted.begin(), converted.begin() + kBmpHeadersSize));
        // Must follow loadFromBmp, which has just set bmpBytes_ to the header alone.
        bmpBytes_ = std::move(converted);
        return true;
    }
    return normaliseTo24Bit(converted);
}

// Rewrites the caller's array. Other depths take a lossy trip through JPEG, which carries neither
// palette nor alpha.
bool BitmapImage::normaliseTo24Bit(Bytes& bytes) {
    if (readLe32(bytes, kDepthField) != 24) {
        bytes = services_.codecs.transcodePicture(
            services_.codecs.transcodePicture(bytes, JpegEncoder), BmpEncoder);
    }
    if (bytes.empty()) return false;
    // Reports what was actually loaded: a 24-bit array too short for its headers is refused.
    return loadFromBmp(bytes);
}

// An unsupported format leaves `out` untouched, while a failed conversion leaves it empty.
bool BitmapImage::encode(Bytes& out, const std::string& format) const {
    const std::string f = lowerCased(format);
    if (f == "bmp") {
        out = bmpBytes_;
        return true;
    }
    const auto encoder = encoderForFormat(f);
    if (!encoder) return false;
    out = services_.codecs.transcodePicture(bmpBytes_, *encoder);
    return !out.empty();
}

bool BitmapImage::saveToFile(const std::filesystem::path& path, const std::string& format) {
    const std::string f = lowerCased(format);
    Bytes chosen;
    if (f == "bmp") {
        chosen = bmpBytes_;
    } else if (const auto encoder = encoderForFormat(f)) {
        chosen = services_.codecs.transcodePicture(bmpBytes_, *encoder);
    } else {
        // Leaving before the write keeps an existing file at `path` unchanged.
        return false;
    }
    return services_.files.writeBytesToFile(path, chosen);
}

}  // namespace spotwise
