#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "bench_picture.h"
#include "bench_registry.h"
#include "image/bitmap_image.h"

namespace spotwise::bench {
namespace {

using Operation = std::function<void(BitmapImage&)>;

// Each iteration starts from the untouched picture; reloading it is not timed.
void runOperation(benchmark::State& state, const Operation& operation) {
    BitmapImage image(hostServices().image());
    for (auto _ : state) {
        state.PauseTiming();
        image.loadFromBmp(benchPicture());
        state.ResumeTiming();
        operation(image);
    }
    benchmark::DoNotOptimize(image.width());
}

const std::vector<std::pair<const char*, Operation>>& operations() {
    static const std::vector<std::pair<const char*, Operation>> table = {
        {"adjustBrightness", [](BitmapImage& i) { i.adjustBrightness(50); }},
        {"invert", [](BitmapImage& i) { i.invert(); }},
        {"adjustContrast", [](BitmapImage& i) { i.adjustContrast(40); }},
        {"blendColour", [](BitmapImage& i) { i.blendColour(0x3060C0, 0.3f); }},
        {"greyscale", [](BitmapImage& i) { i.greyscale(); }},
        {"threshold", [](BitmapImage& i) { i.threshold(128); }},
        {"averageBrightness",
         [](BitmapImage& i) { benchmark::DoNotOptimize(i.averageBrightness()); }},
        {"rotateClockwise", [](BitmapImage& i) { i.rotateClockwise(); }},
        {"rotateHalfTurn", [](BitmapImage& i) { i.rotateHalfTurn(); }},
        {"rotateCounterClockwise", [](BitmapImage& i) { i.rotateCounterClockwise(); }},
        {"flipVertical", [](BitmapImage& i) { i.flipVertical(); }},
        {"flipHorizontal", [](BitmapImage& i) { i.flipHorizontal(); }},
        {"rotate30", [](BitmapImage& i) { i.rotate(30.0f); }},
        {"shearHorizontal20", [](BitmapImage& i) { i.shearHorizontal(20.0f); }},
        {"shearVertical20", [](BitmapImage& i) { i.shearVertical(20.0f); }},
        {"scale50", [](BitmapImage& i) { i.scale(50, 50); }},
        {"scale150", [](BitmapImage& i) { i.scale(150, 150); }},
        {"crop", [](BitmapImage& i) { i.crop(320, 180, 1599, 899); }},
        {"boxBlur3", [](BitmapImage& i) { i.boxBlur(3); }},
        {"boxBlur5", [](BitmapImage& i) { i.boxBlur(5); }},
        {"blur", [](BitmapImage& i) { i.blur(); }},
        {"gaussianBlur3", [](BitmapImage& i) { i.gaussianBlur3(); }},
        {"gaussianBlur5", [](BitmapImage& i) { i.gaussianBlur5(); }},
        {"medianFilter3", [](BitmapImage& i) { i.medianFilter(3); }},
        {"medianFilter5", [](BitmapImage& i) { i.medianFilter(5); }},
        {"maxFilter3", [](BitmapImage& i) { i.maxFilter(3); }},
        {"minFilter3", [](BitmapImage& i) { i.minFilter(3); }},
        {"sharpen", [](BitmapImage& i) { i.sharpen(); }},
        {"emboss", [](BitmapImage& i) { i.emboss(); }},
        {"engrave", [](BitmapImage& i) { i.engrave(); }},
        {"gradientEdges", [](BitmapImage& i) { i.gradientEdges(); }},
        {"sketch", [](BitmapImage& i) { i.sketch(); }},
        {"diffuse", [](BitmapImage& i) { i.diffuse(); }},
        {"mosaic", [](BitmapImage& i) { i.mosaic(); }},
        {"adaptiveThreshold", [](BitmapImage& i) { i.adaptiveThreshold(); }},
    };
    return table;
}

// The floor every point operation is held against: one pass over the pixel data.
void copyPixels(benchmark::State& state) {
    const Bytes& picture = benchPicture();
    Bytes target(picture.size() - 54);
    for (auto _ : state) {
        std::memcpy(target.data(), picture.data() + 54, target.size());
        benchmark::ClobberMemory();
    }
}

void decodeAs(benchmark::State& state, int encoder) {
    const Bytes& encoded = benchPictureAs(encoder);
    Codecs& codecs = *hostServices().codecs;
    for (auto _ : state) benchmark::DoNotOptimize(codecs.transcodePicture(encoded, 1).size());
}

void encodeAs(benchmark::State& state, const char* format) {
    BitmapImage image(hostServices().image());
    image.loadFromBmp(benchPicture());
    Bytes out;
    for (auto _ : state) {
        image.encode(out, format);
        benchmark::DoNotOptimize(out.size());
    }
}

}  // namespace

void registerOurBenchmarks() {
    tuned(benchmark::RegisterBenchmark("memcpy/pixels", copyPixels));
    for (const auto& [name, operation] : operations()) {
        tuned(benchmark::RegisterBenchmark((std::string("ours/") + name).c_str(), runOperation,
                                           operation));
    }
    const std::pair<const char*, int> decoders[] = {{"Png", 5}, {"Jpeg", 2}, {"Tiff", 4}};
    for (const auto& [name, encoder] : decoders) {
        tuned(benchmark::RegisterBenchmark((std::string("ours/decode") + name).c_str(), decodeAs,
                                           encoder));
    }
    const std::pair<const char*, const char*> encoders[] = {
        {"Png", "png"}, {"Jpeg", "jpg"}, {"Tiff", "tiff"}};
    for (const auto& [name, format] : encoders) {
        tuned(benchmark::RegisterBenchmark((std::string("ours/encode") + name).c_str(), encodeAs,
                                           format));
    }
}

}  // namespace spotwise::bench
