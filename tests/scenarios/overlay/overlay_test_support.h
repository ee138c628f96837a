// Comparison scenarios: a screen whose every pixel tells where it is, and readers for what the
// overlay shows.
#pragma once

#include <cstdint>

#include "layouts/overlay_window_controls.h"
#include "platform/picture_bytes.h"
#include "scenarios/running_program.h"

namespace spotwise {

// Unique per pixel on screens up to 4096 x 4096, shifted by `shade` to tell two screens apart.
inline std::uint32_t screenPixel(int x, int y, std::uint32_t shade = 0) {
    return ((static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y)) + shade) &
           0xFFFFFF;
}

inline std::int32_t pictureWidth(const Bytes& picture) {
    return picture.size() < kPictureHeaderSize
               ? 0
               : static_cast<std::int32_t>(picture[18] | picture[19] << 8 | picture[20] << 16 |
                                           picture[21] << 24);
}

inline std::int32_t pictureHeight(const Bytes& picture) {
    return picture.size() < kPictureHeaderSize
               ? 0
               : static_cast<std::int32_t>(picture[22] | picture[23] << 8 | picture[24] << 16 |
                                           picture[25] << 24);
}

// 0x00RRGGBB of the pixel in column x of row y (0 = top).
inline std::uint32_t picturePixel(const Bytes& picture, int x, int y) {
    const std::uint8_t* p = pictureRow(picture, y) + 3 * x;
    return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

class Comparison : public RunningProgram {
  protected:
    void SetUp() override {
        start();
        paintScreen(0);
        // Width 300, height 200, picture 1 at (100, 150), picture 2 at (500, 150).
        setBoxes("300", "200", "100", "150", "500", "150");
    }

    // The game's screen; a new shade stands for a changed game picture.
    void paintScreen(std::uint32_t shade) {
        fake.setScreen(1024, 768, [shade](int x, int y) { return screenPixel(x, y, shade); });
    }
    bool overlayShown() const { return fake.isVisible(kOverlay); }
    Bytes overlayPicture() const { return fake.picture(kPictureBox); }

    const ControlRef kOverlay = windowRef(WindowId::Overlay);
    const ControlRef kPictureBox{WindowId::Overlay, overlay_window::pictureBox};
};

}  // namespace spotwise
