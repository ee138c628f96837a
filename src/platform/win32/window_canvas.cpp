// Picture boxes and the canvas. The canvas draws into an off-screen bitmap of its size (its
// background picture over its background colour, then whatever the program draws) and shows that
// bitmap at once after each drawing, so that nothing drawn waits for a paint message.
#include "platform/win32/windowing.h"

#include <algorithm>

#include "platform/win32/dib_bitmap.h"

namespace spotwise::win32 {

// The box owns its bitmap, so the previous one is deleted before the new one is stored.
// UpdateWindow makes the box paint before this returns.
void Windowing::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    Control* c = control(pictureBox);
    if (!c || !c->hwnd) return;
    if (c->picture) DeleteObject(c->picture);
    c->picture = bitmapFromPictureBytes(pictureBytes);
    InvalidateRect(c->hwnd, nullptr, TRUE);
    UpdateWindow(c->hwnd);
}

// Brings the buffer back to background colour and picture, discarding whatever was drawn. The
// bitmap is kept when its size still fits and replaced otherwise. Nothing reaches the screen until
// presentCanvas or a paint message.
void Windowing::resetCanvas(Control& c, HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // A collapsed canvas still gets a real buffer: a client area of 0 by 40 gives 1 by 40.
    const int width = std::max<LONG>(r.right, 1);
    const int height = std::max<LONG>(r.bottom, 1);
    const Size current = bitmapSize(c.buffer);
    if (!c.buffer || current.width != width || current.height != height) {
        if (c.buffer) DeleteObject(c.buffer);
        // The window's DC is used because a bitmap made compatible with a fresh memory DC would be
        // monochrome.
        HDC screen = GetDC(hwnd);
        c.buffer = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(hwnd, screen);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c.buffer);
    Window* w = windowOf(hwnd);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, w ? backgroundOf(*w, c) : GetSysColorBrush(COLOR_BTNFACE));
    drawBitmap(dc, c.picture, 0, 0);
    // The buffer has to leave this DC, as a bitmap can be selected into only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Draws straight to the window without invalidating it; GdiFlush then pushes out the calls GDI may
// have batched.
void Windowing::presentCanvas(HWND hwnd, Control& c) {
    HDC dc = GetDC(hwnd);
    drawBitmap(dc, c.buffer, 0, 0);
    ReleaseDC(hwnd, dc);
    GdiFlush();
}

void Windowing::paintCanvas(Window&, Control& c, HDC dc) {
    drawBitmap(dc, c.buffer, 0, 0);
}

// The picture is replaced before resetCanvas, which draws it into the buffer. Earlier drawings are
// lost.
void Windowing::setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) {
    Control* c = control(canvas);
    if (!c || !c->hwnd) return;
    if (c->picture) DeleteObject(c->picture);
    c->picture = bitmapFromPictureBytes(pictureBytes);
    resetCanvas(*c, c->hwnd);
    presentCanvas(c->hwnd, *c);
}

void Windowing::canvasClear(const ControlRef& canvas) {
    Control* c = control(canvas);
    if (!c || !c->hwnd) return;
    resetCanvas(*c, c->hwnd);
    presentCanvas(c->hwnd, *c);
}

// The corners may come in either order, and the null brush leaves the inside untouched. From (30,
// 10) to (10, 40) the outline spans columns 10 to 29 and rows 10 to 39.
void Windowing::canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) {
    Control* c = control(canvas);
    if (!c || !c->hwnd || !c->buffer) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, c->buffer);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_COPYPEN);
    // With a one-pixel pen GDI's rectangle covers columns left .. right - 1 and rows
    // top .. bottom - 1, which is the outline the picker expects.
    Rectangle(dc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    presentCanvas(c->hwnd, *c);
}

// Bytes that give no bitmap yield a null picture, which canvasDrawPicture ignores.
std::unique_ptr<DrawablePicture> Windowing::loadPicture(const Bytes& pictureBytes) {
    HBITMAP bitmap = bitmapFromPictureBytes(pictureBytes);
    if (!bitmap) return nullptr;
    return std::make_unique<BitmapPicture>(bitmap);
}

void Windowing::canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture, int x,
                                  int y) {
    Control* c = control(canvas);
    const auto* bitmap = dynamic_cast<const BitmapPicture*>(picture);
    if (!c || !c->hwnd || !c->buffer || !bitmap) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c->buffer);
    drawBitmap(dc, bitmap->bitmap(), x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    presentCanvas(c->hwnd, *c);
}

}  // namespace spotwise::win32
