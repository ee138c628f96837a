/*
 * Turns an area of the root window into picture rows of three bytes per pixel, blue first. The
 * constructor learns the server's pixel layout and whether it answers the shared-memory extension.
 * After that, capture reads the area in bands through one reusable segment and converts each band
 * before the next request overwrites it. When the segment cannot be had or filled, the whole area
 * is fetched again in a single GetImage reply. Both routes end in convertRows, so the stride
 * worked out in capture must match what the server sends.
 */
#include "platform/qt/x11_capture.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// XCB replies are malloc'ed blocks that the caller owns, so they have to go back through free, not
// delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Scales one colour field of a pixel to 0..255. With mask 0xf800 the shift is 11 and the maximum
// 31, so a field of 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255. A zero mask has to leave
// early: it would give a shift of 32 and a division by zero.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    const std::uint32_t maxValue = mask >> shift;
    return static_cast<std::uint8_t>(maxValue == 255 ? value : value * 255 / maxValue);
}

}  // namespace

X11Capture::X11Capture(xcb_connection_t* connection, xcb_screen_t* screen, Diagnostics& diagnostics)
    : connection_(connection), screen_(screen), diagnostics_(diagnostics) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Padding and bits per pixel belong to the depth, not to the screen: a depth of 24 is commonly
    // stored in 32 bits. Without a matching format the member defaults of 32 and 32 stay in force.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == screen_->root_depth) {
            bitsPerPixel_ = it.data->bits_per_pixel;
            scanlinePad_ = it.data->scanline_pad;
        }
    }
    for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            // Only the root window's visual counts, since its masks describe the pixels that
            // capture reads.
            if (v.data->visual_id == screen_->root_visual) {
                redMask_ = v.data->red_mask;
                greenMask_ = v.data->green_mask;
                blueMask_ = v.data->blue_mask;
            }
        }
    }
    XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr));
    // An answer shows that the extension is there, not that a segment can be attached;
    // ensureSegment finds that out at the first capture.
    shmAvailable_ = version != nullptr;
}

X11Capture::~X11Capture() {
    releaseSegment();
}

void X11Capture::releaseSegment() {
    // shmData_ is non-null just while both this process and the server are attached, so it guards
    // the whole teardown and a second call does nothing.
    if (shmData_) {
        xcb_shm_detach(connection_, segment_);
        xcb_flush(connection_);
        shmdt(shmData_);
    }
    shmData_ = nullptr;
    shmSize_ = 0;
}

// Makes sure a segment of at least `size` bytes is attached on both sides. A larger one is kept
// and reused; a smaller one is released first. On failure shmData_ stays null and shmSize_ 0, so
// the next call starts afresh.
bool X11Capture::ensureSegment(std::size_t size) {
    if (shmData_ && shmSize_ >= size) return true;
    releaseSegment();
    shmId_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shmId_ < 0) return false;
    void* data = shmat(shmId_, nullptr, 0);
    // shmat reports failure as -1, not null. No detach will follow in this case, so the segment
    // must be removed here or it would outlive the process.
    if (data == reinterpret_cast<void*>(-1)) {
        shmctl(shmId_, IPC_RMID, nullptr);
        return false;
    }
    segment_ = xcb_generate_id(connection_);
    // The check waits for the server's answer, so the server's attach is settled before the
    // segment is marked for removal. The last argument, 0, asks for a writable attachment, which
    // the server needs to put pixels there.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment_, shmId_, 0));
    // Marked for removal at once: the segment goes away with the last detach, even after a crash.
    shmctl(shmId_, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        // The segment is already marked for removal, so this last detach also frees it.
        shmdt(data);
        return false;
    }
    shmData_ = static_cast<std::uint8_t*>(data);
    shmSize_ = size;
    return true;
}

