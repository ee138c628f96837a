/*
 * Decides where the magnifier goes and paints it pixel by pixel into picture bytes, without
 * touching a window. The layout constants feed both the size and the origins, so placement and
 * painting agree. magnifierPicture paints in layers: the frame colour everywhere, then the
 * enlarged pixels, the crosshair, the readout strip and its text. Later layers cover earlier ones,
 * so their order matters.
 */
#include "picker/magnifier.h"

#include <algorithm>
#include <cstddef>

#include "picker/readout_glyphs.h"
#include "platform/picture_bytes.h"

namespace spotwise {

namespace {

// 21 pixels at 8 times their size make a square of 168.
constexpr int kZoomed = kMagnifierSpan * kMagnifierZoom;
constexpr int kReadoutPadding = 4;
// A line carries the padding below it; kReadoutHeight adds one more for the space above the first
// line.
constexpr int kReadoutLine = kGlyphHeight * kReadoutScale + kReadoutPadding;
constexpr int kReadoutHeight = 2 * kReadoutLine + kReadoutPadding;
constexpr int kGlyphAdvance = (kGlyphWidth + 1) * kReadoutScale;
// The pixel under the cursor covers zoomed columns and rows [kMiddle, kMiddle + zoom).
constexpr int kMiddle = (kMagnifierSpan / 2) * kMagnifierZoom;

// Along one axis: after the cursor when that fits, else before it when that fits.
std::optional<int> sideOf(int cursor, int extent, int length) {
    // With a length of 170 on an extent of 1920, a cursor at 1730 just fits and gives 1750; at
    // 1731 the end would be 1921, so the other side gives 1541.
    if (cursor + kMagnifierGap + length <= extent) return cursor + kMagnifierGap;
    if (cursor - kMagnifierGap - length >= 0) return cursor - kMagnifierGap - length;
    return std::nullopt;
}

// Writes into picture bytes whose size the caller made; anything outside is left alone.
class PictureCanvas {
  public:
    explicit PictureCanvas(Size size)
        : size_(size), bytes_(makePictureBytes(size.width, size.height)) {}

    void set(int x, int y, std::uint32_t colour) {
        // Readout text too long for the magnifier is cut off here instead of running into the next
        // row or past the buffer.
        if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) return;
        std::uint8_t* p = pictureRow(bytes_, y) + static_cast<std::size_t>(x) * 3;
        // Pixels are stored blue, green, red, while the colour value has red in its highest used
        // byte.
        p[0] = static_cast<std::uint8_t>(colour & 0xFF);
        p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
        p[2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    }
    void fill(int left, int top, int width, int height, std::uint32_t colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) set(x, y, colour);
    }
    // In a glyph row the highest of the kGlyphWidth bits is the leftmost column. Each set bit
    // becomes a square of kReadoutScale pixels.
    void text(Point at, const std::string& text, std::uint32_t colour) {
        for (const char c : text) {
            if (const Glyph* glyph = readoutGlyph(c))
                for (int row = 0; row < kGlyphHeight; ++row)
                    for (int col = 0; col < kGlyphWidth; ++col)
                        if ((*glyph)[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - col) & 1)
                            fill(at.x + col * kReadoutScale, at.y + row * kReadoutScale,
                                 kReadoutScale, kReadoutScale, colour);
            // Also done for a character without a glyph, which therefore leaves a gap.
            at.x += kGlyphAdvance;
        }
    }
    // Must be the last call: size_ still describes the full picture once the bytes have been moved
    // out, so a later set would pass its bounds check without a buffer behind it.
    Bytes take() { return std::move(bytes_); }

