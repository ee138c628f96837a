// Pixels of the fake screen, canvases and pictures: 0x00RRGGBB, rows top to bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, std::uint32_t fill) : width(w), height(h) {
        pixels.assign(static_cast<std::size_t>(w > 0 && h > 0 ? w : 0) * (h > 0 ? h : 0), fill);
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, std::uint32_t rgb) {
        if (contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = rgb;
    }
    // Copies `source` with its top-left corner at (x, y), clipped to this image and to `clip`
    // (in this image's coordinates).
    void draw(const PixelImage& source, int x, int y);
    void draw(const PixelImage& source, int x, int y, const ScreenRect& clip);
    void fill(const ScreenRect& rect, std::uint32_t rgb);
};

// A 24- or 32-bit uncompressed BMP file image (bottom-up or top-down); nothing otherwise.
std::optional<PixelImage> decodePictureBytes(const Bytes& bytes);
// The picture-bytes form of the whole image; empty bytes for an empty image.
Bytes encodePictureBytes(const PixelImage& image);

}  // namespace spotwise
