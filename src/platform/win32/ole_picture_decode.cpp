#include "platform/win32/ole_picture_decode.h"

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/gdiplus_transcode.h"

namespace spotwise::win32 {
namespace {

void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bitmap as a BMP file image in its own depth. Bitmaps of 8 bits or fewer are read as 32-bit
// pixels instead: their colour table would otherwise be lost and the pixels meaningless.
std::optional<Bytes> bitmapToBmpFile(HBITMAP bitmap) {
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return std::nullopt;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return std::nullopt;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    std::optional<Bytes> result;
    if (GetDIBits(dc, bitmap, 0, 0, nullptr, &header, DIB_RGB_COLORS) != 0) {
        BITMAPINFOHEADER& h = header.bmiHeader;
        if (h.biBitCount <= 8) h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        const std::uint32_t stride =
            ((static_cast<std::uint32_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
        const std::uint32_t rows =
            static_cast<std::uint32_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
        h.biSizeImage = stride * rows;
        // Room for the header plus three masks, which GetDIBits may write for 16 and 32 bits.
        Bytes buffer(h.biSizeImage);
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } full{};
        full.header = h;
        if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), buffer.data(),
                      reinterpret_cast<BITMAPINFO*>(&full), DIB_RGB_COLORS) != 0) {
            full.header.biCompression = BI_RGB;
            full.header.biSizeImage = h.biSizeImage;
            Bytes file(54 + buffer.size(), 0);
            file[0] = 'B';
            file[1] = 'M';
            putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
            putLe32(file, 10, 54);
            std::memcpy(file.data() + 14, &full.header, sizeof(BITMAPINFOHEADER));
            std::memcpy(file.data() + 54, buffer.data(), buffer.size());
            result = std::move(file);
        }
    }
    DeleteDC(dc);
    return result;
}

// The icon's own size, from the picture's size in HIMETRIC units: the bitmaps the system keeps
// for an icon may be larger than the icon itself (Wine pads them).
SIZE iconSize(IPicture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return SIZE{MulDiv(width, dpiX, 2540), MulDiv(height, dpiY, 2540)};
}

// The icon's size as the system made it, from its mask (twice as tall for a monochrome icon).
SIZE maskSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    const SIZE size{mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

// The icon drawn at its own size onto a 32-bit bitmap.
HBITMAP iconBitmap(HICON icon, SIZE size) {
    const int width = size.cx;
    const int height = size.cy;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// An independent bitmap of the picture.
HBITMAP bitmapOf(IPicture* picture) {
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_UNINITIALIZED;
    if (FAILED(picture->get_Handle(&handle)) || FAILED(picture->get_Type(&type))) return nullptr;
    const auto native = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
    if (type == PICTYPE_BITMAP)
        return static_cast<HBITMAP>(CopyImage(native, IMAGE_BITMAP, 0, 0, 0));
    if (type == PICTYPE_ICON) {
        const SIZE fromMask = maskSize(static_cast<HICON>(native));
        const SIZE fromPicture = iconSize(picture);
        // The smaller of the two: the system may pad the bitmaps, and the picture's size is the
        // directory's claim, which a file may overstate.
        const SIZE size{std::min(fromMask.cx, fromPicture.cx),
                        std::min(fromMask.cy, fromPicture.cy)};
        return iconBitmap(static_cast<HICON>(native), size);
    }
    return nullptr;
}

std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// An icon or cursor file reduced to its largest image, so that the loader shows that one and
// not whichever it would pick for the screen's icon size.
Bytes largestImageOnly(const Bytes& bytes) {
    if (bytes.size() < 22 || le16(bytes, 0) != 0 || (le16(bytes, 2) != 1 && le16(bytes, 2) != 2))
        return bytes;
    const std::size_t count = le16(bytes, 4);
    if (count < 2 || bytes.size() < 6 + 16 * count) return bytes;
    std::size_t best = 0;
    std::uint32_t bestArea = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        const std::uint32_t w = bytes[at] ? bytes[at] : 256;
        const std::uint32_t h = bytes[at + 1] ? bytes[at + 1] : 256;
        if (w * h > bestArea) {
            bestArea = w * h;
            best = at;
        }
    }
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::memcpy(&size, bytes.data() + best + 8, 4);
    std::memcpy(&offset, bytes.data() + best + 12, 4);
    if (offset > bytes.size() || size > bytes.size() - offset) return bytes;
    Bytes one(bytes.begin(), bytes.begin() + 6);
    one[4] = 1;
    one[5] = 0;
    one.insert(one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(best),
               bytes.begin() + static_cast<std::ptrdiff_t>(best + 16));
    const std::uint32_t newOffset = 22;
    for (int i = 0; i < 4; ++i) one.at(18 + i) = static_cast<std::uint8_t>(newOffset >> (8 * i));
    one.insert(one.end(), bytes.begin() + offset, bytes.begin() + offset + size);
    // The directory's size claim is corrected to the image's own, which the loader would
    // otherwise stretch the image to.
    const std::uint8_t* image = one.data() + newOffset;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (size >= 24 && std::memcmp(image, "\x89PNG", 4) == 0) {
        width = (image[16] << 24) | (image[17] << 16) | (image[18] << 8) | image[19];
        height = (image[20] << 24) | (image[21] << 16) | (image[22] << 8) | image[23];
    } else if (size >= 40) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::memcpy(&w, image + 4, 4);
        std::memcpy(&h, image + 8, 4);
        if (w > 0 && h > 0) {
            width = static_cast<std::uint32_t>(w);
            height = static_cast<std::uint32_t>(h) / 2;  // colour rows and mask rows
        }
    }
    if (width >= 1 && width <= 256 && height >= 1 && height <= 256) {
        one[6] = static_cast<std::uint8_t>(width & 0xFF);
        one[7] = static_cast<std::uint8_t>(height & 0xFF);
    }
    return one;
}

}  // namespace

std::optional<Bytes> olePictureDecode(const Bytes& input) {
    if (input.empty()) return std::nullopt;
    const Bytes bytes = largestImageOnly(input);
    // An image stored as PNG inside an icon is the picture codec's work; the OLE loader reads
    // only the classic bitmap entries.
    if (bytes.size() > 22 + 8 && std::memcmp(bytes.data() + 22, "\x89PNG", 4) == 0 &&
        le16(bytes, 4) == 1) {
        Bytes png(bytes.begin() + 22, bytes.end());
        Bytes bmp = gdiplusTranscode(png, 1);
        if (bmp.empty()) return std::nullopt;
        return bmp;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return std::nullopt;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, FALSE, &stream))) {
        GlobalFree(block);
        return std::nullopt;
    }
    IID pictureId{};
    CLSIDFromString(L"{7BF80980-BF32-101A-8BBB-00AA00300CAB}", &pictureId);
    IPicture* picture = nullptr;
    HBITMAP bitmap = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(bytes.size()), TRUE, pictureId,
                                 reinterpret_cast<void**>(&picture))) &&
        picture) {
        bitmap = bitmapOf(picture);
        picture->Release();
    }
    stream->Release();
    GlobalFree(block);
    if (!bitmap) return std::nullopt;
    std::optional<Bytes> file = bitmapToBmpFile(bitmap);
    DeleteObject(bitmap);
    return file;
}

}  // namespace spotwise::win32
