/*
 * Builds a puzzle from one random stream: conditions and sizes, the pair's place, the photograph,
 * the planted differences and last the screen around them. Both copies start from the same cut and
 * get their differences before picture 2 is resampled, brightened and mirrored, so the boxes can
 * be recorded in picture 1's pixels. Each draw takes the next number of the stream, so adding,
 * dropping or moving one changes what a seed gives from there on.
 */
#include "puzzle_generator.h"

#include <algorithm>
#include <cmath>

#include "canvas_codecs.h"
#include "planted_differences.h"
#include "screen_scenery.h"

namespace spotwise::puzzles {
namespace {

constexpr std::int32_t kScreenMargin = 8;
// Around each picture the generator cuts this much more of the photograph, so that picture 2
// can be shown off by a pixel or drawn larger with real content at its edges.
constexpr std::int32_t kCutMargin = 4;
// Differences keep this far from the picture's edges and this far apart from each other.
constexpr std::int32_t kEdgeDistance = 6;
constexpr std::int32_t kSpacing = 12;

PuzzleConditions chooseConditions(PuzzleRandom& random) {
    PuzzleConditions c;
    c.stacked = random.chance(0.25);
    c.mirrored = random.chance(0.15);
    c.framed = random.chance(0.5);
    if (random.chance(0.2)) {
        static const double offsets[] = {-1.0, -0.5, 0.5, 1.0};
        // 0 shifts along x only, 1 along y only, 2 along both. A shift is at most 1 px, well
        // inside kCutMargin.
        const std::int32_t axes = random.between(0, 2);
        if (axes != 1) c.offsetX = offsets[random.between(0, 3)];
        if (axes != 0) c.offsetY = offsets[random.between(0, 3)];
    }
    if (random.chance(0.15)) c.scale = 1.005;
    if (random.chance(0.15)) c.brighter = random.between(5, 12);
    c.quality1 = random.between(78, 92);
    c.quality2 = random.between(78, 92);
    return c;
}

struct Sizes {
    std::int32_t width, height, frame, gap;
};

// Sizes the direction in which the pair lies first, because two pictures, four frame edges and the
// gap share it; the other side follows from a random aspect ratio.
Sizes chooseSizes(const PuzzleConditions& c, const PuzzleOptions& options, PuzzleRandom& random) {
    Sizes s{};
    s.frame = c.framed ? random.between(1, 8) : 0;
    s.gap = random.chance(0.1) ? 0 : random.between(4, c.stacked ? 80 : 120);
    const bool small = random.chance(0.1);
    // Room for picture 2 drawn larger as well.
    const std::int32_t slack = 6;
    const std::int32_t fullW = options.screenWidth - 2 * kScreenMargin - 2 * s.frame - slack;
    const std::int32_t fullH = options.screenHeight - 2 * kScreenMargin - 2 * s.frame - slack;
    if (!c.stacked) {
        // On a screen 400 px wide with frame 8 and gap 120, fullW is 400 - 16 - 16 - 6 = 362 and
        // maxW is (362 - 120 - 16) / 2 = 113, still above the 96 px minimum.
        const std::int32_t maxW = std::min(800, (fullW - s.gap - 2 * s.frame) / 2);
        s.width = small ? random.between(96, std::min(200, maxW))
                        : random.between(std::min(300, maxW), maxW);
        s.height =
            std::clamp(static_cast<std::int32_t>(std::lround(s.width * random.between(0.6, 1.0))),
                       72, std::max(72, fullH));
    } else {
        const std::int32_t maxH = std::min(600, (fullH - s.gap - 2 * s.frame) / 2);
        s.height = small ? random.between(72, std::min(150, maxH))
                         : random.between(std::min(160, maxH), maxH);
        // The inner std::max keeps the upper bound from falling below 96, since std::clamp needs
        // its bounds in order.
        s.width =
            std::clamp(static_cast<std::int32_t>(std::lround(s.height / random.between(0.55, 0.9))),
                       96, std::max(96, std::min(800, fullW)));
    }
    return s;
}

// The picture's content with kCutMargin around it: the part of a photograph with the most
// detail among a few tries, at a scale between 0.8 and 1.6 photo pixels per picture pixel.
Canvas cutFromPhotograph(const Canvas& photo, std::int32_t width, std::int32_t height,
                         PuzzleRandom& random) {
    const std::int32_t w = width + 2 * kCutMargin, h = height + 2 * kCutMargin;
    // A small photograph lowers the step so that the cut fits with 2 px to spare, even below 0.8,
    // where it is used as it is. A cut 608 px wide from a photograph 800 px wide allows at most
    // 798 / 608 = 1.31.
    const double most = std::min({1.6, (photo.width - 2.0) / w, (photo.height - 2.0) / h});
    const double step = most <= 0.8 ? most : random.between(0.8, most);
    Canvas best;
    double bestDetail = -1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const double x = random.between(0.0, std::max(0.0, photo.width - 1.0 - w * step));
        const double y = random.between(0.0, std::max(0.0, photo.height - 1.0 - h * step));
        Canvas cut = resample(photo, x, y, step, w, h);
        const double d = detail(cut, {0, 0, w, h});
        if (d > bestDetail) {
            bestDetail = d;
            best = std::move(cut);
        }
    }
    return best;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a kind is added.
const char* kindName(DifferenceKind kind) {
    switch (kind) {
        case DifferenceKind::kPastedPatch:
            return "pasted patch";
        case DifferenceKind::kRecoloured:
            return "recoloured";
        case DifferenceKind::kErased:
            return "erased";
        case DifferenceKind::kFlippedPatch:
            return "flipped patch";
        case DifferenceKind::kDrawnShape:
            return "drawn shape";
        case DifferenceKind::kTiny:
            return "tiny";
        case DifferenceKind::kSubtle:
            return "subtle";
    }
    return "?";
}

Puzzle PuzzleGenerator::make(std::uint64_t seed, const PuzzleOptions& options) {
    PuzzleRandom random(seed);
    Puzzle puzzle;
    puzzle.seed = seed;
    PuzzleConditions& c = puzzle.conditions;
    c = chooseConditions(random);
    const bool noDifference = random.chance(0.08);
    const Sizes s = chooseSizes(c, options, random);
    const std::int32_t w2 = static_cast<std::int32_t>(std::lround(s.width * c.scale));
    const std::int32_t h2 = static_cast<std::int32_t>(std::lround(s.height * c.scale));

    // Where the pair goes.
    const std::int32_t f = s.frame;
    const std::int32_t groupW =
        c.stacked ? std::max(s.width, w2) + 2 * f : s.width + w2 + 4 * f + s.gap;
    const std::int32_t groupH =
        c.stacked ? s.height + h2 + 4 * f + s.gap : std::max(s.height, h2) + 2 * f;
    const std::int32_t gx =
        random.between(kScreenMargin, options.screenWidth - kScreenMargin - groupW);
    const std::int32_t gy =
        random.between(kScreenMargin, options.screenHeight - kScreenMargin - groupH);
    // gx and gy are the outer corner of the first frame. With frame 5, width 300 and gap 20,
    // picture 2 starts at gx + 300 + 15 + 20 = gx + 335, past three frame edges.
    puzzle.picture1 = {gx + f, gy + f, s.width, s.height};
    puzzle.picture2 = c.stacked ? PuzzleRect{gx + f, gy + s.height + 3 * f + s.gap, w2, h2}
                                : PuzzleRect{gx + s.width + 3 * f + s.gap, gy + f, w2, h2};

    // The picture, and the differences planted in one copy or the other.
    const std::size_t photoIndex =
        static_cast<std::size_t>(random.between(0, static_cast<std::int32_t>(photos_.count()) - 1));
    const Canvas base = cutFromPhotograph(photos_.photo(photoIndex), s.width, s.height, random);
    Canvas copy1 = base, copy2 = base;
    // The area limits the number: a 96 x 72 picture gets at most 1 + 6912 / 15000 = 1, a 300 x 200
    // one at most 5.
    const std::int32_t wanted =
        noDifference ? 0 : std::min(random.between(3, 8), 1 + s.width * s.height / 15000);
    // In the cut's coordinates: for a picture 300 px wide this runs from 10 to 298, 6 px inside
    // the picture's own span of 4 to 304.
    const PuzzleRect allowed{kCutMargin + kEdgeDistance, kCutMargin + kEdgeDistance,
                             s.width - 2 * kEdgeDistance, s.height - 2 * kEdgeDistance};
    std::vector<PuzzleRect> taken;
    for (std::int32_t i = 0; i < wanted; ++i) {
        // The cast needs the values of DifferenceKind to run from 0 without holes.
        const auto kind = static_cast<DifferenceKind>(random.between(0, kDifferenceKindCount - 1));
        Canvas& target = random.chance(0.5) ? copy1 : copy2;
        const std::optional<PuzzleRect> box =
            plantDifference(target, kind, allowed, taken, kSpacing, random);
        // Without a box nothing is recorded, so a puzzle can hold fewer differences than wanted.
        if (!box) continue;
        taken.push_back(*box);
        puzzle.differences.push_back(
            {kind, {box->left - kCutMargin, box->top - kCutMargin, box->width, box->height}});
    }

    Canvas picture1 = crop(copy1, {kCutMargin, kCutMargin, s.width, s.height});
    // At scale 1 without an offset, pixel 0 samples 4 + 0.5 - 0.5 = 4, the same column the crop
    // starts at for picture 1. An offset of 0.5 samples 4.5, halfway between two pixels.
    Canvas picture2 =
        resample(copy2, kCutMargin + c.offsetX, kCutMargin + c.offsetY, 1.0 / c.scale, w2, h2);
    for (std::uint8_t& v : picture2.bgr) v = clampToByte(v + c.brighter);
    if (c.mirrored) picture2 = mirrorLeftRight(picture2);
    // Compression comes after all other changes and separately for each picture, so the two carry
    // different noise even where nothing was planted.
    picture1 = jpegRoundTrip(picture1, c.quality1);
    picture2 = jpegRoundTrip(picture2, c.quality2);

    // The screen around them.
    puzzle.screen = Canvas(options.screenWidth, options.screenHeight);
    const std::size_t backdropIndex =
        (photoIndex + 1 + static_cast<std::size_t>(random.between(0, 100))) % photos_.count();
    const bool photoBackdrop = photos_.count() > 1 && random.chance(0.3);
    paintBackground(puzzle.screen, photoBackdrop ? &photos_.photo(backdropIndex) : nullptr, random);
    const Colour frameColour{static_cast<std::uint8_t>(random.between(0, 255)),
                             static_cast<std::uint8_t>(random.between(0, 255)),
                             static_cast<std::uint8_t>(random.between(0, 255))};
    std::vector<PuzzleRect> keepClear;
    // Frames are painted before the pictures, which later cover all but the border. The framed
    // rectangles, not the bare pictures, are kept clear so that distractors do not cover a frame.
    for (const PuzzleRect& p : {puzzle.picture1, puzzle.picture2}) {
        const PuzzleRect framed{p.left - f, p.top - f, p.width + 2 * f, p.height + 2 * f};
        keepClear.push_back(framed);
        if (f > 0) fillRect(puzzle.screen, framed, frameColour);
    }
    scatterDistractors(puzzle.screen, keepClear, random);
    blit(puzzle.screen, picture1, puzzle.picture1.left, puzzle.picture1.top);
    blit(puzzle.screen, picture2, puzzle.picture2.left, puzzle.picture2.top);
    return puzzle;
}

}  // namespace spotwise::puzzles
