/*
 * Paints one difference into a picture, measures what really changed and takes the attempt back
 * when too little shows. Each try draws a size for the kind, picks a place clear of the boxes
 * already taken, saves the pixels there, paints, and compares the result with the saved copy. The
 * box handed back is the measured one, which can be smaller than the one painted into. The random
 * choices all come from the one source passed in, so adding, dropping or reordering a draw changes
 * the puzzles that follow from a seed.
 */
#include "planted_differences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace spotwise::puzzles {
namespace {

// A pixel belongs to a difference when one of its channels moved at least this much; it shows
// plainly when one moved at least kStrongChange.
constexpr int kChangeFloor = 16;
constexpr int kStrongChange = 40;

using Transform = std::function<void(std::int32_t x, std::int32_t y, std::uint8_t* pixel)>;

// Applies `transform` to every pixel of `box`, blended by coverage as paintCoverage does.
void blendTransform(Canvas& target, PuzzleRect box,
                    const std::function<double(double, double)>& coverage,
                    const Transform& transform) {
    // Unlike paintCoverage, this does not clip to the canvas, so `box` must lie wholly inside it.
    for (std::int32_t y = box.top; y < box.bottom(); ++y) {
        for (std::int32_t x = box.left; x < box.right(); ++x) {
            double covered = 0;
            // Sixteen samples, at 1/8, 3/8, 5/8 and 7/8 of the pixel each way, turn a yes-or-no
            // shape into an edge with steps of 1/16.
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    covered +=
                        coverage(x - box.left + (sx + 0.5) / 4.0, y - box.top + (sy + 0.5) / 4.0);
                }
            }
            covered /= 16.0;
            if (covered <= 0) continue;
            std::uint8_t* p = target.pixel(x, y);
            // The transform works on a copy because the blend needs both values: a channel at 100
            // that the transform makes 180 ends at 120 when a quarter of the pixel is covered.
            std::uint8_t changed[3] = {p[0], p[1], p[2]};
            transform(x, y, changed);
            for (int k = 0; k < 3; ++k) p[k] = clampToByte(p[k] + (changed[k] - p[k]) * covered);
        }
    }
}

// Coordinates run from the box's top left corner. The answer is 1 inside and 0 outside; the soft
// edge comes from the caller's sampling.
std::function<double(double, double)> ellipse(double width, double height) {
    return [width, height](double x, double y) {
        const double dx = (x - width / 2) / (width / 2);
        const double dy = (y - height / 2) / (height / 2);
        return dx * dx + dy * dy <= 1.0 ? 1.0 : 0.0;
    };
}

std::function<double(double, double)> shapeOf(int shape, double width, double height) {
    switch (shape) {
        case 0:
            return ellipse(width, height);
        case 1:
            return [](double, double) { return 1.0; };
        case 2:  // triangle pointing up
            return [width, height](double x, double y) {
                // The half width grows from 0 at the top to width / 2 at the bottom, so the
                // triangle covers half the box.
                const double half = width / 2 * (y / height);
                return std::abs(x - width / 2) <= half ? 1.0 : 0.0;
            };
        default:  // ring
            return [width, height](double x, double y) {
                const double dx = (x - width / 2) / (width / 2);
                const double dy = (y - height / 2) / (height / 2);
                // r is the squared distance, so the limit 0.36 puts the hole's edge at 0.6 of the
                // way out; the ring covers about half the box.
                const double r = dx * dx + dy * dy;
                return r <= 1.0 && r >= 0.36 ? 1.0 : 0.0;
            };
    }
}

// Straight-line distance over the three channels. Black to white is about 441, the scale against
// which the minimum distances in paint() are to be read.
double distance(Colour a, Colour b) {
    const double db = a.b - b.b, dg = a.g - b.g, dr = a.r - b.r;
    return std::sqrt(db * db + dg * dg + dr * dr);
}

Colour contrasting(Colour mean, double minDistance, PuzzleRandom& random) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Colour c{static_cast<std::uint8_t>(random.between(0, 255)),
                       static_cast<std::uint8_t>(random.between(0, 255)),
                       static_cast<std::uint8_t>(random.between(0, 255))};
        if (distance(c, mean) >= minDistance) return c;
    }
    // After twenty failed draws the negative of the mean is used. It can be nearer than
    // minDistance, since a mean of 128 gives 127, so the measurement in plantDifference still
    // decides whether the result shows.
    return {static_cast<std::uint8_t>(255 - mean.b), static_cast<std::uint8_t>(255 - mean.g),
            static_cast<std::uint8_t>(255 - mean.r)};
}

PuzzleRect placeIn(PuzzleRect allowed, std::int32_t width, std::int32_t height,
                   PuzzleRandom& random) {
    // The size must fit inside `allowed`, or the ranges turn over; plantDifference checks this
    // first. Braces evaluate from left to right, so the horizontal draw comes before the vertical
    // one with any compiler.
    return {random.between(allowed.left, allowed.right() - width),
            random.between(allowed.top, allowed.bottom() - height), width, height};
}

