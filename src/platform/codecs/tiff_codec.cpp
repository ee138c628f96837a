// TIFF through libtiff on in-memory streams. The usual picture, 8-bit RGB in strips stored top
// row first, is read strip by strip straight into the picture's rows; every other form goes
// through libtiff's RGBA interface, which handles every photometric form, depth and compression
// it supports; alpha is dropped. Writing is 8-bit RGB with LZW compression.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "platform/codecs/codec_picture.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

struct Stream {
    const Bytes* in = nullptr;
    Bytes* out = nullptr;
    std::uint64_t pos = 0;

    std::uint64_t size() const { return in ? in->size() : out->size(); }
};

tmsize_t readStream(thandle_t handle, void* into, tmsize_t length) {
    auto* s = static_cast<Stream*>(handle);
    if (!s->in || length < 0 || s->pos >= s->in->size()) return 0;
    const std::uint64_t n =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(length), s->in->size() - s->pos);
    std::memcpy(into, s->in->data() + s->pos, n);
    s->pos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeStream(thandle_t handle, void* from, tmsize_t length) {
    auto* s = static_cast<Stream*>(handle);
    if (!s->out || length < 0) return -1;
    const std::uint64_t end = s->pos + static_cast<std::uint64_t>(length);
    const auto* bytes = static_cast<const std::uint8_t*>(from);
    if (s->pos == s->out->size()) {
        // The usual case, appending: no zero fill of bytes about to be overwritten.
        s->out->insert(s->out->end(), bytes, bytes + length);
    } else {
        if (end > s->out->size()) s->out->resize(end);
        std::memcpy(s->out->data() + s->pos, bytes, static_cast<std::size_t>(length));
    }
    s->pos = end;
    return length;
}

toff_t seekStream(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<Stream*>(handle);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(s->pos);
    if (whence == SEEK_END) base = static_cast<std::int64_t>(s->size());
    const std::int64_t target = base + static_cast<std::int64_t>(offset);
    if (target < 0) return static_cast<toff_t>(-1);
    s->pos = static_cast<std::uint64_t>(target);
    return s->pos;
}

int closeStream(thandle_t) {
    return 0;
}
toff_t streamSize(thandle_t handle) {
    return static_cast<Stream*>(handle)->size();
}
int mapStream(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapStream(thandle_t, void*, toff_t) {}

// libtiff's messages are not printed: a refused picture is reported by the empty result alone.
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

std::unique_ptr<TIFF, TiffCloser> openStream(Stream& stream, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 30);
    TIFF* tif = TIFFClientOpenExt("memory", mode, &stream, readStream, writeStream, seekStream,
                                  closeStream, streamSize, mapStream, unmapStream, options);
    TIFFOpenOptionsFree(options);
    return std::unique_ptr<TIFF, TiffCloser>(tif);
}

// Whether the stored samples can come out of a file of this size at the best ratio of its
// compression: plain samples must all be in the file. Compressions without a useful ceiling
// (the fax codes, LZMA, ZSTD and the like) rest on the pixel limit alone.
bool reachableFromData(TIFF* tif, std::int64_t fileBytes, std::uint32_t width,
                       std::uint32_t height) {
    std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const auto planes = planar == PLANARCONFIG_SEPARATE ? std::int64_t{samples} : 1;
    const auto stored =
        static_cast<std::int64_t>(TIFFScanlineSize64(tif)) * std::int64_t{height} * planes;
    switch (compression) {
        case COMPRESSION_NONE:
            return reachableFrom(fileBytes, stored, 1);
        case COMPRESSION_LZW:
            return reachableFrom(fileBytes, stored, best_ratio::kLzw);
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return reachableFrom(fileBytes, stored, best_ratio::kDeflate);
        case COMPRESSION_PACKBITS:
            return reachableFrom(fileBytes, stored, best_ratio::kPackBits);
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG:
            return reachableFrom(fileBytes, std::int64_t{width} * height, best_ratio::kJpegHuffman);
        default:
            return true;
    }
}

