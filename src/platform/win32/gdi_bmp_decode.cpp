#include "platform/win32/gdi_bmp_decode.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise::win32 {

namespace {

constexpr std::int32_t kMaxSide = 30000;

}  // namespace

std::optional<Bytes> gdiDecodeBmp(const Bytes& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t dataAt = le32(bytes, 10);
    const std::uint32_t headerSize = le32(bytes, 14);
    if (headerSize < 40 || dataAt < 14 + headerSize || dataAt >= bytes.size()) return std::nullopt;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes.data() + 14, sizeof(header));
    const std::int32_t width = header.biWidth;
    const std::int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    const bool rle = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS && !rle)
        return std::nullopt;

    // The header, masks and palette as GDI takes them: everything between the file header and
    // the pixels, with the header cut to its basic 40 bytes.
    // Larger headers carry the masks inside them, right after the basic 40 bytes.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 3 * 4 + 256 * 4, 0);
    header.biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(info.data(), &header, sizeof(header));
    std::size_t at = 40;
    if (header.biCompression == BI_BITFIELDS && headerSize >= 52) {
        std::memcpy(info.data() + at, bytes.data() + 14 + 40, 12);
        at += 12;
    }
    const std::size_t extra = dataAt - 14 - headerSize;
    std::memcpy(info.data() + at, bytes.data() + 14 + headerSize,
                std::min(extra, info.size() - at));

    // The pixels, padded so that GDI never reads past them: zeros for short uncompressed data,
    // an end-of-bitmap mark for RLE data that lacks one.
    const std::size_t stride =
        ((static_cast<std::size_t>(width) * header.biBitCount + 31) / 32) * 4;
    std::vector<std::uint8_t> pixels(bytes.begin() + dataAt, bytes.end());
    if (rle) {
        pixels.push_back(0);
        pixels.push_back(1);
    }
    pixels.resize(std::max(pixels.size(), stride * static_cast<std::size_t>(height) + 2), 0);

    Bytes picture = makePictureBytes(width, height);
    BITMAPINFO target{};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = width;
    target.bmiHeader.biHeight = height;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 24;
    target.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) return std::nullopt;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    const int lines =
        StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, pixels.data(),
                      reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    if (lines > 0)
        std::memcpy(picture.data() + kPictureHeaderSize, bits,
                    pictureRowStride(width) * static_cast<std::size_t>(height));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    if (lines <= 0) return std::nullopt;
    return picture;
}

}  // namespace spotwise::win32
