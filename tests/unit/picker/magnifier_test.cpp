/*
 * Covers the magnifier from its place beside the cursor, through the text of its readout, to the
 * finished picture. Placement depends on the cursor and canvas size alone and may yield nothing.
 * The picture takes the snapshot and the cursor's pixel in it, and separately the place and size
 * to print. Expected positions are built from the magnifier's own constants and origins, and
 * pixels are read back from the finished bitmap to compare with them.
 */
#include "picker/magnifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "picker/readout_glyphs.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// Right and bottom edges are exclusive: a cursor exactly at place.x plus the width is not covered.
bool covers(Point place, Point p) {
    const Size s = magnifierSize();
    return p.x >= place.x && p.x < place.x + s.width && p.y >= place.y && p.y < place.y + s.height;
}

TEST(MagnifierPlace, BelowRightUnlessAnEdgeSendsItToTheOtherSide) {
    const Size m = magnifierSize();
    const Size canvas{1280, 1024};
    const int gap = kMagnifierGap;
    // Each axis is decided by itself, so a cursor near the right edge flips x and leaves y alone.
    // The last two cases straddle the limit: the first puts the magnifier's right edge exactly on
    // 1280, and one pixel further would make it 1281, which sends it to the left.
    const struct {
        Point cursor;
        Point expected;
    } cases[] = {
        {{600, 500}, {600 + gap, 500 + gap}},                           // room everywhere
        {{1270, 500}, {1270 - gap - m.width, 500 + gap}},               // right edge
        {{600, 1020}, {600 + gap, 1020 - gap - m.height}},              // bottom edge
        {{1279, 1023}, {1279 - gap - m.width, 1023 - gap - m.height}},  // bottom right
        {{0, 0}, {gap, gap}},                                           // top left
        {{1280 - gap - m.width, 0}, {1280 - m.width, gap}},             // just fits right
        {{1280 - gap - m.width + 1, 0}, {1280 - gap - m.width + 1 - gap - m.width, gap}},
    };
    for (const auto& c : cases) {
        const auto place = magnifierPlace(c.cursor, canvas);
        // The place is optional, so it has to be checked before it is dereferenced below.
        ASSERT_TRUE(place) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(*place, c.expected) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST(MagnifierPlace, NeverCoversTheCursorAndStaysOnTheCanvasWhereItFits) {
    // In the second and third canvas, a cursor near the middle of the tight axis has no room on
    // either side of it. The magnifier may then overlap the cursor's position along that axis, and
    // must clear it along the other.
    const Size m = magnifierSize();
    // Wide and tall; room beside the cursor along one axis only; no room at all.
    const Size canvases[] = {{3840, 2160}, {m.width + 10, 1024}, {1024, m.height + 10}};
    for (const Size canvas : canvases)
        for (int y = 0; y < canvas.height; y += 7)
            for (int x = 0; x < canvas.width; x += 7) {
                const auto place = magnifierPlace({x, y}, canvas);
                ASSERT_TRUE(place) << canvas.width << "x" << canvas.height;
                ASSERT_FALSE(covers(*place, {x, y})) << x << "," << y;
                ASSERT_GE(place->x, 0);
                ASSERT_GE(place->y, 0);
                // On a canvas narrower than the magnifier this bound would be the magnifier's own
                // width, which together with the check for x >= 0 would allow only x = 0.
                ASSERT_LE(place->x + m.width, std::max(canvas.width, m.width));
                ASSERT_LE(place->y + m.height, std::max(canvas.height, m.height));
            }
    // Too small to keep clear of the cursor along either axis: not shown at all.
    EXPECT_FALSE(magnifierPlace({50, 50}, {m.width + 10, m.height + 10}));
}

TEST(MagnifierReadout, PlaceAndSize) {
    EXPECT_EQ(cursorReadout({2500, 1300}), "2500, 1300");
    EXPECT_EQ(cursorReadout({-1280, -4}), "-1280, -4");
    EXPECT_EQ(sizeReadout({200, 150}), "200 x 150");
    // Between them these two strings hold all ten digits, the minus sign, comma, space and x, so
    // every character a readout uses is shown to have a glyph.
    for (const char c : cursorReadout({-1234567890, 987654321}) + sizeReadout({0, 0}))
        EXPECT_NE(readoutGlyph(c), nullptr) << c;
}

// A snapshot whose every pixel tells its place: B = x, G = y, R = 7.
struct Snapshot {
    // Both sides must stay at 256 or less, since a pixel's x and y are each stored in one byte.
    static constexpr int kWidth = 40, kHeight = 30;
    Snapshot() : bytes(makePictureBytes(kWidth, kHeight)) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = pictureRow(bytes, y) + x * 3;
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
            }
    }
    // Packs the channels just as pixel() does below, so the two can be compared directly: (3, 20)
    // gives 0x071403.
    static std::uint32_t colour(int x, int y) {
        return 7u << 16 | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
    }
    // The view points into bytes, so the snapshot has to outlive it.
    BgrView view() const { return viewOfBmpPixels(bytes.data(), bytes.size()); }
    Bytes bytes;
};

