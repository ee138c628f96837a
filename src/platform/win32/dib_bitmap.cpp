/*
 * Builds GDI bitmaps from BMP file images held in memory, measures them and copies them to a
 * device context. Building checks the headers and the pixel range before it creates anything, and
 * the caller owns the returned handle. Drawing takes its extent from the measuring function, which
 * gives a positive height for either row order.
 */
#include "platform/win32/dib_bitmap.h"

#include <cstring>

#include "platform/little_endian.h"

namespace spotwise::win32 {

HBITMAP bitmapFromPictureBytes(const Bytes& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes.data() + 14, sizeof(header));
    const std::uint32_t offset = le32(bytes, 10);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32))
        return nullptr;
    const std::size_t width = static_cast<std::size_t>(header.biWidth);
    const std::size_t rows = static_cast<std::size_t>(
        header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight);
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const std::size_t stride = ((width * header.biBitCount + 31) / 32) * 4;
    if (offset > bytes.size() || rows > (bytes.size() - offset) / stride) return nullptr;

    // Only the basic header was copied, so a larger size from the file must not reach GDI.
    // biHeight keeps its sign, which lets the rows be copied in file order.
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biSizeImage = static_cast<DWORD>(stride * rows);
    BITMAPINFO info{};
    info.bmiHeader = header;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return nullptr;
    std::memcpy(bits, bytes.data() + offset, stride * rows);
    return bitmap;
}

Size bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) == 0) return {};
    return Size{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    const Size s = bitmapSize(bitmap);
    BitBlt(dc, x, y, s.width, s.height, source, 0, 0, SRCCOPY);
    // The bitmap must be out of the memory DC before that DC is deleted.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace spotwise::win32
