// Reads screen areas from the root window straight into picture bytes: through a shared-memory
// segment when the server offers it (one copy instead of a socket transfer), else GetImage.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>

#include "platform/diagnostics.h"
#include "platform/platform.h"

namespace spotwise {

class X11Capture {
  public:
    X11Capture(xcb_connection_t* connection, xcb_screen_t* screen, Diagnostics& diagnostics);
    ~X11Capture();
    X11Capture(const X11Capture&) = delete;
    X11Capture& operator=(const X11Capture&) = delete;

    // `area` in root-window pixels, already clipped to the screen and not empty.
    Bytes capture(const ScreenRect& area);
    bool usesSharedMemory() const { return shmAvailable_; }

  private:
    bool ensureSegment(std::size_t size);
    void releaseSegment();
    // Rows of server pixels (`stride` bytes apart) into picture rows firstRow onward.
    void convertRows(const std::uint8_t* data, int width, int firstRow, int rows,
                     std::size_t stride, Bytes& picture) const;

    static constexpr std::size_t kSegmentBytes = 256 * 1024;

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    Diagnostics& diagnostics_;
    int bitsPerPixel_ = 32;
    int scanlinePad_ = 32;
    std::uint32_t redMask_ = 0xff0000, greenMask_ = 0xff00, blueMask_ = 0xff;
    bool shmAvailable_ = false;
    bool fallbackReported_ = false;  // a missing segment is reported once, not per capture
    std::uint32_t segment_ = 0;
    int shmId_ = -1;
    std::uint8_t* shmData_ = nullptr;
    std::size_t shmSize_ = 0;
};

}  // namespace spotwise
