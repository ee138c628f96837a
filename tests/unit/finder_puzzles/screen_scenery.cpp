/*
 * Draws what surrounds the pictures: a background over the whole screen, then runs of icons,
 * buttons and lines of text in free places. The background has to come first, because icons and
 * buttons are painted on a crop of the screen and show it around their rounded corners. All three
 * kinds of distractor share one list of taken rectangles, which starts with the areas to keep
 * clear, so they avoid those and each other.
 */
#include "screen_scenery.h"

#include <algorithm>
#include <cmath>

namespace spotwise::puzzles {
namespace {

// Braced initialisers are evaluated left to right, so the draws go to blue, green and red in that
// order.
Colour randomColour(PuzzleRandom& random) {
    return {static_cast<std::uint8_t>(random.between(0, 255)),
            static_cast<std::uint8_t>(random.between(0, 255)),
            static_cast<std::uint8_t>(random.between(0, 255))};
}

Colour mix(Colour a, Colour b, double t) {
    return {clampToByte(a.b + (b.b - a.b) * t), clampToByte(a.g + (b.g - a.g) * t),
            clampToByte(a.r + (b.r - a.r) * t)};
}

// Clamps the point to the rectangle shrunk by `radius` and tests its distance from there, which
// rounds only the corners. With radius 8, (0, 0) is nearest to (8, 8) and 128 > 64 puts it
// outside. The radius must not exceed half of either side, or std::clamp gets its bounds out of
// order. Answers are 0 or 1; paintCoverage's sampling smooths the edge.
std::function<double(double, double)> roundedRect(double width, double height, double radius) {
    return [=](double x, double y) {
        const double cx = std::clamp(x, radius, width - radius);
        const double cy = std::clamp(y, radius, height - radius);
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius ? 1.0 : 0.0;
    };
}

// A 5 x 7 glyph per letter, made up per screen: text that looks like text to a locator.
struct Font {
    std::uint64_t glyphs[26];
};

Font makeFont(PuzzleRandom& random) {
    Font font{};
    // Keeps 35 bits, one for each cell of 7 rows by 5 columns.
    for (std::uint64_t& glyph : font.glyphs) glyph = random.next() & ((1ull << 35) - 1);
    return font;
}

// A negative letter is a space: it draws nothing but still advances. Other values index the 26
// glyphs directly, so they must be 0 to 25.
void drawText(Canvas& screen, const Font& font, std::int32_t left, std::int32_t top,
              const std::vector<int>& letters, std::int32_t scale, Colour colour) {
    std::int32_t x = left;
    for (const int letter : letters) {
        if (letter >= 0) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if ((font.glyphs[letter] >> (row * 5 + column)) & 1u) {
                        fillRect(screen, {x + column * scale, top + row * scale, scale, scale},
                                 colour);
                    }
                }
            }
        }
        // Five columns and one blank one between letters.
        x += 6 * scale;
    }
}

std::vector<int> randomWords(std::int32_t length, PuzzleRandom& random) {
    std::vector<int> letters;
    while (static_cast<std::int32_t>(letters.size()) < length) {
        const std::int32_t word = random.between(2, 8);
        for (std::int32_t i = 0; i < word; ++i) letters.push_back(random.between(0, 25));
        letters.push_back(-1);
    }
    // Cuts the last word or its space, so that the text has exactly the length its box was sized
    // for.
    letters.resize(static_cast<std::size_t>(length));
    return letters;
}

