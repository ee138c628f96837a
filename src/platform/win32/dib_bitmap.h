// Picture bytes (a BMP file image) as GDI bitmaps, and bitmaps drawn the way the windows need
// them: at natural size from a top-left corner.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace spotwise::win32 {

// A device-independent bitmap with the picture's pixels; nullptr for empty, truncated or
// unsupported bytes (uncompressed 24 or 32 bits, bottom-up or top-down, are supported).
HBITMAP bitmapFromPictureBytes(const Bytes& pictureBytes);
Size bitmapSize(HBITMAP bitmap);
void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y);

// A drawable picture for the canvas; owns its bitmap.
class BitmapPicture final : public DrawablePicture {
  public:
    explicit BitmapPicture(HBITMAP bitmap) : bitmap_(bitmap) {}
    ~BitmapPicture() override { DeleteObject(bitmap_); }
    BitmapPicture(const BitmapPicture&) = delete;
    BitmapPicture& operator=(const BitmapPicture&) = delete;
    Size size() const override { return bitmapSize(bitmap_); }
    HBITMAP bitmap() const { return bitmap_; }

  private:
    HBITMAP bitmap_;
};

}  // namespace spotwise::win32
