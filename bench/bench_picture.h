// The picture every benchmark works on: 1920 x 1080, 24 bits, photo-like (smooth shading, fine
// texture, hard-edged shapes and sensor noise), the same on every run; other sizes show the same
// scene.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace spotwise::bench {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 24-bit BMP file with a 54-byte header.
const Bytes& benchPicture();

// The same scene at another size (the scaling figures), kept once made.
const Bytes& benchPicture(int w, int h);

// The picture encoded by our codecs in `encoder`'s format (2 JPEG, 4 TIFF, 5 PNG).
const Bytes& benchPictureAs(int encoder);

// The host services for a BitmapImage outside the program.
struct HostServices {
    std::unique_ptr<Files> files;
    std::unique_ptr<Codecs> codecs;
    std::unique_ptr<RandomSource> random;

    HostServices();
    ~HostServices();
    ImageServices image() { return ImageServices{*files, *codecs, *random}; }
};

HostServices& hostServices();

}  // namespace spotwise::bench