// `under` must be width x height, as it becomes the canvas that the shapes are painted on.
Canvas makeIcon(std::int32_t width, std::int32_t height, const Canvas& under,
                PuzzleRandom& random) {
    Canvas icon = under;
    const double w = width, h = height;
    paintCoverage(icon, {0, 0, width, height}, randomColour(random),
                  roundedRect(w, h, std::min(w, h) / 5));
    const Colour inner = randomColour(random);
    const std::int32_t shape = random.between(0, 2);
    const PuzzleRect core{width / 5, height / 5, width * 3 / 5, height * 3 / 5};
    const double cw = core.width, ch = core.height;
    paintCoverage(icon, core, inner, [=](double x, double y) {
        // Shape 0 is an ellipse filling the core, 1 a triangle with its tip at the top, and 2 an
        // L-shaped corner along the left and top.
        if (shape == 0) {
            const double dx = (x - cw / 2) / (cw / 2), dy = (y - ch / 2) / (ch / 2);
            return dx * dx + dy * dy <= 1 ? 1.0 : 0.0;
        }
        if (shape == 1) return std::abs(x - cw / 2) <= cw / 2 * (y / ch) ? 1.0 : 0.0;
        return (x < cw / 3 || y < ch / 3) ? 1.0 : 0.0;
    });
    return icon;
}

// Hands out free rectangles and remembers them; one instance has to serve all distractors of a
// screen, or they could land on each other.
class Placer {
  public:
    Placer(const Canvas& screen, const std::vector<PuzzleRect>& keepClear)
        : width_(screen.width), height_(screen.height), taken_(keepClear) {}

    // A free spot for a run of `count` copies of width x height, `step` apart along x or y.
    std::vector<PuzzleRect> run(std::int32_t width, std::int32_t height, std::int32_t count,
                                bool down, std::int32_t step, PuzzleRandom& random) {
        // The last copy adds its own size, not a step: 3 copies 20 px wide with step 25 take 20 +
        // 50 = 70 px.
        const std::int32_t runW = down ? width : width + step * (count - 1);
        const std::int32_t runH = down ? height + step * (count - 1) : height;
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Leaves room for the 2 px border on both sides, so the ranges below are not empty.
            // Too long a run gives up at once.
            if (runW + 4 > width_ || runH + 4 > height_) return {};
            const PuzzleRect whole{random.between(2, width_ - runW - 2),
                                   random.between(2, height_ - runH - 2), runW, runH};
            if (!free(whole)) continue;
            // Reserves the whole strip, gaps included, so nothing later lands between the copies.
            taken_.push_back(whole);
            std::vector<PuzzleRect> copies;
            for (std::int32_t i = 0; i < count; ++i) {
                copies.push_back({whole.left + (down ? 0 : i * step),
                                  whole.top + (down ? i * step : 0), width, height});
            }
            return copies;
        }
        return {};
    }

  private:
    bool free(PuzzleRect box) const {
        for (const PuzzleRect& other : taken_) {
            // Boxes collide when less than 6 px lies between them on both axes; exactly 6 px is
            // free.
            if (box.left < other.right() + 6 && other.left < box.right() + 6 &&
                box.top < other.bottom() + 6 && other.top < box.bottom() + 6) {
                return false;
            }
        }
        return true;
    }

    std::int32_t width_, height_;
    std::vector<PuzzleRect> taken_;
};

}  // namespace

void paintBackground(Canvas& screen, const Canvas* backdrop, PuzzleRandom& random) {
    // Style 0 needs a photograph, so without a backdrop the draw starts at 1.
    const std::int32_t style = random.between(backdrop ? 0 : 1, 2);
    if (style == 0) {
        // A blurred, darkened part of a photograph, as many games put behind their pictures.
        const double step = random.between(0.2, 0.4);
        const double spanW = screen.width * step, spanH = screen.height * step;
        const double x0 = random.between(0.0, std::max(0.0, backdrop->width - spanW));
        const double y0 = random.between(0.0, std::max(0.0, backdrop->height - spanH));
        screen = resample(*backdrop, x0, y0, step, screen.width, screen.height);
        for (std::uint8_t& v : screen.bgr) v = static_cast<std::uint8_t>(v * 3 / 5);
        return;
    }
    const Colour top = randomColour(random), bottom = randomColour(random);
    const std::int32_t tile = random.between(12, 40);
    const double stripe = random.between(4.0, 20.0);
    for (std::int32_t y = 0; y < screen.height; ++y) {
        const Colour row = mix(top, bottom, static_cast<double>(y) / screen.height);
        for (std::int32_t x = 0; x < screen.width; ++x) {
            std::int32_t lift = 0;
            // A checkerboard: with tile 20, pixel (25, 5) is in tile (1, 0), an odd sum, and gets
            // lighter by 14.
            if (style == 1) lift = ((x / tile + y / tile) % 2) ? 14 : -14;
            // Diagonal stripes: with stripe 10, pixels where x + y is 0 to 9 get lighter and 10 to
            // 19 darker.
            if (style == 2) lift = std::fmod((x + y) / stripe, 2.0) < 1.0 ? 10 : -10;
            std::uint8_t* p = screen.pixel(x, y);
            p[0] = clampToByte(row.b + lift);
            p[1] = clampToByte(row.g + lift);
            p[2] = clampToByte(row.r + lift);
        }
    }
}