// Whether the RGBA interface would pass the stored samples on as they are: 8-bit RGB, three
// samples interleaved, in strips, top row first, with no colour conversion on the way.
bool storedAsDelivered(TIFF* tif) {
    if (TIFFIsTiled(tif)) return false;
    std::uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, orientation = 0,
                  compression = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return photometric == PHOTOMETRIC_RGB && bits == 8 && samples == 3 &&
           planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT &&
           compression != COMPRESSION_OJPEG;
}

void swapRedAndBlue(const std::uint8_t* __restrict rgb, std::uint8_t* __restrict bgr,
                    std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x) {
        bgr[3 * x] = rgb[3 * x + 2];
        bgr[3 * x + 1] = rgb[3 * x + 1];
        bgr[3 * x + 2] = rgb[3 * x];
    }
}

// Reads the strips in the pieces the RGBA interface reads them (a strip's rows, the last one cut
// at the picture's end), so that a strip it would refuse is refused here too.
std::optional<Bytes> readStoredStrips(TIFF* tif, std::uint32_t width, std::uint32_t height) {
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (rowsPerStrip == 0 || scanline != 3 * static_cast<tmsize_t>(width)) return std::nullopt;
    const std::uint32_t bandRows = std::min(rowsPerStrip, height);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows) *
                                   static_cast<std::size_t>(scanline));
    Bytes out =
        makePictureBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (std::uint32_t row = 0; row < height;) {
        const std::uint32_t rows = std::min(rowsPerStrip - row % rowsPerStrip, height - row);
        const tmsize_t size = static_cast<tmsize_t>(rows) * scanline;
        if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), band.data(), size) < 0) {
            return std::nullopt;
        }
        for (std::uint32_t r = 0; r < rows; ++r) {
            swapRedAndBlue(band.data() + static_cast<std::size_t>(r) * scanline,
                           pictureRow(out, static_cast<std::int32_t>(row + r)), width);
        }
        row += rows;
    }
    return out;
}

}  // namespace

std::optional<Bytes> decodeTiff(const Bytes& bytes, const CodecLimits& limits) {
    Stream stream{&bytes, nullptr, 0};
    auto tif = openStream(stream, "rm");
    if (!tif) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!withinLimits(limits, width, height) ||
        !reachableFromData(tif.get(), static_cast<std::int64_t>(bytes.size()), width, height))
        return std::nullopt;
    if (storedAsDelivered(tif.get())) return readStoredStrips(tif.get(), width, height);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), message)) return std::nullopt;
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    // Bottom row first, as BMP stores it.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_BOTLEFT,
                                   1)) {
        return std::nullopt;
    }
    Bytes out =
        makePictureBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (std::uint32_t stored = 0; stored < height; ++stored) {
        const std::uint32_t* src = raster.data() + std::size_t{stored} * width;
        std::uint8_t* dst = pictureRow(out, static_cast<std::int32_t>(height - 1 - stored));
        for (std::uint32_t x = 0; x < width; ++x) {
            dst[3 * x] = static_cast<std::uint8_t>(TIFFGetB(src[x]));
            dst[3 * x + 1] = static_cast<std::uint8_t>(TIFFGetG(src[x]));
            dst[3 * x + 2] = static_cast<std::uint8_t>(TIFFGetR(src[x]));
        }
    }
    return out;
}

Bytes encodeTiff(const Bytes& picture) {
    const std::int32_t width = readPictureWidth(picture), height = readPictureHeight(picture);
    if (width <= 0 || height <= 0) return {};
    Bytes out;
    // Photographs compress to less than their pixel data; room for that up front spares the
    // output the copies of growing step by step.
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 + 4096);
    Stream stream{nullptr, &out, 0};
    {
        auto tif = openStream(stream, "w");
        if (!tif) return {};
        TIFF* t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Differences from the pixel to the left compress photographs far better under LZW.
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* src = pictureRow(picture, y);
            for (std::int32_t x = 0; x < width; ++x) {
                rgb[3 * x] = src[3 * x + 2];
                rgb[3 * x + 1] = src[3 * x + 1];
                rgb[3 * x + 2] = src[3 * x];
            }
            if (TIFFWriteScanline(t, rgb.data(), static_cast<std::uint32_t>(y), 0) < 0) return {};
        }
        if (!TIFFWriteDirectory(t)) return {};
    }
    return out;
}

}  // namespace spotwise
