/*
 * Pixel work on canvases of three bytes per pixel in the order blue, green, red. Functions that
 * reshape a picture return a new canvas, while those that paint change the target in place.
 * Painting, pasting and measuring clip to the canvas, but crop does not, so its area must lie
 * inside the source. Fractional positions have two conventions: sampleBilinear puts a pixel's
 * centre at a whole number, coverage functions put it at a half.
 */
#include "puzzle_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spotwise::puzzles {

// Rounds and clamps before narrowing, as a bare cast would wrap round: 260 becomes 255, not 4. The
// long limits match lround's result, because std::clamp needs all three of one type.
std::uint8_t clampToByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void sampleBilinear(const Canvas& source, double x, double y, std::uint8_t out[3]) {
    // Points outside take the colour of the nearest edge. The source needs at least one pixel each
    // way, since std::clamp is undefined when its upper limit is below the lower.
    x = std::clamp(x, 0.0, static_cast<double>(source.width - 1));
    y = std::clamp(y, 0.0, static_cast<double>(source.height - 1));
    const auto x0 = static_cast<std::int32_t>(x);
    const auto y0 = static_cast<std::int32_t>(y);
    // In the last column there is no right neighbour; the pixel then pairs with itself, and fx is
    // 0 there anyway.
    const std::int32_t x1 = std::min(x0 + 1, source.width - 1);
    const std::int32_t y1 = std::min(y0 + 1, source.height - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    const std::uint8_t* a = source.pixel(x0, y0);
    const std::uint8_t* b = source.pixel(x1, y0);
    const std::uint8_t* c = source.pixel(x0, y1);
    const std::uint8_t* d = source.pixel(x1, y1);
    for (int k = 0; k < 3; ++k) {
        const double top = a[k] + (b[k] - a[k]) * fx;
        const double bottom = c[k] + (d[k] - c[k]) * fx;
        out[k] = clampToByte(top + (bottom - top) * fy);
    }
}

Canvas resample(const Canvas& source, double originX, double originY, double step,
                std::int32_t width, std::int32_t height) {
    Canvas out(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // The halves line up pixel centres. With origin 0 and step 2, output pixel 0 reads at 0.5,
        // midway between source pixels 0 and 1; without them it would read at 0 and the picture
        // would shift.
        const double sy = originY + (y + 0.5) * step - 0.5;
        for (std::int32_t x = 0; x < width; ++x) {
            sampleBilinear(source, originX + (x + 0.5) * step - 0.5, sy, out.pixel(x, y));
        }
    }
    return out;
}

Canvas halve(const Canvas& source) {
    // An odd last row or column is dropped: a source 5 px wide gives 2, made from columns 0 to 3.
    Canvas out(source.width / 2, source.height / 2);
    for (std::int32_t y = 0; y < out.height; ++y) {
        for (std::int32_t x = 0; x < out.width; ++x) {
            const std::uint8_t* a = source.pixel(2 * x, 2 * y);
            const std::uint8_t* b = source.pixel(2 * x + 1, 2 * y);
            const std::uint8_t* c = source.pixel(2 * x, 2 * y + 1);
            const std::uint8_t* d = source.pixel(2 * x + 1, 2 * y + 1);
            std::uint8_t* o = out.pixel(x, y);
            for (int k = 0; k < 3; ++k) {
                // The + 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2, where plain division
                // would give 1.
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
    }
    return out;
}

Canvas crop(const Canvas& source, PuzzleRect area) {
    Canvas out(area.width, area.height);
    for (std::int32_t y = 0; y < area.height; ++y) {
        // Copies a row as one run, three bytes to a pixel.
        std::copy_n(source.pixel(area.left, area.top + y), static_cast<std::size_t>(area.width) * 3,
                    out.pixel(0, y));
    }
    return out;
}

Canvas mirrorLeftRight(const Canvas& source) {
    Canvas out(source.width, source.height);
    for (std::int32_t y = 0; y < source.height; ++y) {
        for (std::int32_t x = 0; x < source.width; ++x) {
            std::copy_n(source.pixel(source.width - 1 - x, y), 3, out.pixel(x, y));
        }
    }
    return out;
}

void blit(Canvas& target, const Canvas& source, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < source.height; ++y) {
        const std::int32_t ty = top + y;
        if (ty < 0 || ty >= target.height) continue;
        // A negative `left` skips the source columns that fall off the left side: at -3 the copy
        // starts from column 3.
        const std::int32_t x0 = std::max(0, -left);
        // The right side likewise: 20 columns put at 90 on a target 100 wide stop after 10.
        const std::int32_t x1 = std::min(source.width, target.width - left);
        // A source wholly beside the target would make x1 - x0 negative, which turns into a huge
        // count once cast to size_t.
        if (x1 <= x0) continue;
        std::copy_n(source.pixel(x0, y), static_cast<std::size_t>(x1 - x0) * 3,
                    target.pixel(left + x0, ty));
    }
}

void fillRect(Canvas& target, PuzzleRect area, Colour colour) {
    const std::int32_t x0 = std::max(0, area.left);
    const std::int32_t y0 = std::max(0, area.top);
    const std::int32_t x1 = std::min(target.width, area.right());
    const std::int32_t y1 = std::min(target.height, area.bottom());
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = x0; x < x1; ++x) {
            std::uint8_t* p = target.pixel(x, y);
            p[0] = colour.b;
            p[1] = colour.g;
            p[2] = colour.r;
        }
    }
}

