// GIF through giflib, memory to memory. Only the first frame is read; it is painted over the
// logical screen's background colour with every pixel's palette colour (transparency dropped).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/codecs/codec_picture.h"
#include "platform/codecs/colour_quantizer.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// The read position over bytes it doesn't own; the array must outlive the giflib handle that reads
// through it.
struct Reader {
    const Bytes& bytes;
    std::size_t pos = 0;
};

// giflib's read callback. At the end of the data it returns fewer bytes than asked for, which
// giflib takes as a read error. pos never passes the size, so the subtraction can't wrap.
int readFromMemory(GifFileType* gif, GifByteType* into, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(length), reader->bytes.size() - reader->pos);
    std::memcpy(into, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

// giflib's write callback. It returns the full length because giflib treats a smaller count as a
// failed write.
int writeToMemory(GifFileType* gif, const GifByteType* from, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), from, from + length);
    return length;
}

// Lets unique_ptr close the handle on each return path of decodeGif. A close error is ignored, as
// the picture has been read by then.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::optional<Bytes> readFirstFrame(GifFileType* gif, const CodecLimits& limits,
                                    std::size_t fileBytes) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // Records can only be read in file order, so extensions before the first image are read
    // through to their last block, marked by a null pointer, and dropped. Reaching the terminator
    // first means there is no picture.
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return std::nullopt;
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return std::nullopt;
            }
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;

    const GifImageDesc& frame = gif->Image;
    // A frame's own colour table takes precedence over the global one; with neither, the picture
    // is refused.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 ||
        frame.Top < 0) {
        return std::nullopt;
    }
    // The picture grows to hold a frame that reaches past the logical screen: screen width 100
    // with a frame at 80 that is 50 wide gives 130. This keeps paint inside the rows.
    const std::int64_t width =
        std::max<std::int64_t>(gif->SWidth, std::int64_t{frame.Left} + frame.Width);
    const std::int64_t height =
        std::max<std::int64_t>(gif->SHeight, std::int64_t{frame.Top} + frame.Height);
    // The whole picture, background included, must be reachable from the file at LZW's best
    // ratio: a tiny file cannot ask for a huge logical screen.
    if (!withinLimits(limits, width, height) ||
        !reachableFrom(static_cast<std::int64_t>(fileBytes), width * height, best_ratio::kLzw))
        return std::nullopt;

    Bytes out =
        makePictureBytes(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // Black stands in when there is no global colour table or the background index lies outside
    // it.
    GifColorType background{0, 0, 0};
    if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        background = gif->SColorMap->Colors[gif->SBackGroundColor];
    }
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = pictureRow(out, y);
        for (std::int64_t x = 0; x < width; ++x) {
            row[3 * x] = background.Blue;
            row[3 * x + 1] = background.Green;
            row[3 * x + 2] = background.Red;
        }
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    // Copies the row just decoded into line to its place in the picture. An index beyond the
    // colour table is painted black instead of being read out of bounds.
    auto paint = [&](int frameRow) {
        std::uint8_t* row = pictureRow(out, frame.Top + frameRow) + 3 * std::size_t(frame.Left);
        for (int x = 0; x < frame.Width; ++x) {
            const GifColorType c =
                line[x] < map->ColorCount ? map->Colors[line[x]] : GifColorType{0, 0, 0};
            row[3 * x] = c.Blue;
            row[3 * x + 1] = c.Green;
            row[3 * x + 2] = c.Red;
        }
    };
    if (frame.Interlace) {
        // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < frame.Height; y += step[pass]) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return std::nullopt;
                paint(y);
            }
        }
    } else {
        for (int y = 0; y < frame.Height; ++y) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return std::nullopt;
            paint(y);
        }
    }
    return out;
}

}  // namespace

std::optional<Bytes> decodeGif(const Bytes& bytes, const CodecLimits& limits) {
    // Declared before the handle and so destroyed after it, because the handle keeps a pointer to
    // this reader.
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif) return std::nullopt;
    return readFirstFrame(gif.get(), limits, bytes.size());
}

Bytes encodeGif(const Bytes& picture) {
    const std::int32_t width = readPictureWidth(picture), height = readPictureHeight(picture);
    // GIF stores width and height in 16 bits, so larger pictures can't be written. Here as in
    // later failures, the result is empty.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return {};
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
    // Packs the rows one after another with no gaps, as quantizeColours expects.
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(bgr.data() + static_cast<std::size_t>(y) * width * 3, pictureRow(picture, y),
                    static_cast<std::size_t>(width) * 3);
    }
    const QuantizedPicture quantized = quantizeColours(bgr);
    // A GIF colour table has a power of two entries. Five colours need 3 bits, so the table has 8
    // entries and the last three stay black.
    const int bits = GifBitSize(static_cast<int>(quantized.palette.size()));
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < quantized.palette.size(); ++i) {
        // The palette holds blue, green, red, while giflib's colour starts with red.
        colours[i] =
            GifColorType{quantized.palette[i][2], quantized.palette[i][1], quantized.palette[i][0]};
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) return {};
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToMemory, &error);
    // The steps run in the order giflib requires, and the first failure skips the rest. The image
    // gets no colour table of its own and uses the screen's.
    bool ok = gif != nullptr && EGifPutScreenDesc(gif, width, height, bits, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (std::int32_t y = 0; ok && y < height; ++y) {
        const std::uint8_t* indices =
            quantized.indices.data() + static_cast<std::size_t>(y) * width;
        // EGifPutLine takes a writable buffer, so each row of the const indices is copied first.
        std::copy(indices, indices + width, line.begin());
        ok = EGifPutLine(gif, line.data(), width) != GIF_ERROR;
    }
    // Closing writes the end of the file, so a failure here spoils the result too. It also runs
    // after an earlier failure, to release the handle.
    if (gif && EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    // giflib made its own copy of the table for the screen, so this one is freed whether or not
    // writing succeeded.
    GifFreeMapObject(map);
    if (!ok) return {};
    return out;
}

}  // namespace spotwise
