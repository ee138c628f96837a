#include "find_puzzle.h"

#include <algorithm>

namespace desktop_test {

namespace {

// A small fixed generator, so the pictures never depend on the standard library's.
struct Random {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

std::uint32_t rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}
int red(std::uint32_t p) {
    return static_cast<int>(p >> 16 & 0xFF);
}
int green(std::uint32_t p) {
    return static_cast<int>(p >> 8 & 0xFF);
}
int blue(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

class Canvas {
  public:
    Canvas(int width, int height) : w_(width), h_(height), p_(std::size_t(width) * height) {}
    std::uint32_t& at(int x, int y) { return p_[std::size_t(y) * w_ + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    void fill(const PuzzleBox& b, std::uint32_t colour) {
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x)
                if (inside(x, y)) at(x, y) = colour;
    }
    void disk(int cx, int cy, int radius, std::uint32_t colour) {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (inside(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    at(x, y) = colour;
    }
    std::vector<std::uint32_t> take() { return std::move(p_); }

  private:
    int w_, h_;
    std::vector<std::uint32_t> p_;
};

// Overlapping discs and blocks over a slow gradient, with a little noise on every pixel: detail
// everywhere, no flat runs and nothing that repeats, as in a photograph.
void paintScene(Canvas& c, int width, int height, Random& random) {
    const int r0 = random.below(120), g0 = random.below(120), b0 = random.below(120);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) c.at(x, y) = rgb(r0 + x / 2, g0 + y / 2, b0 + (x + y) / 4);
    for (int i = 0; i < 90; ++i) {
        const std::uint32_t colour = rgb(random.below(256), random.below(256), random.below(256));
        const int x = random.below(width), y = random.below(height);
        if (i % 3 == 0)
            c.fill({x, y, 6 + random.below(30), 6 + random.below(30)}, colour);
        else
            c.disk(x, y, 3 + random.below(14), colour);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = c.at(x, y);
            const int n = random.below(13) - 6;
            c.at(x, y) = rgb(red(p) + n, green(p) + n, blue(p) + n);
        }
}

}  // namespace

PuzzlePair findPuzzle(int width, int height, int round) {
    Random random{0x9E3779B9u + 7919u * static_cast<std::uint32_t>(round)};
    Canvas first(width, height);
    paintScene(first, width, height, random);
    const auto& d = kPlantedDifferences;
    // The erased detail: a dark disc that only picture 1 has.
    first.disk(d[2].x + d[2].width / 2, d[2].y + d[2].height / 2, d[2].width / 2 - 1,
               rgb(20, 20, 30));
    std::vector<std::uint32_t> one = first.take();
    std::vector<std::uint32_t> two = one;
    auto at = [&](int x, int y) -> std::uint32_t& { return two[std::size_t(y) * width + x]; };
    auto in = [&](const PuzzleBox& b, auto&& change) {
        for (int y = b.y; y < b.y + b.height && y < height; ++y)
            for (int x = b.x; x < b.x + b.width && x < width; ++x)
                at(x, y) = change(at(x, y), x, y);
    };
    // A pasted patch.
    in(d[0], [](std::uint32_t, int x, int y) { return rgb(230, 200 - 3 * (y % 7), 40 + x % 5); });
    // A recoloured area: green moved by 70 levels, away from whichever end is nearer.
    in(d[1], [](std::uint32_t p, int, int) {
        const int g = green(p);
        return rgb(red(p), g < 128 ? g + 70 : g - 70, blue(p));
    });
    // The erased detail: the scene as it was around the disc's place.
    in(d[2], [&](std::uint32_t, int x, int y) {
        return one[std::size_t(y) * width + std::clamp(x - d[2].width - 2, 0, width - 1)];
    });
    // A tiny one.
    in(d[3], [](std::uint32_t, int, int) { return rgb(250, 250, 250); });
    return {std::move(one), std::move(two)};
}

}  // namespace desktop_test