void scatterDistractors(Canvas& screen, const std::vector<PuzzleRect>& keepClear,
                        PuzzleRandom& random) {
    Placer placer(screen, keepClear);
    const Font font = makeFont(random);

    // Rows and columns of identical icons: a tool bar, lives, stars.
    const std::int32_t iconRuns = random.between(2, 5);
    for (std::int32_t i = 0; i < iconRuns; ++i) {
        const std::int32_t w = random.between(20, 90);
        const std::int32_t h = std::min<std::int32_t>(64, random.between(20, 64));
        const std::int32_t count = random.between(2, 8);
        const bool down = random.chance(0.3);
        const std::int32_t step = (down ? h : w) + random.between(2, 16);
        const std::vector<PuzzleRect> spots = placer.run(w, h, count, down, step, random);
        if (spots.empty()) continue;
        // The icon is painted once, over what lies under the first spot, and copied to the others,
        // so all copies are identical down to the corners.
        const Canvas icon = makeIcon(w, h, crop(screen, spots.front()), random);
        for (const PuzzleRect& spot : spots) blit(screen, icon, spot.left, spot.top);
    }

    // Buttons with a word on them, the same button a few times.
    const std::int32_t buttonRuns = random.between(1, 3);
    for (std::int32_t i = 0; i < buttonRuns; ++i) {
        const std::int32_t letters = random.between(3, 7);
        // Each letter takes 6 columns at scale 2, and 8 px stay free on either side: 5 letters
        // give 60 + 16 = 76 px.
        const std::int32_t w = letters * 6 * 2 + 16, h = random.between(24, 34);
        const std::vector<PuzzleRect> spots =
            placer.run(w, h, random.between(2, 4), random.chance(0.5), w + 10, random);
        if (spots.empty()) continue;
        Canvas button = crop(screen, spots.front());
        paintCoverage(button, {0, 0, w, h}, randomColour(random), roundedRect(w, h, h / 3.0));
        // Glyphs are 7 rows at scale 2, so 14 px is the height to centre.
        drawText(button, font, 8, (h - 14) / 2, randomWords(letters, random), 2,
                 randomColour(random));
        for (const PuzzleRect& spot : spots) blit(screen, button, spot.left, spot.top);
    }

    // Lines of text: a score, a title, instructions.
    const std::int32_t lines = random.between(2, 6);
    for (std::int32_t i = 0; i < lines; ++i) {
        const std::int32_t scale = random.between(1, 2);
        const std::int32_t length = random.between(8, 40);
        // A run of one, so the step plays no part. 40 letters at scale 2 need 480 px, which a 400
        // px screen cannot hold; that line is skipped.
        const std::vector<PuzzleRect> spots =
            placer.run(length * 6 * scale, 7 * scale, 1, false, 0, random);
        if (spots.empty()) continue;
        drawText(screen, font, spots.front().left, spots.front().top, randomWords(length, random),
                 scale, randomColour(random));
    }
}

}  // namespace spotwise::puzzles