bool clearOf(PuzzleRect box, const std::vector<PuzzleRect>& taken, std::int32_t spacing) {
    for (const PuzzleRect& other : taken) {
        // Boxes clash only when they come too close on both axes. With a spacing of 10, a box
        // ending at 50 is clear of one starting at 60 but not of one starting at 59, if their rows
        // overlap.
        if (box.left < other.right() + spacing && other.left < box.right() + spacing &&
            box.top < other.bottom() + spacing && other.top < box.bottom() + spacing) {
            return false;
        }
    }
    return true;
}

std::array<std::int32_t, 2> sizeFor(DifferenceKind kind, PuzzleRandom& random) {
    switch (kind) {
        case DifferenceKind::kTiny: {
            const std::int32_t side = random.between(5, 9);
            return {side, side};
        }
        case DifferenceKind::kFlippedPatch: {
            const std::int32_t side = random.between(16, 48);
            return {side, side};
        }
        case DifferenceKind::kErased:
        case DifferenceKind::kDrawnShape:
            return {random.between(12, 40), random.between(12, 40)};
        case DifferenceKind::kSubtle:
            return {random.between(16, 40), random.between(16, 40)};
        default:
            // Reached by kPastedPatch and kRecoloured.
            return {random.between(16, 56), random.between(16, 56)};
    }
}

// Paints the difference into `box`; `allowed` is where a pasted patch may come from.
void paint(Canvas& target, DifferenceKind kind, PuzzleRect box, PuzzleRect allowed,
           PuzzleRandom& random) {
    const double w = box.width, h = box.height;
    switch (kind) {
        case DifferenceKind::kPastedPatch: {
            // Looks for a source more than a whole box away in one direction, so that it does not
            // overlap the place it covers. In a tight `allowed` twenty draws may all fail; the
            // last one is then used as it is.
            PuzzleRect from = box;
            for (int attempt = 0; attempt < 20; ++attempt) {
                from = placeIn(allowed, box.width, box.height, random);
                if (std::abs(from.left - box.left) > box.width ||
                    std::abs(from.top - box.top) > box.height) {
                    break;
                }
            }
            // crop copies the source before blit writes, so the two areas may overlap.
            blit(target, crop(target, from), box.left, box.top);
            return;
        }
        case DifferenceKind::kRecoloured: {
            const int mode = random.between(0, 2);
            // The channel and the shift are drawn in all three modes though only the last uses
            // them, so each mode takes the same draws from the random source.
            const std::int32_t channel = random.between(0, 2);
            const int shift = random.chance(0.5) ? 80 : -80;
            blendTransform(target, box, ellipse(w, h),
                           [&](std::int32_t, std::int32_t, std::uint8_t* p) {
                               if (mode == 0) {
                                   std::swap(p[0], p[2]);
                               } else if (mode == 1) {
                                   // Moves each channel down one place: (10, 20, 30) becomes (20,
                                   // 30, 10). Like the swap above, it leaves a grey pixel
                                   // unchanged, so on a grey area the try can be rejected for
                                   // showing too little.
                                   std::rotate(p, p + 1, p + 3);
                               } else {
                                   p[channel] = clampToByte(p[channel] + shift);
                               }
                           });
            return;
        }
        // Reads a border one pixel wide around the box, and crop does not clip, so the box must
        // keep at least 1 px from each edge of the canvas.
        case DifferenceKind::kErased: {
            // Each pixel from the pixels just outside the box, on its row and its column.
            const Canvas around =
                crop(target, {box.left - 1, box.top - 1, box.width + 2, box.height + 2});
            blendTransform(
                target, box, ellipse(w, h), [&](std::int32_t x, std::int32_t y, std::uint8_t* p) {
                    // `around` starts one pixel up and left of the box, hence the + 1.
                    const std::int32_t ix = x - box.left + 1, iy = y - box.top + 1;
                    // How far across and down the pixel's centre lies. In a box 20 px wide the
                    // first column has u = 0.025 and the last 0.975, so the nearer border pixel
                    // weighs most; the row's blend and the column's are then averaged.
                    const double u = (ix - 0.5) / w, v = (iy - 0.5) / h;
                    const std::uint8_t* left = around.pixel(0, iy);
                    const std::uint8_t* right = around.pixel(around.width - 1, iy);
                    const std::uint8_t* top = around.pixel(ix, 0);
                    const std::uint8_t* bottom = around.pixel(ix, around.height - 1);
                    for (int k = 0; k < 3; ++k) {
                        p[k] = clampToByte(
                            ((1 - u) * left[k] + u * right[k] + (1 - v) * top[k] + v * bottom[k]) /
                            2);
                    }
                });
            return;
        }
        case DifferenceKind::kFlippedPatch: {
            // Read from a copy, because flipping in place would overwrite pixels that are still to
            // be read.
            const Canvas patch = crop(target, box);
            const int mode = random.between(0, 2);
            for (std::int32_t y = 0; y < box.height; ++y) {
                for (std::int32_t x = 0; x < box.width; ++x) {
                    // Mode 0 flips left to right, mode 1 top to bottom, and mode 2 does both,
                    // which is a half turn.
                    const std::int32_t sx = mode == 1 ? x : box.width - 1 - x;
                    const std::int32_t sy = mode == 0 ? y : box.height - 1 - y;
                    std::copy_n(patch.pixel(sx, sy), 3, target.pixel(box.left + x, box.top + y));
                }
            }
            return;
        }
        case DifferenceKind::kDrawnShape:
        case DifferenceKind::kTiny: {
            const double minDistance = kind == DifferenceKind::kTiny ? 160 : 110;
            const Colour colour = contrasting(meanColour(target, box), minDistance, random);
            // A tiny shape is an ellipse or a full square only. A triangle or ring of 5 px covers
            // about half of its 25 pixels, hardly more than the 12 strong ones plantDifference
            // asks for.
            const int shape = random.between(0, kind == DifferenceKind::kTiny ? 1 : 3);
            paintCoverage(target, box, colour, shapeOf(shape, w, h));
            return;
        }
        case DifferenceKind::kSubtle: {
            const std::int32_t channel = random.between(0, 2);
            const Colour mean = meanColour(target, box);
            const std::uint8_t level = channel == 0 ? mean.b : channel == 1 ? mean.g : mean.r;
            // Shifts away from the nearer end of the range: a mean of 100 goes up to 140, one of
            // 200 down to 160. The shift equals the limit measure() counts by, so a pixel that is
            // clamped or only partly covered does not count as strong.
            const int shift = level < 128 ? kStrongChange : -kStrongChange;
            blendTransform(target, box, ellipse(w, h),
                           [&](std::int32_t, std::int32_t, std::uint8_t* p) {
                               p[channel] = clampToByte(p[channel] + shift);
                           });
            return;
        }
    }
}