// Coverage is asked in coordinates from the area's own corner, even where the area is clipped, so
// a shape that hangs over the edge is cut off and not squeezed.
void paintCoverage(Canvas& target, PuzzleRect area, Colour colour,
                   const std::function<double(double, double)>& coverage) {
    const double paint[3] = {static_cast<double>(colour.b), static_cast<double>(colour.g),
                             static_cast<double>(colour.r)};
    for (std::int32_t y = std::max(0, area.top); y < std::min(target.height, area.bottom()); ++y) {
        for (std::int32_t x = std::max(0, area.left); x < std::min(target.width, area.right());
             ++x) {
            // The mean of 16 samples inside the pixel, used as the paint's opacity; half covered,
            // a level of 100 painted with 200 becomes 150.
            double covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    covered +=
                        coverage(x - area.left + (sx + 0.5) / 4.0, y - area.top + (sy + 0.5) / 4.0);
                }
            }
            covered /= 16.0;
            if (covered <= 0) continue;
            std::uint8_t* p = target.pixel(x, y);
            for (int k = 0; k < 3; ++k) p[k] = clampToByte(p[k] + (paint[k] - p[k]) * covered);
        }
    }
}

Colour meanColour(const Canvas& source, PuzzleRect area) {
    double sum[3] = {0, 0, 0};
    std::int64_t count = 0;
    for (std::int32_t y = std::max(0, area.top); y < std::min(source.height, area.bottom()); ++y) {
        for (std::int32_t x = std::max(0, area.left); x < std::min(source.width, area.right());
             ++x) {
            const std::uint8_t* p = source.pixel(x, y);
            for (int k = 0; k < 3; ++k) sum[k] += p[k];
            ++count;
        }
    }
    // An area wholly outside the canvas, or an empty one, has no mean; this avoids dividing by
    // zero.
    if (count == 0) return {};
    const auto n = static_cast<double>(count);
    return {clampToByte(sum[0] / n), clampToByte(sum[1] / n), clampToByte(sum[2] / n)};
}

// The average step between a pixel and its right and lower neighbours, over three channels, hence
// six differences per pixel. A flat area gives 0; columns alternating between 0 and 10 give 30 / 6
// = 5.
double detail(const Canvas& source, PuzzleRect area) {
    double sum = 0;
    std::int64_t count = 0;
    // Stops one short of the clipped end, because each pixel needs a neighbour inside the area; an
    // area one pixel wide or high therefore counts nothing and gives 0.
    for (std::int32_t y = std::max(0, area.top); y < std::min(source.height, area.bottom()) - 1;
         ++y) {
        for (std::int32_t x = std::max(0, area.left); x < std::min(source.width, area.right()) - 1;
             ++x) {
            const std::uint8_t* p = source.pixel(x, y);
            const std::uint8_t* right = source.pixel(x + 1, y);
            const std::uint8_t* below = source.pixel(x, y + 1);
            for (int k = 0; k < 3; ++k)
                sum += std::abs(p[k] - right[k]) + std::abs(p[k] - below[k]);
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / (6.0 * static_cast<double>(count));
}

}  // namespace spotwise::puzzles
