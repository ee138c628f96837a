// JPEG through libjpeg-turbo, straight into and out of blue-green-red rows. CMYK and YCCK
// pictures (as written by print software, with inverted ink values) are converted here.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/codecs/codec_picture.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Warnings are not printed; a picture whose data ends early, at the end of the file or at a
// marker (an end-of-picture mark in the middle of the scan), is refused rather than shown with a
// grey remainder.
void onMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        reinterpret_cast<ErrorTrap*>(info->err)->truncated = true;
    }
}

// Every block costs at least one bit of Huffman-coded data, so a header that asks for more
// blocks than the file has bits is refused before anything is allocated. Arithmetic coding has
// no such floor; the pixel limit bounds it.
bool reachableFromData(const jpeg_decompress_struct& info, std::size_t fileBytes) {
    if (info.arith_code) return true;
    std::int64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += std::int64_t{info.comp_info[i].width_in_blocks} *
                  std::int64_t{info.comp_info[i].height_in_blocks};
    return reachableFrom(static_cast<std::int64_t>(fileBytes), blocks,
                         best_ratio::kJpegHuffmanBlocks);
}

// Everything that must outlive a longjmp lives in the caller, not in this frame's objects.
bool decodeInto(const Bytes& bytes, const CodecLimits& limits, Bytes& out,
                std::vector<std::uint8_t>& line) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.emit_message = onMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinLimits(limits, info.image_width, info.image_height) ||
        !reachableFromData(info, bytes.size())) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    out = makePictureBytes(static_cast<std::int32_t>(info.output_width),
                           static_cast<std::int32_t>(info.output_height));
    line.resize(width * 4);
    while (info.output_scanline < info.output_height) {
        const auto row = static_cast<std::int32_t>(info.output_scanline);
        std::uint8_t* dst = pictureRow(out, row);
        JSAMPROW target = ink ? line.data() : dst;
        jpeg_read_scanlines(&info, &target, 1);
        if (ink) {
            for (std::size_t x = 0; x < width; ++x) {
                const unsigned k = line[4 * x + 3];
                dst[3 * x] = static_cast<std::uint8_t>(line[4 * x + 2] * k / 255);
                dst[3 * x + 1] = static_cast<std::uint8_t>(line[4 * x + 1] * k / 255);
                dst[3 * x + 2] = static_cast<std::uint8_t>(line[4 * x] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !trap.truncated;
}

bool encodeInto(const Bytes& picture, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.emit_message = onMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(readPictureWidth(picture));
    info.image_height = static_cast<JDIMENSION>(readPictureHeight(picture));
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            pictureRow(picture, static_cast<std::int32_t>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::optional<Bytes> decodeJpeg(const Bytes& bytes, const CodecLimits& limits) {
    Bytes out;
    std::vector<std::uint8_t> line;
    if (!decodeInto(bytes, limits, out, line)) return std::nullopt;
    return out;
}

Bytes encodeJpeg(const Bytes& picture, int quality) {
    if (readPictureWidth(picture) <= 0 || readPictureHeight(picture) <= 0) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encodeInto(picture, quality, &buffer, &size);
    Bytes out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace spotwise
