#include "platform/win32/gdiplus_transcode.h"

#include <objbase.h>
#include <windows.h>

#include <cstring>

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

struct Gdiplus {
    StartupFn startup = resolveAs<StartupFn>(L"gdiplus.dll", "GdiplusStartup");
    ShutdownFn shutdown = resolveAs<ShutdownFn>(L"gdiplus.dll", "GdiplusShutdown");
    CreateFromStreamFn createFromStream =
        resolveAs<CreateFromStreamFn>(L"gdiplus.dll", "GdipCreateBitmapFromStream");
    SaveToStreamFn saveToStream =
        resolveAs<SaveToStreamFn>(L"gdiplus.dll", "GdipSaveImageToStream");
    DisposeFn dispose = resolveAs<DisposeFn>(L"gdiplus.dll", "GdipDisposeImage");
    bool complete() const {
        return startup && shutdown && createFromStream && saveToStream && dispose;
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

}  // namespace

Bytes gdiplusTranscode(const Bytes& bytes, int encoder) {
    if (bytes.empty() || encoder < 1 || encoder > 5) return {};
    const Gdiplus& g = gdiplus();
    if (!g.complete()) return {};

    StartupInput input;
    ULONG_PTR token = 0;
    if (g.startup(&token, &input, nullptr) != 0) return {};
    CLSID encoderId{};
    CLSIDFromString(kEncoderClassIds[encoder - 1], &encoderId);

    Bytes out;
    IStream* in = streamOnCopy(bytes);
    if (in) {
        void* image = nullptr;
        if (g.createFromStream(in, &image) == 0 && image) {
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