struct Change {
    PuzzleRect box;
    // Pixels that moved by kStrongChange or more. The box takes in those past the lower
    // kChangeFloor too, so a soft rim widens the box without adding to this count.
    std::int64_t strong = 0;
};

Change measure(const Canvas& before, const Canvas& after, PuzzleRect area) {
    // Starts turned inside out, right of left and below above, so the first changed pixel sets all
    // four sides; x1 still below x0 at the end means nothing changed.
    std::int32_t x0 = area.right(), y0 = area.bottom(), x1 = area.left - 1, y1 = area.top - 1;
    Change change;
    for (std::int32_t y = area.top; y < area.bottom(); ++y) {
        for (std::int32_t x = area.left; x < area.right(); ++x) {
            // `before` holds only the area, with its corner at 0,0, while `after` is the whole
            // canvas.
            const std::uint8_t* a = before.pixel(x - area.left, y - area.top);
            const std::uint8_t* b = after.pixel(x, y);
            int most = 0;
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] - b[k]));
            if (most >= kStrongChange) ++change.strong;
            if (most < kChangeFloor) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0) change.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return change;
}

}  // namespace

std::optional<PuzzleRect> plantDifference(Canvas& target, DifferenceKind kind, PuzzleRect allowed,
                                          const std::vector<PuzzleRect>& taken,
                                          std::int32_t spacing, PuzzleRandom& random) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        const auto [width, height] = sizeFor(kind, random);
        // Ends the search at once, without drawing a smaller size, and keeps placeIn's ranges
        // valid.
        if (width > allowed.width || height > allowed.height) return std::nullopt;
        const PuzzleRect box = placeIn(allowed, width, height, random);
        // Costs one of the thirty tries, but nothing has been painted yet, so there is nothing to
        // undo.
        if (!clearOf(box, taken, spacing)) continue;
        // Serves twice: as the reference for measure() and to restore the picture if the try is
        // rejected.
        const Canvas before = crop(target, box);
        paint(target, kind, box, allowed, random);
        const Change change = measure(before, target, box);
        const std::int64_t area = std::int64_t{box.width} * box.height;
        // Strong pixels required: a quarter of the box, so 400 for one of 40 x 40, while a tiny
        // shape needs 12 whatever its size.
        const std::int64_t needed =
            kind == DifferenceKind::kTiny ? 12 : std::max<std::int64_t>(30, area / 4);
        if (change.strong >= needed && change.box.width >= 3 && change.box.height >= 3) {
            return change.box;
        }
        // Without this a rejected try would stay in the picture as a difference that the puzzle's
        // truth does not list.
        blit(target, before, box.left, box.top);
    }
    return std::nullopt;
}

}  // namespace spotwise::puzzles
