/*
 * Computes a synthetic scene as BMP bytes and keeps each requested size and encoding in
 * function-local maps, so only the first request pays for the work. Encoded forms start from the
 * default-size picture and pass through the shared host codecs. The returned references stay valid
 * as the maps grow, because std::map does not move its entries and nothing erases them.
 */
#include "bench_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "image/bitmap_image.h"
#include "platform/host_services.h"

namespace spotwise::bench {
namespace {

// Each step is reversible in 32 bits (xor-shifts and odd multipliers), so different inputs give
// different outputs; 0 stays 0.
std::uint32_t hashNoise(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

Bytes makePicture(int w, int h) {
    Bytes file = makeBlankBmp(w, h);
    // Rows are padded to a multiple of 4 bytes: w = 5 has 15 pixel bytes and a stride of 16.
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = file.data() + 54 + y * stride;
        for (int x = 0; x < w; ++x) {
            // Scene coordinates of the 1920 x 1080 picture; noise stays per pixel.
            const double sx = x * 1920.0 / w, sy = y * 1080.0 / h;
            // A sky-to-ground shading, a soft landscape, a few hard-edged objects and noise.
            const double sky = 90.0 + 100.0 * sy / 1080.0;
            const double hills = 40.0 * std::sin(sx * 0.004 + 1.3) * std::cos(sy * 0.006);
            // Taken from x and y, not sx and sy, so the texture keeps its period in pixels at
            // every size.
            const double texture = 18.0 * std::sin(x * 0.09 + y * 0.05);
            const double dx = sx - 1300.0, dy = sy - 420.0;
            const bool disc = dx * dx + dy * dy < 180.0 * 180.0;
            const bool block = sx > 300 && sx < 700 && sy > 150 && sy < 600;
            // Channels follow the BMP byte order blue, green, red, so c == 1 gives green the
            // strongest hills.
            for (int c = 0; c < 3; ++c) {
                double v = sky * (0.7 + 0.15 * c) + hills * (c == 1 ? 1.4 : 0.8) + texture;
                if (disc) v = 210.0 - 40.0 * c + 0.2 * dx;
                if (block) v = 30.0 + 25.0 * c + 0.1 * (sx - 300);
                // The remainder 0 to 16 less 8 gives noise from -8 to 8, repeatable because it
                // depends only on position, width and channel.
                const auto n =
                    static_cast<int>(hashNoise(static_cast<std::uint32_t>((y * w + x) * 3 + c)) %
                                     17) -
                    8;
                const double s = std::clamp(v + n, 0.0, 255.0);
                row[3 * x + c] = static_cast<std::uint8_t>(s);
            }
        }
    }
    return file;
}

}  // namespace

HostServices::HostServices()
    : files(makeHostFiles()), codecs(makeHostCodecs()), random(makeHostRandom()) {}

HostServices::~HostServices() = default;

HostServices& hostServices() {
    static HostServices services;
    return services;
}

const Bytes& benchPicture() {
    return benchPicture(kWidth, kHeight);
}

const Bytes& benchPicture(int w, int h) {
    static std::map<std::pair<int, int>, Bytes> pictures;
    auto it = pictures.find({w, h});
    if (it == pictures.end()) it = pictures.emplace(std::pair{w, h}, makePicture(w, h)).first;
    return it->second;
}

const Bytes& benchPictureAs(int encoder) {
    static std::map<int, Bytes> encoded;
    auto it = encoded.find(encoder);
    if (it == encoded.end()) {
        it = encoded
                 .emplace(encoder, hostServices().codecs->transcodePicture(benchPicture(), encoder))
                 .first;
    }
    return it->second;
}

}  // namespace spotwise::bench
