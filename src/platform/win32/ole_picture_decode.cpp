#include "platform/win32/ole_picture_decode.h"

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>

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

// An independent copy of the picture's bitmap; for an icon, its colour bitmap.
HBITMAP bitmapOf(IPicture* picture) {
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_UNINITIALIZED;
    if (FAILED(picture->get_Handle(&handle)) || FAILED(picture->get_Type(&type))) return nullptr;
    const auto native = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
    if (type == PICTYPE_BITMAP)
        return static_cast<HBITMAP>(CopyImage(native, IMAGE_BITMAP, 0, 0, 0));
    if (type == PICTYPE_ICON) {
        ICONINFO icon{};
        if (!GetIconInfo(static_cast<HICON>(native), &icon)) return nullptr;
        HBITMAP source = icon.hbmColor ? icon.hbmColor : icon.hbmMask;
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0));
        if (icon.hbmColor) DeleteObject(icon.hbmColor);
        if (icon.hbmMask) DeleteObject(icon.hbmMask);
        return copy;
    }
    return nullptr;
}

}  // namespace

std::optional<Bytes> olePictureDecode(const Bytes& bytes) {
    if (bytes.empty()) return std::nullopt;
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
