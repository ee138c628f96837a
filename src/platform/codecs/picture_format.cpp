/*
 * Tells a picture's format from its signature alone, so a match does not promise that the rest
 * decodes.
 */
#include "platform/codecs/picture_format.h"

#include <cstring>

namespace spotwise {
namespace {

// The length is explicit because some signatures contain zero bytes, where strlen would stop
// early.
bool startsWith(const Bytes& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

PictureFormat sniffPictureFormat(const Bytes& bytes) {
    if (startsWith(bytes, "BM", 2)) return PictureFormat::Bmp;
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) return PictureFormat::Gif;
    // Little-endian (II) and big-endian (MM) forms of classic TIFF, version 42 ('*'), and BigTIFF,
    // 43 ('+').
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4) ||
        startsWith(bytes, "II+\0", 4) || startsWith(bytes, "MM\0+", 4)) {
        return PictureFormat::Tiff;
    }
    if (startsWith(bytes, "\0\0\1\0", 4)) return PictureFormat::Icon;
    if (startsWith(bytes, "\0\0\2\0", 4)) return PictureFormat::Cursor;
    return PictureFormat::Unknown;
}

}  // namespace spotwise