Bytes X11Capture::capture(const ScreenRect& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    // Rows are padded up to a multiple of scanlinePad_ bits. Three pixels of 24 bits make 72 bits,
    // which a pad of 32 rounds up to 96, a stride of 12 bytes.
    const std::size_t rowBits = static_cast<std::size_t>(width) * bitsPerPixel_;
    const std::size_t pad = static_cast<std::size_t>(scanlinePad_);
    const std::size_t stride = (rowBits + pad - 1) / pad * pad / 8;
    // Bands of rows through a small segment: the program keeps no screen-sized shared memory
    // beside the pictures it holds, for a few more round trips per capture.
    const int bandRows = static_cast<int>(
        std::clamp<std::size_t>(kSegmentBytes / stride, 1, static_cast<std::size_t>(height)));

    // At 1920x1080 with 32 bits per pixel the stride is 7680 bytes, so 262144 / 7680 gives bands
    // of 34 rows and a segment of 261120 bytes. A row longer than kSegmentBytes still gets a band
    // of one row, and the segment grows to fit it.
    const bool segmentReady =
        shmAvailable_ && ensureSegment(stride * static_cast<std::size_t>(bandRows));
    // shmAvailable_ stays true here, so the next capture tries for a segment again; only the
    // report is held back.
    if (shmAvailable_ && !segmentReady && !fallbackReported_) {
        fallbackReported_ = true;
        diagnostics_.report("capture",
                            "no shared memory segment of " +
                                std::to_string(stride * static_cast<std::size_t>(bandRows)) +
                                " bytes; reading the screen through GetImage");
    }
    if (segmentReady) {
        Bytes picture = makePictureBytes(width, height);
        int top = 0;
        for (; top < height; top += bandRows) {
            // The last band may be shorter: 1080 rows in bands of 34 leave 26 for the 32nd.
            const int rows = std::min(bandRows, height - top);
            XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
                connection_,
                xcb_shm_get_image(
                    connection_, screen_->root, static_cast<std::int16_t>(area.left),
                    static_cast<std::int16_t>(area.top + top), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0),
                nullptr));
            if (!reply) break;
            // Each band lands at offset 0 of the segment, so it must be converted before the next
            // request is sent.
            convertRows(shmData_, width, top, rows, stride, picture);
        }
        // top moves in whole bands and may pass height: 100 rows in bands of 34 end at 102. A
        // value below height means that a band failed; the partly filled picture is then dropped
        // and the area read again below.
        if (top >= height) return picture;
        // A server that accepts the segment but cannot fill it (remote display): stop trying.
        shmAvailable_ = false;
        releaseSegment();
        diagnostics_.report("capture",
                            "the X server did not fill the shared memory segment; reading the "
                            "screen through GetImage from now on");
    }
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                      static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    // convertRows reads stride * height bytes without checking, so a shorter reply must be refused
    // here. The caller gets empty bytes, as it does for an empty area.
    if (!reply || static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) <
                      stride * static_cast<std::size_t>(height)) {
        diagnostics_.report("capture", "GetImage of " + std::to_string(width) + "x" +
                                           std::to_string(height) + " at " +
                                           std::to_string(area.left) + "," +
                                           std::to_string(area.top) + " failed");
        return {};
    }
    Bytes picture = makePictureBytes(width, height);
    convertRows(xcb_get_image_data(reply.get()), width, 0, height, stride, picture);
    return picture;
}

void X11Capture::convertRows(const std::uint8_t* data, int width, int firstRow, int rows,
                             std::size_t stride, Bytes& picture) const {
    // With this layout the server's bytes are already blue, green, red and one unused byte, so
    // three of every four can be copied without any mask arithmetic.
    const bool plainBgrx =
        bitsPerPixel_ == 32 && redMask_ == 0xff0000 && greenMask_ == 0xff00 && blueMask_ == 0xff;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* src = data + stride * static_cast<std::size_t>(row);
        // `row` counts within the band and firstRow places the band in the picture: with firstRow
        // 34, source row 0 goes to picture row 34.
        std::uint8_t* dst = pictureRow(picture, firstRow + row);
        if (plainBgrx) {
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            continue;
        }
        const int bytesPerPixel = bitsPerPixel_ / 8;
        for (int x = 0; x < width; ++x, src += bytesPerPixel, dst += 3) {
            // The pixel is put together lowest byte first, so the 16-bit bytes 0x00, 0xf8 become
            // 0xf800, which is full red under a red mask of 0xf800.
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b)
                pixel |= static_cast<std::uint32_t>(src[b]) << (8 * b);
            dst[0] = channel(pixel, blueMask_);
            dst[1] = channel(pixel, greenMask_);
            dst[2] = channel(pixel, redMask_);
        }
    }
}

}  // namespace spotwise