  private:
    Size size_;
    Bytes bytes_;
};

// Near the snapshot's edges the magnified area reaches beyond it, and those places get the outside
// colour.
std::uint32_t pixelAt(BgrView view, int x, int y) {
    if (!view.pixels || x < 0 || y < 0 || x >= view.width || y >= view.height)
        return kMagnifierOutside;
    const std::uint8_t* p = view.pixels + static_cast<std::ptrdiff_t>(y) * view.rowStride +
                            static_cast<std::ptrdiff_t>(x) * 3;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

}  // namespace

Size magnifierSize() {
    // The ones are border lines: left and right, then top, between square and strip, and bottom.
    // The width is 168 + 2 = 170.
    return {kZoomed + 2, 1 + kZoomed + 1 + kReadoutHeight + 1};
}

Point magnifierZoomOrigin() {
    return {1, 1};
}

Point magnifierReadoutOrigin(int line) {
    return {1 + kReadoutPadding, 1 + kZoomed + 1 + kReadoutPadding + line * kReadoutLine};
}

std::optional<Point> magnifierPlace(Point cursor, Size canvas) {
    const Size size = magnifierSize();
    const std::optional<int> x = sideOf(cursor.x, canvas.width, size.width);
    const std::optional<int> y = sideOf(cursor.y, canvas.height, size.height);
    // One axis with room is enough, because being clear of the cursor there keeps the whole
    // magnifier off it.
    if (!x && !y) return std::nullopt;
    // With room along one axis only, the other keeps the magnifier on the canvas as far as it can.
    const auto within = [](int wanted, int extent, int length) {
        // On a canvas 300 wide with the cursor at 150, neither side has room for 170; the wanted
        // 170 is pulled back to 130. The outer max favours the left or top edge when the canvas is
        // smaller than the magnifier.
        return std::max(0, std::min(wanted, extent - length));
    };
    return Point{x ? *x : within(cursor.x + kMagnifierGap, canvas.width, size.width),
                 y ? *y : within(cursor.y + kMagnifierGap, canvas.height, size.height)};
}

std::string cursorReadout(Point screenPoint) {
    return std::to_string(screenPoint.x) + ", " + std::to_string(screenPoint.y);
}

std::string sizeReadout(Size selection) {
    return std::to_string(selection.width) + " x " + std::to_string(selection.height);
}

Bytes magnifierPicture(BgrView snapshot, Point cursor, Point screenPoint, Size selection) {
    const Size size = magnifierSize();
    PictureCanvas canvas(size);
    canvas.fill(0, 0, size.width, size.height, kMagnifierFrame);

    const Point zoom = magnifierZoomOrigin();
    const int half = kMagnifierSpan / 2;
    for (int row = 0; row < kMagnifierSpan; ++row)
        for (int col = 0; col < kMagnifierSpan; ++col)
            canvas.fill(zoom.x + col * kMagnifierZoom, zoom.y + row * kMagnifierZoom,
                        kMagnifierZoom, kMagnifierZoom,
                        pixelAt(snapshot, cursor.x - half + col, cursor.y - half + row));

    // A frame just outside the middle pixel, and lines from it to the edges through its centre:
    // the pixel itself stays uncovered.
    const int frameLow = kMiddle - 1;
    // The middle pixel covers 80 to 87, so the frame runs along 79 and 88 and the lines follow 84.
    const int frameHigh = kMiddle + kMagnifierZoom;
    const int centre = kMiddle + kMagnifierZoom / 2;
    for (int i = frameLow; i <= frameHigh; ++i) {
        canvas.set(zoom.x + i, zoom.y + frameLow, kMagnifierCrosshair);
        canvas.set(zoom.x + i, zoom.y + frameHigh, kMagnifierCrosshair);
        canvas.set(zoom.x + frameLow, zoom.y + i, kMagnifierCrosshair);
        canvas.set(zoom.x + frameHigh, zoom.y + i, kMagnifierCrosshair);
    }
    for (int i = 0; i < kZoomed; ++i) {
        // Skips the frame and everything within it, leaving the middle pixel's colour readable.
        if (i >= frameLow && i <= frameHigh) continue;
        canvas.set(zoom.x + i, zoom.y + centre, kMagnifierCrosshair);
        canvas.set(zoom.x + centre, zoom.y + i, kMagnifierCrosshair);
    }

    canvas.fill(1, 1 + kZoomed + 1, kZoomed, kReadoutHeight, kMagnifierReadoutBack);
    canvas.text(magnifierReadoutOrigin(0), cursorReadout(screenPoint), kMagnifierFrame);
    canvas.text(magnifierReadoutOrigin(1), sizeReadout(selection), kMagnifierFrame);
    return canvas.take();
}

}  // namespace spotwise
