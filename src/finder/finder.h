// Finding the two copies of a game's picture on a screenshot and the places where they differ.
// Platform-free: works on plain views of 24-bit B G R pixels, allocates only bounded memory and
// caps its work, so any screenshot (empty, tiny, huge, uniform, full of icons) gives a clear
// answer quickly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace spotwise {

// 3 bytes per pixel, B G R; rows top to bottom.
struct BgrView {
    const std::uint8_t* pixels = nullptr;  // first (top) row
    std::int32_t width = 0, height = 0;
    std::ptrdiff_t rowStride = 0;  // bytes from one row to the next below; negative when bottom-up
};

// The pixels of one complete 24-bit BMP file image (the program's picture bytes: 14-byte file
// header, 40-byte info header, bottom-up rows padded to 4 bytes). An empty view when the bytes are
// not such a picture or are too short for the size they claim.
BgrView viewOfBmpPixels(const std::uint8_t* bytes, std::size_t size);

struct FoundBox {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// The part of `view` inside `box`, clipped to the view; an empty view when nothing is left.
BgrView subView(BgrView view, FoundBox box);

struct PicturePair {
    FoundBox first, second;  // equal sizes; `first` is the left or upper copy
    bool mirrored = false;   // `second` shows the picture flipped left to right
};

// The two copies of one picture (at least 96 x 72 px) on a screenshot, side by side or stacked,
// each box exact to the picture's own content edges. Nothing when no such pair is there.
std::optional<PicturePair> locatePicturePair(BgrView screen);

// Every place where the pictures differ, as boxes in picture-1 coordinates, ordered top to
// bottom, then left to right. `mirrored`: picture 2 shows the picture flipped left to right.
std::vector<FoundBox> findDifferences(BgrView picture1, BgrView picture2, bool mirrored = false);

}  // namespace spotwise
