#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

class FakePicture : public DrawablePicture {
  public:
    explicit FakePicture(PixelImage image) : image(std::move(image)) {}
    Size size() const override { return Size{image.width, image.height}; }
    PixelImage image;
};

}  // namespace

void FakePlatform::setScreen(int width, int height,
                             const std::function<std::uint32_t(int x, int y)>& pixel) {
    screen_ = PixelImage(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen_.set(x, y, pixel(x, y) & 0xFFFFFF);
}

void FakePlatform::repaintCanvas(Control& canvas) const {
    canvas.canvas = PixelImage(canvas.width, canvas.height, kWindowColour);
    if (canvas.decoded) canvas.canvas.draw(*canvas.decoded, 0, 0);
}

void FakePlatform::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    Control* c = control(pictureBox, ControlKind::PictureBox);
    if (!c) return;
    c->picture = pictureBytes;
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

void FakePlatform::composeWindow(PixelImage& screen, const Window& w) const {
    const ScreenRect windowArea{w.x, w.y, w.x + w.width, w.y + w.height};
    screen.fill(windowArea, kWindowColour);
    for (const ControlLayout& cl : w.layout->controls) {
        const ControlRef ref{w.layout->id, cl.name};
        if (!isShownOnScreen(ref)) continue;
        const Control& c = w.controls.at(cl.name);
        const Point origin = screenOrigin(ref);
        ScreenRect area{origin.x, origin.y, origin.x + c.width, origin.y + c.height};
        area = ScreenRect{std::max(area.left, windowArea.left), std::max(area.top, windowArea.top),
                          std::min(area.right, windowArea.right),
                          std::min(area.bottom, windowArea.bottom)};
        switch (cl.kind) {
            case ControlKind::PictureBox:
                screen.fill(area, kWindowColour);
                if (c.decoded) screen.draw(*c.decoded, origin.x, origin.y, area);
                break;
            case ControlKind::Canvas:
                screen.draw(c.canvas, origin.x, origin.y, area);
                break;
            case ControlKind::Panel:
                screen.fill(area, kPanelColour);
                break;
            default:
                break;
        }
    }
}

PixelImage FakePlatform::composeScreen() const {
    PixelImage shown = screen_;
    std::vector<const Window*> order;
    for (const auto& [id, w] : windows_)
        if (w->visible && id != WindowId::Main) order.push_back(w.get());
    std::sort(order.begin(), order.end(), [](const Window* a, const Window* b) {
        return std::make_pair(a->topmost, a->stacking) < std::make_pair(b->topmost, b->stacking);
    });
    for (const Window* w : order) composeWindow(shown, *w);
    return shown;
}

Bytes FakePlatform::snapshotScreen() {
    return encodePictureBytes(composeScreen());
}

Bytes FakePlatform::captureScreenRect(const ScreenRect& rect) {
    const std::optional<ScreenRect> clipped = clipToScreen(rect, screenSize());
    if (!clipped) return {};
    const PixelImage shown = composeScreen();
    PixelImage part(clipped->right - clipped->left, clipped->bottom - clipped->top, 0);
    part.draw(shown, -clipped->left, -clipped->top);
    return encodePictureBytes(part);
}

}  // namespace spotwise
