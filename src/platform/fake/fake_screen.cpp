/*
 * Simulates a desktop in memory, so that drawing and screen capture work on plain pixel images.
 * Picture boxes and canvases keep their encoded bytes beside the decoded image, and drawing calls
 * change a canvas's own pixel buffer. The desktop is composed only when asked for: composeScreen
 * lays the visible windows over the pixels from setScreen and the marks over both. setScreen and
 * setMonitors both write the screen size, so the later call decides it.
 */
#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "platform/marks_shape.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// Carries decoded pixels behind the DrawablePicture interface; loadPicture makes it, and
// canvasDrawPicture casts back to it to reach the image.
class FakePicture : public DrawablePicture {
  public:
    explicit FakePicture(PixelImage picture) : image(std::move(picture)) {}
    Size size() const override { return Size{image.width, image.height}; }
    PixelImage image;
};

}  // namespace

void FakePlatform::setScreen(int width, int height,
                             const std::function<std::uint32_t(int x, int y)>& pixel) {
    screenSize_ = Size{width, height};
    screen_ = PixelImage(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen_.set(x, y, pixel(x, y) & 0xFFFFFF);
}

void FakePlatform::repaintCanvas(Control& canvas) const {
    // A new buffer at the control's present size drops everything drawn before. A background that
    // did not decode leaves the plain window colour.
    canvas.canvas = PixelImage(canvas.width, canvas.height, kWindowColour);
    if (canvas.decoded) canvas.canvas.draw(*canvas.decoded, 0, 0);
}

void FakePlatform::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    Control* c = control(pictureBox, ControlKind::PictureBox);
    if (!c) return;
    c->picture = pictureBytes;
    // Bytes that do not decode are still kept and returned by picture(); composeWindow then shows
    // only the window colour.
    c->decoded = decodePictureBytes(pictureBytes);
}

Bytes FakePlatform::picture(const ControlRef& pictureBox) const {
    const Control* c = control(pictureBox, ControlKind::PictureBox);
    return c ? c->picture : Bytes{};
}

void FakePlatform::setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) {
    Control* c = control(canvas, ControlKind::Canvas);
    if (!c) return;
    c->picture = pictureBytes;
    c->decoded = decodePictureBytes(pictureBytes);
    repaintCanvas(*c);
}

void FakePlatform::canvasClear(const ControlRef& canvas) {
    if (Control* c = control(canvas, ControlKind::Canvas)) repaintCanvas(*c);
}

void FakePlatform::canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) {
    Control* c = control(canvas, ControlKind::Canvas);
    if (!c) return;
    // The corners may come in either order and the larger coordinate is exclusive: x1 = 6, x2 = 2
    // gives left 2 and right 5, an outline four pixels wide.
    const int left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const int top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    for (int y = top; y <= bottom; ++y) {
        c->canvas.set(left, y, kPenColour);
        c->canvas.set(right, y, kPenColour);
    }
    for (int x = left; x <= right; ++x) {
        c->canvas.set(x, top, kPenColour);
        c->canvas.set(x, bottom, kPenColour);
    }
}

std::unique_ptr<DrawablePicture> FakePlatform::loadPicture(const Bytes& pictureBytes) {
    std::optional<PixelImage> image = decodePictureBytes(pictureBytes);
    if (!image) return nullptr;
    return std::make_unique<FakePicture>(std::move(*image));
}

void FakePlatform::canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture,
                                     int x, int y) {
    Control* c = control(canvas, ControlKind::Canvas);
    if (!c || !picture) return;
    // Only a picture made by loadPicture has an image to draw; another implementation is reported
    // and the canvas stays as it was.
    const auto* fake = dynamic_cast<const FakePicture*>(picture);
    if (!fake) {
        error("canvasDrawPicture with a picture the fake did not load");
        return;
    }
    c->canvas.draw(fake->image, x, y);
}

std::optional<PixelImage> FakePlatform::canvasPixels(const ControlRef& canvas) const {
    const Control* c = control(canvas, ControlKind::Canvas);
    if (!c) return std::nullopt;
    return c->canvas;
}

