// BitmapImage holds one picture as a complete 24-bit BMP file (`bmpBytes`) and works on those
// bytes directly; there is no separate pixel buffer. Stored row 0 is the bottom row of the
// picture, pixels are blue, green, red, rows start at pixelOffset + y * rowStride.
//
// The header is trusted to describe the picture, but never to stay inside the array: every
// operation checks once, before its loops, that everything it will touch lies inside `bmpBytes`
// (and that its arguments make sense), and then runs loops without per-pixel checks. A header
// whose rows overlap (rows fewer than 3 * width bytes apart) fails the check too, so that the
// work of an operation stays bounded by the size of the array. When the check fails:
// - pixel operations and geometry operations do nothing (the picture stays as it was);
// - queries (`pixel`, `pixelBrightness`, `averageBrightness`) return 0;
// - `setPixel` and `crop` return false and change nothing;
// - an operation whose new picture would not fit the 32-bit size fields of a BMP file, or would
//   be empty (scaling or shearing down to no pixels), does nothing;
// - the shears do nothing for an angle whose tangent is negative (|angle| mod 180 above 90), and
//   every operation taking an angle does nothing for a non-finite angle.
// `loadFromBmp` refuses anything shorter than the 54 bytes of the two headers.
//
// Operations are virtual in this order, which is the class's slot order; the destructor comes
// last so that `destroy` and `copy` keep the first two slots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/image_services.h"

namespace spotwise {

class BitmapImage {
  public:
    explicit BitmapImage(ImageServices services);
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    virtual void destroy();
    virtual std::unique_ptr<BitmapImage> copy() const;
    virtual bool loadFromBmp(const Bytes& bytes);
    virtual Bytes toPictureBytes() const;
    virtual int height() const;
    virtual int width() const;
    virtual void rotateClockwise();
    virtual void rotateHalfTurn();
    virtual void rotateCounterClockwise();
    // A positive angle turns the picture clockwise as displayed.
    virtual void rotate(float angle);
    virtual void blur();
    virtual void sharpen();
    virtual void emboss();
    // Colour bytes: bits 0-7 mixed into blue, 8-15 into green, 16-23 into red.
    virtual void blendColour(int colour, std::optional<float> alpha = std::nullopt);
    // Omitted, or outside 1..255: 128.
    virtual void solarize(std::optional<int> threshold = std::nullopt);
    virtual void diffuse();
    virtual void engrave();
    // Omitted, or outside 0..255: 3.
    virtual void sketch(std::optional<int> sensitivity = std::nullopt);
    virtual void gradientEdges();
    virtual void mosaic();
    virtual void tintLuminance(int channel);
    virtual void greyscale();
    virtual void threshold(int level);
    virtual void adjustBrightness(int delta);
    virtual void blackenNonWhite();
    virtual float averageBrightness() const;
    virtual bool crop(int x1, int y1, int x2, int y2);
    virtual void adjustContrast(int amount);
    virtual void invert();
    virtual void shearHorizontal(float angle);
    virtual void shearVertical(float angle);
    // Omitted or 0: 100.
    virtual void scale(std::optional<int> xPercent = std::nullopt,
                       std::optional<int> yPercent = std::nullopt);
    virtual void flipVertical();
    virtual void flipHorizontal();
    // blue + 256 * green + 65536 * red.
    virtual int pixel(int x, int y) const;
    virtual int pixelBrightness(int x, int y) const;
    // The colour is a system colour value: red in bits 0-7, blue in bits 16-23.
    virtual bool setPixel(int x, int y, int colour);
    virtual bool loadFromFile(const std::filesystem::path& path,
                              const std::string& format = "unknow");
    virtual bool loadFromPicture(const Bytes& bytes, const std::string& format = "unknow");
    virtual bool saveToFile(const std::filesystem::path& path, const std::string& format = "bmp");
    virtual bool encode(Bytes& out, const std::string& format = "bmp") const;
    // Window sizes: omitted 3; an even size grows by one; below 1 after that: nothing happens.
    virtual void medianFilter(int windowSize = 3);
    virtual void maxFilter(int windowSize = 3);
    virtual void minFilter(int windowSize = 3);
    virtual void boxBlur(int windowSize = 3);
    virtual void gaussianBlur3();
    virtual void gaussianBlur5();
    virtual void adaptiveThreshold();
    virtual bool normaliseTo24Bit(Bytes& bytes);

    virtual ~BitmapImage();

  private:
    ImageServices services_;
    Bytes bmpBytes_;
    std::int32_t pixelOffset_ = 0;
    std::int32_t imageSize_ = 0;
    std::int32_t rowStride_ = 0;
    std::int32_t pixelWidth_ = 0;
    std::int32_t pixelHeight_ = 0;
    std::int32_t depthWord_ = 0;
    std::int32_t rowPadding_ = 0;
};

// A white 24-bit BMP file of w x h pixels with a fresh 54-byte header; empty if w or h is below 1
// or the file would not fit the 32-bit size fields.
Bytes makeBlankBmp(std::int32_t w, std::int32_t h);

}  // namespace spotwise
