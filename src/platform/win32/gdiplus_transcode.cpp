#include "platform/win32/gdiplus_transcode.h"

#include <windows.h>

#include <objbase.h>

#include <cstring>

#include "platform/win32/gdi_bmp_decode.h"
#include "platform/win32/library_function.h"

namespace spotwise::win32 {
namespace {

// The flat GDI+ interface, declared here rather than through <gdiplus.h> so that the library is
// resolved at first use and the header's macro requirements stay out of the backend.
struct StartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
using StartupFn = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
using ShutdownFn = void(WINAPI*)(ULONG_PTR);
using CreateFromStreamFn = int(WINAPI*)(IStream*, void**);
using SaveToStreamFn = int(WINAPI*)(void*, IStream*, const CLSID*, const void*);
using DisposeFn = int(WINAPI*)(void*);
using PixelFormatFn = int(WINAPI*)(void*, INT*);
using DimensionFn = int(WINAPI*)(void*, UINT*);
using CloneAreaFn = int(WINAPI*)(INT, INT, INT, INT, INT, void*, void**);

constexpr INT kPixelFormat24bppRGB = 0x00021808;

struct Gdiplus {
    StartupFn startup = resolveAs<StartupFn>(L"gdiplus.dll", "GdiplusStartup");
    ShutdownFn shutdown = resolveAs<ShutdownFn>(L"gdiplus.dll", "GdiplusShutdown");
    CreateFromStreamFn createFromStream =
        resolveAs<CreateFromStreamFn>(L"gdiplus.dll", "GdipCreateBitmapFromStream");
    SaveToStreamFn saveToStream =
        resolveAs<SaveToStreamFn>(L"gdiplus.dll", "GdipSaveImageToStream");
    DisposeFn dispose = resolveAs<DisposeFn>(L"gdiplus.dll", "GdipDisposeImage");
    PixelFormatFn pixelFormat = resolveAs<PixelFormatFn>(L"gdiplus.dll", "GdipGetImagePixelFormat");
    DimensionFn width = resolveAs<DimensionFn>(L"gdiplus.dll", "GdipGetImageWidth");
    DimensionFn height = resolveAs<DimensionFn>(L"gdiplus.dll", "GdipGetImageHeight");
    CloneAreaFn cloneArea = resolveAs<CloneAreaFn>(L"gdiplus.dll", "GdipCloneBitmapAreaI");
    bool complete() const {
        return startup && shutdown && createFromStream && saveToStream && dispose && pixelFormat &&
               width && height && cloneArea;
    }
};

const Gdiplus& gdiplus() {
    static const Gdiplus functions;
    return functions;
}

constexpr const wchar_t* kEncoderClassIds[] = {
    L"{557CF400-1A04-11D3-9A73-0000F81EF32E}",  // BMP
    L"{557CF401-1A04-11D3-9A73-0000F81EF32E}",  // JPEG
    L"{557CF402-1A04-11D3-9A73-0000F81EF32E}",  // GIF
    L"{557CF405-1A04-11D3-9A73-0000F81EF32E}",  // TIFF
    L"{557CF406-1A04-11D3-9A73-0000F81EF32E}",  // PNG
};

IStream* streamOnCopy(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

Bytes streamContents(IStream* stream) {
    HGLOBAL block = nullptr;
    if (FAILED(GetHGlobalFromStream(stream, &block)) || !block) return {};
    // The block may be larger than what was written; the stream's size is the picture's.
    STATSTG stat{};
    const bool haveSize = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME));
    const SIZE_T size = haveSize ? static_cast<SIZE_T>(stat.cbSize.QuadPart) : GlobalSize(block);
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (!p) return {};
    Bytes out(p, p + size);
    GlobalUnlock(block);
    return out;
}

// BMP output is always 24 bits per pixel, as the codecs of the other platforms write it: GDI+
// would keep the source's depth (1, 4, 8, 16 or 32 bits), and every reader of picture bytes
// expects 24.
void* asTwentyFourBit(const Gdiplus& g, void* image) {
    INT format = 0;
    UINT width = 0;
    UINT height = 0;
    if (g.pixelFormat(image, &format) != 0 || format == kPixelFormat24bppRGB) return image;
    if (g.width(image, &width) != 0 || g.height(image, &height) != 0) return image;
    void* converted = nullptr;
    if (g.cloneArea(0, 0, static_cast<INT>(width), static_cast<INT>(height), kPixelFormat24bppRGB,
                    image, &converted) != 0 ||
        !converted)
        return image;
    g.dispose(image);
    return converted;
}

// A JPEG file without its end marker is cut short: refused here, as by every other codec, and
// kept away from decoders that read past the end of such a stream (Wine's does).
bool isTruncatedJpeg(const Bytes& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    for (std::size_t i = bytes.size() - 1; i >= 2; --i)
        if (bytes[i] == 0xD9 && bytes[i - 1] == 0xFF) return false;
    return true;
}

}  // namespace

Bytes gdiplusTranscode(const Bytes& input, int encoder) {
    if (input.empty() || encoder < 1 || encoder > 5 || isTruncatedJpeg(input)) return {};
    // BMP files reach GDI+ as plain 24-bit files read by GDI (see gdi_bmp_decode.h).
    const std::optional<Bytes> plainBmp = gdiDecodeBmp(input);
    const Bytes& bytes = plainBmp ? *plainBmp : input;
    const Gdiplus& g = gdiplus();
    if (!g.complete()) return {};

    StartupInput startupInput;
    ULONG_PTR token = 0;
    if (g.startup(&token, &startupInput, nullptr) != 0) return {};
    CLSID encoderId{};
    CLSIDFromString(kEncoderClassIds[encoder - 1], &encoderId);

    Bytes out;
    IStream* in = streamOnCopy(bytes);
    if (in) {
        void* image = nullptr;
        if (g.createFromStream(in, &image) == 0 && image) {
            if (encoder == 1) image = asTwentyFourBit(g, image);
            IStream* result = nullptr;
            if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &result))) {
                if (g.saveToStream(image, result, &encoderId, nullptr) == 0)
                    out = streamContents(result);
                result->Release();
            }
            g.dispose(image);
        }
        in->Release();
    }
    g.shutdown(token);
    return out;
}

}  // namespace spotwise::win32
