// Pixels as the generator draws them: B G R, rows top to bottom, no padding; and the few
// drawing operations the puzzles need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace spotwise::puzzles {

struct PuzzleRect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t right() const { return left + width; }
    std::int32_t bottom() const { return top + height; }
    bool operator==(const PuzzleRect&) const = default;
};

struct Colour {
    std::uint8_t b = 0, g = 0, r = 0;
};

struct Canvas {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> bgr;

    Canvas() = default;
    Canvas(std::int32_t w, std::int32_t h)
        : width(w), height(h), bgr(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}

    std::uint8_t* pixel(std::int32_t x, std::int32_t y) {
        return bgr.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                                3;
    }
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const {
        return const_cast<Canvas*>(this)->pixel(x, y);
    }
    std::ptrdiff_t rowStride() const { return static_cast<std::ptrdiff_t>(width) * 3; }
};

std::uint8_t clampToByte(double value);

// Bilinear sample at (x, y) in pixel-centre coordinates, clamped to the canvas.
void sampleBilinear(const Canvas& source, double x, double y, std::uint8_t out[3]);

// A width x height canvas whose pixel (x, y) shows the source at
// (originX + (x + 0.5) * step - 0.5, originY + (y + 0.5) * step - 0.5).
Canvas resample(const Canvas& source, double originX, double originY, double step,
                std::int32_t width, std::int32_t height);

// Half the size, each pixel the mean of a 2 x 2 block.
Canvas halve(const Canvas& source);

Canvas crop(const Canvas& source, PuzzleRect area);
Canvas mirrorLeftRight(const Canvas& source);
void blit(Canvas& target, const Canvas& source, std::int32_t left, std::int32_t top);
void fillRect(Canvas& target, PuzzleRect area, Colour colour);

// Blends `colour` over every pixel of `area` by coverage(x, y) in [0, 1], where (x, y) is the
// pixel's centre relative to the area's top-left corner. Coverage is sampled 4 x 4 per pixel,
// so shape edges are smooth as a game's drawn art is.
void paintCoverage(Canvas& target, PuzzleRect area, Colour colour,
                   const std::function<double(double, double)>& coverage);

// Mean colour of an area (clipped to the canvas).
Colour meanColour(const Canvas& source, PuzzleRect area);

// Mean absolute difference of neighbouring pixels in an area: how much detail it shows.
double detail(const Canvas& source, PuzzleRect area);

}  // namespace spotwise::puzzles
