/*
 * Builds the table of operations measured on our side, and the plain memory copy that serves as
 * their floor. An entry holds a name, a family and a function that makes a Side for a given
 * picture size; images and buffers are set up only when that function is called, not when the
 * table is built. Pixel operations reload their picture before each run, while codecs ignore the
 * size and work on prepared data. The functions of a Side reach their common image or buffer
 * through a shared_ptr, so copies of the Side use the same one. The names are also the keys by
 * which peersOf finds the counterpart, so both tables have to spell them alike.
 */
#include <cstring>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "bench_picture.h"
#include "bench_registry.h"
#include "image/bitmap_image.h"

namespace spotwise::bench {
namespace {

using Operation = std::function<void(BitmapImage&)>;

// Each call starts from the untouched picture; reloading it is the untimed preparation.
Side onFreshPicture(const Operation& operation, int w, int h) {
    auto image = std::make_shared<BitmapImage>(hostServices().image());
    const Bytes* picture = &benchPicture(w, h);
    // The operations work on the image in place, so the reload has to precede every run: a second
    // rotateClockwise without it would start from the turned picture. The picture itself is kept
    // by address and must outlive the Side.
    return Side{[image, picture] { image->loadFromBmp(*picture); },
                [image, operation] {
                    operation(*image);
                    benchmark::DoNotOptimize(image->width());
                },
                {}};
}

// The encoded picture is fetched while the Side is made, outside the timed call. There is nothing
// to prepare, as the input is const and serves every run unchanged.
Side decodeAs(int encoder) {
    const Bytes* encoded = &benchPictureAs(encoder);
    return Side{
        {},
        [encoded] {
            benchmark::DoNotOptimize(hostServices().codecs->transcodePicture(*encoded, 1).size());
        },
        {}};
}

Side encodeAs(const char* format) {
    auto image = std::make_shared<BitmapImage>(hostServices().image());
    // Loaded once and never again, which relies on encode leaving the image as it was. The output
    // buffer is kept between runs, and bytes reads the size the latest run left in it.
    image->loadFromBmp(benchPicture());
    auto out = std::make_shared<Bytes>();
    return Side{{},
                [image, out, format] {
                    image->encode(*out, format);
                    benchmark::DoNotOptimize(out->data());
                },
                [out] { return static_cast<double>(out->size()); }};
}

OurOperation pixelOperation(const char* name, Family family, Operation operation) {
    // The size is passed through at the time of the call, so the same entry serves runPair at
    // kWidth x kHeight and runSizes at each of its sizes.
    return OurOperation{name, family,
                        [operation](int w, int h) { return onFreshPicture(operation, w, h); }};
}

OurOperation codec(const char* name, std::function<Side()> side) {
    // Both size arguments are dropped, so a codec entry would repeat the same work at every size;
    // followedOverSizes selects none of them.
    return OurOperation{name, Family::Codec, [side](int, int) { return side(); }};
}

}  // namespace

// The arguments have to describe the same work as the peer table. Crop, for one, takes two
// corners, both included: 320 to 1599 is 1280 columns and 180 to 899 is 720 rows, the peer's
// Rect(320, 180, 1280, 720).
const std::vector<OurOperation>& ourOperations() {
    using F = Family;
    // Static because registerInterleavedPairs hands out the addresses of the entries, and the
    // benchmarks use them long after registration.
    static const std::vector<OurOperation> table = {
        pixelOperation("adjustBrightness", F::Point,
                       [](BitmapImage& i) { i.adjustBrightness(50); }),
        pixelOperation("invert", F::Point, [](BitmapImage& i) { i.invert(); }),
        pixelOperation("adjustContrast", F::Point, [](BitmapImage& i) { i.adjustContrast(40); }),
        pixelOperation("blendColour", F::Point,
                       [](BitmapImage& i) { i.blendColour(0x3060C0, 0.3f); }),
        pixelOperation("greyscale", F::Point, [](BitmapImage& i) { i.greyscale(); }),
        pixelOperation("threshold", F::Point, [](BitmapImage& i) { i.threshold(128); }),
        pixelOperation("averageBrightness", F::Point,
                       [](BitmapImage& i) { benchmark::DoNotOptimize(i.averageBrightness()); }),
        pixelOperation("rotateClockwise", F::Geometry, [](BitmapImage& i) { i.rotateClockwise(); }),
        pixelOperation("rotateHalfTurn", F::Geometry, [](BitmapImage& i) { i.rotateHalfTurn(); }),
        pixelOperation("rotateCounterClockwise", F::Geometry,
                       [](BitmapImage& i) { i.rotateCounterClockwise(); }),
        pixelOperation("flipVertical", F::Geometry, [](BitmapImage& i) { i.flipVertical(); }),
        pixelOperation("flipHorizontal", F::Geometry, [](BitmapImage& i) { i.flipHorizontal(); }),
        pixelOperation("rotate30", F::Geometry, [](BitmapImage& i) { i.rotate(30.0f); }),
        pixelOperation("shearHorizontal20", F::Geometry,
                       [](BitmapImage& i) { i.shearHorizontal(20.0f); }),
        pixelOperation("shearVertical20", F::Geometry,
                       [](BitmapImage& i) { i.shearVertical(20.0f); }),
        pixelOperation("scale50", F::Geometry, [](BitmapImage& i) { i.scale(50, 50); }),
        pixelOperation("scale150", F::Geometry, [](BitmapImage& i) { i.scale(150, 150); }),
        pixelOperation("crop", F::Geometry, [](BitmapImage& i) { i.crop(320, 180, 1599, 899); }),
        pixelOperation("boxBlur3", F::Window, [](BitmapImage& i) { i.boxBlur(3); }),
        pixelOperation("boxBlur5", F::Window, [](BitmapImage& i) { i.boxBlur(5); }),
        pixelOperation("blur", F::Window, [](BitmapImage& i) { i.blur(); }),
        pixelOperation("gaussianBlur3", F::Window, [](BitmapImage& i) { i.gaussianBlur3(); }),
        pixelOperation("gaussianBlur5", F::Window, [](BitmapImage& i) { i.gaussianBlur5(); }),
        pixelOperation("medianFilter3", F::Window, [](BitmapImage& i) { i.medianFilter(3); }),
        pixelOperation("medianFilter5", F::Window, [](BitmapImage& i) { i.medianFilter(5); }),
        pixelOperation("maxFilter3", F::Window, [](BitmapImage& i) { i.maxFilter(3); }),
        pixelOperation("minFilter3", F::Window, [](BitmapImage& i) { i.minFilter(3); }),
        pixelOperation("sharpen", F::Effect, [](BitmapImage& i) { i.sharpen(); }),
        pixelOperation("emboss", F::Effect, [](BitmapImage& i) { i.emboss(); }),
        pixelOperation("engrave", F::Effect, [](BitmapImage& i) { i.engrave(); }),
        pixelOperation("gradientEdges", F::Effect, [](BitmapImage& i) { i.gradientEdges(); }),
        pixelOperation("sketch", F::Effect, [](BitmapImage& i) { i.sketch(); }),
        pixelOperation("diffuse", F::Effect, [](BitmapImage& i) { i.diffuse(); }),
        pixelOperation("mosaic", F::Effect, [](BitmapImage& i) { i.mosaic(); }),
        pixelOperation("adaptiveThreshold", F::Effect,
                       [](BitmapImage& i) { i.adaptiveThreshold(); }),
        codec("decodePng", [] { return decodeAs(5); }),
        codec("decodeJpeg", [] { return decodeAs(2); }),
        codec("decodeTiff", [] { return decodeAs(4); }),
        codec("encodePng", [] { return encodeAs("png"); }),
        codec("encodeJpeg", [] { return encodeAs("jpg"); }),
        codec("encodeTiff", [] { return encodeAs("tiff"); }),
    };
    return table;
}

Side copyPixels(int w, int h) {
    const Bytes* picture = &benchPicture(w, h);
    // The 54 bytes of headers are left out, so only pixel data is copied: 1280 x 720 at three
    // bytes each is 2764800 bytes. The target is allocated once, outside the timed call.
    auto target = std::make_shared<Bytes>(picture->size() - 54);
    return Side{{},
                [picture, target] {
                    std::memcpy(target->data(), picture->data() + 54, target->size());
                    // Nothing reads the target, so the compiler could drop the copy; this makes it
                    // assume that the memory is used.
                    benchmark::ClobberMemory();
                },
                {}};
}

}  // namespace spotwise::bench