void FakePlatform::composeWindow(PixelImage& target, const Window& w, Point offset) const {
    // Moves the window into target coordinates: x = 100 with an offset of 40 puts its left edge at
    // 60.
    const ScreenRect windowArea{w.x - offset.x, w.y - offset.y, w.x - offset.x + w.width,
                                w.y - offset.y + w.height};
    target.fill(windowArea, kWindowColour);
    // Controls are painted in layout order, so a later one covers an earlier one.
    for (const ControlLayout& cl : w.layout->controls) {
        const ControlRef ref{w.layout->id, cl.name};
        if (!isShownOnScreen(ref)) continue;
        const Control& c = w.controls.at(cl.name);
        Point origin = screenOrigin(ref);
        origin = Point{origin.x - offset.x, origin.y - offset.y};
        // Cut to the window, so that a control reaching past its edge does not paint over the
        // desktop. Pictures are still placed at the uncut origin, which keeps their pixels in
        // position when the left or top part is cut away.
        const ScreenRect area{std::max(origin.x, windowArea.left),
                              std::max(origin.y, windowArea.top),
                              std::min(origin.x + c.width, windowArea.right),
                              std::min(origin.y + c.height, windowArea.bottom)};
        switch (cl.kind) {
            case ControlKind::PictureBox:
                target.fill(area, kWindowColour);
                if (c.decoded) target.draw(*c.decoded, origin.x, origin.y, area);
                break;
            case ControlKind::Canvas:
                target.draw(c.canvas, origin.x, origin.y, area);
                break;
            case ControlKind::Panel:
                target.fill(area, kPanelColour);
                break;
            default:
                break;
        }
    }
}

void FakePlatform::composeMarks(PixelImage& target, Point offset) const {
    const auto shifted = [offset](const ScreenRect& r) {
        return ScreenRect{r.left - offset.x, r.top - offset.y, r.right - offset.x,
                          r.bottom - offset.y};
    };
    for (const Mark& mark : marks_) {
        // The tag is filled last and covers the mark's own lines where they meet; a later mark
        // covers an earlier one.
        const MarkShape shape = markShape(mark);
        for (const ScreenRect& r : shape.outline) target.fill(shifted(r), kMarkColour);
        for (const ScreenRect& r : shape.inner) target.fill(shifted(r), kMarkInnerColour);
        target.fill(shifted(shape.tag), kMarkColour);
    }
}

PixelImage FakePlatform::composeScreen(const ScreenRect& area) const {
    PixelImage shown(area.right - area.left, area.bottom - area.top, 0);
    // The area's top left corner becomes pixel 0,0 of the result: an area starting at x = -1280
    // puts the screen pixels at x = 1280.
    shown.draw(screen_, -area.left, -area.top);
    std::vector<const Window*> order;
    for (const auto& [id, w] : windows_)
        if (w->visible && id != WindowId::Main) order.push_back(w.get());
    std::sort(order.begin(), order.end(), [](const Window* a, const Window* b) {
        // Back to front: false sorts before true, so a window that is not topmost with stacking 9
        // is painted before a topmost one with stacking 1.
        return std::make_pair(a->topmost, a->stacking) < std::make_pair(b->topmost, b->stacking);
    });
    for (const Window* w : order) composeWindow(shown, *w, Point{area.left, area.top});
    composeMarks(shown, Point{area.left, area.top});
    return shown;
}

PixelImage FakePlatform::composeScreen() const {
    return composeScreen(ScreenRect{0, 0, screenSize_.width, screenSize_.height});
}

Bytes FakePlatform::snapshotScreen() {
    return encodePictureBytes(composeScreen());
}

ScreenRect FakePlatform::virtualDesktop() const {
    if (virtualDesktop_) return *virtualDesktop_;
    // Without a desktop set explicitly, the screen at the origin is widened by each monitor: 1920
    // by 1080 and a monitor {-1280, 0, 0, 1024} give {-1280, 0, 1920, 1080}.
    ScreenRect all{0, 0, screenSize_.width, screenSize_.height};
    for (const ScreenRect& m : monitors_) all = enclosingRect(all, m);
    return all;
}

std::vector<ScreenRect> FakePlatform::monitors() const {
    if (monitors_.empty()) return {ScreenRect{0, 0, screenSize_.width, screenSize_.height}};
    return monitors_;
}

void FakePlatform::setMonitors(std::vector<ScreenRect> monitors) {
    monitors_ = std::move(monitors);
    // The first monitor gives the screen size. An empty list leaves the size alone, and monitors()
    // then reports one monitor of that size.
    if (!monitors_.empty())
        screenSize_ =
            Size{monitors_[0].right - monitors_[0].left, monitors_[0].bottom - monitors_[0].top};
}

Bytes FakePlatform::captureScreenRect(const ScreenRect& rect) {
    const std::optional<ScreenRect> clipped = clipToArea(rect, virtualDesktop());
    // Only the part on the desktop is encoded, so the picture can be smaller than the rectangle
    // asked for.
    if (!clipped) return {};
    return encodePictureBytes(composeScreen(*clipped));
}

}  // namespace spotwise