// Steps between rows by the view's stride, not by width times 3, because bitmap rows can be
// padded.
std::uint32_t pixel(const Bytes& picture, int x, int y) {
    const BgrView v = viewOfBmpPixels(picture.data(), picture.size());
    const std::uint8_t* p = v.pixels + y * v.rowStride + x * 3;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

TEST(MagnifierPicture, ZoomsTheSnapshotAroundTheCursorWithACrosshairAndReadout) {
    const Snapshot snapshot;
    // Close enough to the left and bottom edges of the 40 by 30 snapshot that the zoomed area runs
    // past both.
    const Point cursor{3, 20};
    // The printed place, -1277, differs on purpose from the cursor's x of 3, as when a snapshot
    // begins at -1280. A readout that printed snapshot coordinates would fail the glyph checks at
    // the end.
    const Bytes picture = magnifierPicture(snapshot.view(), cursor, {-1277, 20}, {45, 6});
    const BgrView v = viewOfBmpPixels(picture.data(), picture.size());
    ASSERT_TRUE(v.pixels);
    EXPECT_EQ((Size{v.width, v.height}), magnifierSize());

    const Point zoom = magnifierZoomOrigin();
    // The cell at column half, row half shows the cursor's pixel, and any other cell is offset
    // from it. Column 0 is half a span to the left, which here is 3 - 10 = -7.
    const int half = kMagnifierSpan / 2;
    const int z = kMagnifierZoom;
    // Every pixel of the middle cell is the cursor's pixel: the crosshair leaves it uncovered.
    for (int dy = 0; dy < z; ++dy)
        for (int dx = 0; dx < z; ++dx)
            ASSERT_EQ(pixel(picture, zoom.x + half * z + dx, zoom.y + half * z + dy),
                      Snapshot::colour(cursor.x, cursor.y));
    // A cell away from the crosshair, left of the snapshot's edge, and below it.
    const auto cell = [&](int col, int row) {
        // One sample stands for a whole cell, taken a pixel in from its corner.
        return pixel(picture, zoom.x + col * z + 1, zoom.y + row * z + 1);
    };
    EXPECT_EQ(cell(half + 2, half - 3), Snapshot::colour(cursor.x + 2, cursor.y - 3));
    EXPECT_EQ(cell(0, 0), kMagnifierOutside);                          // x = -7
    EXPECT_EQ(cell(half + 1, kMagnifierSpan - 1), kMagnifierOutside);  // y = 30
    // The frame just outside the middle cell, and the lines through its centre to the edges.
    EXPECT_EQ(pixel(picture, zoom.x + half * z - 1, zoom.y + half * z + 3), kMagnifierCrosshair);
    // The frame uses the first pixel column of the neighbouring cell, as the one on the left uses
    // the last, so the middle cell keeps its full size.
    EXPECT_EQ(pixel(picture, zoom.x + half * z + z, zoom.y + half * z + 3), kMagnifierCrosshair);
    EXPECT_EQ(pixel(picture, zoom.x, zoom.y + half * z + z / 2), kMagnifierCrosshair);
    EXPECT_EQ(pixel(picture, zoom.x + half * z + z / 2, zoom.y + kMagnifierSpan * z - 1),
              kMagnifierCrosshair);
    // The border.
    EXPECT_EQ(pixel(picture, 0, 0), kMagnifierFrame);
    EXPECT_EQ(pixel(picture, v.width - 1, v.height - 1), kMagnifierFrame);

    // The readout's first characters: the place's '-' and the size's '4', drawn as patterns.
    const auto drawn = [&](Point origin, int index, char c) {
        // The character must have a glyph, as the pointer is dereferenced without a check.
        const Glyph& glyph = *readoutGlyph(c);
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                const bool on =
                    (glyph[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - col)) & 1;
                // Characters advance by the glyph width plus one blank column, and the whole grid
                // is then scaled. Only the top left pixel of each scaled dot is compared.
                const int x = origin.x + (index * (kGlyphWidth + 1) + col) * kReadoutScale;
                const int y = origin.y + row * kReadoutScale;
                if (pixel(picture, x, y) != (on ? kMagnifierFrame : kMagnifierReadoutBack))
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(drawn(magnifierReadoutOrigin(0), 0, '-'));
    EXPECT_TRUE(drawn(magnifierReadoutOrigin(0), 1, '1'));
    EXPECT_TRUE(drawn(magnifierReadoutOrigin(1), 0, '4'));
    // Index 3 because the size line reads "45 x 6", with the space at index 2.
    EXPECT_TRUE(drawn(magnifierReadoutOrigin(1), 3, 'x'));
}

// A view without pixels still gives a full picture, with the zoom area filled by the outside
// colour instead of being read from the snapshot.
TEST(MagnifierPicture, AnEmptySnapshotShowsOutsideOnly) {
    const Bytes picture = magnifierPicture(BgrView{}, {5, 5}, {5, 5}, {0, 0});
    const Point zoom = magnifierZoomOrigin();
    EXPECT_EQ(pixel(picture, zoom.x + 1, zoom.y + 1), kMagnifierOutside);
}

}  // namespace
}  // namespace spotwise
