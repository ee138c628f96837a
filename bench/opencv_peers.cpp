// The peer of each operation in OpenCV, single-threaded, writing into a picture kept between
// calls as a caller of OpenCV would. A name with a ":variant" suffix is a second peer for the
// same operation; the report takes the faster one.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_picture.h"
#include "bench_registry.h"

namespace spotwise::bench {
namespace {

using Peer = std::function<void(const cv::Mat&, cv::Mat&)>;

// The step of 3 * kWidth leaves no room for padding, so kWidth has to be a multiple of four, the
// boundary BMP rows are padded to. The copy past the 54 header bytes is made on the first call,
// which falls in the untimed call runPair makes of each peer.
const cv::Mat& source() {
    static const cv::Mat mat =
        cv::Mat(kHeight, kWidth, CV_8UC3, const_cast<std::uint8_t*>(benchPicture().data()) + 54,
                3 * kWidth)
            .clone();
    return mat;
}

// The picture as it is seen, top row first. The pixel operations work on the stored rows
// (bottom-up, as ours do), which is the same work either way; an encoder compresses the rows in
// order, and ours writes the top row first, so its peer must be given the same order or the two
// compress different data (another size, another time).
const cv::Mat& shownSource() {
    // Flip code 0 turns the row order over and leaves each row as it is. The result is kept, so
    // only the first encode pays for it.
    static const cv::Mat mat = [] {
        cv::Mat flipped;
        cv::flip(source(), flipped, 0);
        return flipped;
    }();
    return mat;
}

// Weight n goes to row n / 3, column n % 3, so the fifth one (n = 4) lands on the centre (1, 1).
// The list must hold exactly nine weights: the Mat starts uninitialised and has no room for a
// tenth.
cv::Mat kernel3(std::initializer_list<float> weights, float scale) {
    cv::Mat k(3, 3, CV_32F);
    int n = 0;
    for (float w : weights) k.at<float>(n / 3, n % 3) = w * scale, ++n;
    return k;
}

cv::Mat gaussian5() {
    const float w[25] = {1,  4, 7, 4,  1,  4,  16, 26, 16, 4, 7, 26, 41,
                         26, 7, 4, 16, 26, 16, 4,  1,  4,  7, 4, 1};
    // The weights add up to 273 (17 + 66 + 107 + 66 + 17 by rows), so the divided kernel sums to
    // one and a flat area keeps its brightness.
    cv::Mat k(5, 5, CV_32F);
    for (int n = 0; n < 25; ++n) k.at<float>(n / 5, n % 5) = w[n] / 273.0f;
    return k;
}

// An affine warp, nearest neighbour, into a w x h picture with white outside the source.
Peer warp(cv::Mat m, int w, int h) {
    // m maps source to destination, as WARP_INVERSE_MAP is not set. The capture copies only the
    // Mat header; its reference count keeps the matrix alive as long as the peer.
    return [m, w, h](const cv::Mat& s, cv::Mat& d) {
        cv::warpAffine(s, d, m, cv::Size(w, h), cv::INTER_NEAREST, cv::BORDER_CONSTANT,
                       cv::Scalar(255, 255, 255));
    };
}

// The result is the box around the turned picture: 1920 x 1080 at 30 degrees gives 1662.8 + 540 =
// 2202.8, so 2203 columns, and 960 + 935.3 = 1895.3, so 1895 rows. The sums fit 0 to 90 degrees
// only, where neither sine nor cosine is negative.
Peer rotation(double degrees) {
    const double t = degrees * CV_PI / 180;
    const int w = static_cast<int>(std::floor(kWidth * std::cos(t) + kHeight * std::sin(t) + 0.5));
    const int h = static_cast<int>(std::floor(kWidth * std::sin(t) + kHeight * std::cos(t) + 0.5));
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kWidth / 2.0f, kHeight / 2.0f), -degrees, 1.0);
    // The matrix turns about the centre of the source; this shift takes that centre to the middle
    // of the larger picture, or corners would be cut off.
    m.at<double>(0, 2) += (w - kWidth) / 2.0;
    m.at<double>(1, 2) += (h - kHeight) / 2.0;
    return warp(m, w, h);
}

// Horizontally x becomes x + t * y, so the picture widens by t * kHeight: at 20 degrees t is
// 0.364, and 1080 rows add 393 columns. A negative angle would push pixels to negative
// coordinates, outside the result.
Peer shear(double degrees, bool horizontal) {
    const double t = std::tan(degrees * CV_PI / 180);
    cv::Mat m = cv::Mat::eye(2, 3, CV_64F);
    if (horizontal) {
        m.at<double>(0, 1) = t;
        return warp(m, static_cast<int>(kWidth + t * kHeight + 0.5), kHeight);
    }
    m.at<double>(1, 0) = t;
    return warp(m, kWidth, static_cast<int>(kHeight + t * kWidth + 0.5));
}

Peer filter3(cv::Mat k) {
    // Depth -1 keeps the 8-bit depth of the source, so sums are clamped to 0..255. filter2D does
    // not mirror the kernel: each weight applies to the neighbour at its own place.
    return [k](const cv::Mat& s, cv::Mat& d) { cv::filter2D(s, d, -1, k); };
}

// Through grey and back to three channels, as our picture stays a colour picture.
Peer viaGrey(std::function<void(const cv::Mat&, cv::Mat&)> onGrey) {
    return [onGrey](const cv::Mat& s, cv::Mat& d) {
        // One pair of buffers per thread serves all peers made here, as they share this lambda;
        // the picture size never changes, so the buffers are allocated once.
        thread_local cv::Mat grey, out;
        cv::cvtColor(s, grey, cv::COLOR_BGR2GRAY);
        onGrey(grey, out);
        cv::cvtColor(out, d, cv::COLOR_GRAY2BGR);
    };
}

const std::vector<std::pair<const char*, Peer>>& peers() {
    // The channels go in the order blue, green, red: this is the 0x3060C0 that our blendColour
    // gets.
    static const cv::Mat colour(kHeight, kWidth, CV_8UC3, cv::Scalar(0xC0, 0x60, 0x30));
    static cv::Mat contrastTable = [] {
        cv::Mat t(1, 256, CV_8U);
        // Stretches by 1.96 about the middle 127.5 and clamps: 100 becomes 73.6, stored as 74,
        // while 0 (-122.4) ends at 0 and 200 (269.6) at 255.
        for (int v = 0; v < 256; ++v)
            t.at<std::uint8_t>(v) = cv::saturate_cast<std::uint8_t>((v - 127.5) * 1.96 + 127.5);
        return t;
    }();
    static const std::vector<std::pair<const char*, Peer>> table = {
        {"adjustBrightness",
         [](const cv::Mat& s, cv::Mat& d) { cv::add(s, cv::Scalar(50, 50, 50), d); }},
        {"invert", [](const cv::Mat& s, cv::Mat& d) { cv::bitwise_not(s, d); }},
        {"adjustContrast", [](const cv::Mat& s, cv::Mat& d) { cv::LUT(s, contrastTable, d); }},
        {"adjustContrast:convertScaleAbs",
         [](const cv::Mat& s, cv::Mat& d) { cv::convertScaleAbs(s, d, 1.96, -122.4); }},
        {"blendColour",
         [](const cv::Mat& s, cv::Mat& d) { cv::addWeighted(s, 0.7, colour, 0.3, 0, d); }},
        {"greyscale", viaGrey([](const cv::Mat& g, cv::Mat& o) { g.copyTo(o); })},
        {"threshold", viaGrey([](const cv::Mat& g, cv::Mat& o) {
             // The comparison is strict: 127 turns black and 128 is the first value to turn white.
             cv::threshold(g, o, 127, 255, cv::THRESH_BINARY);
         })},
        {"averageBrightness",
         [](const cv::Mat& s, cv::Mat&) { benchmark::DoNotOptimize(cv::mean(s)); }},
        {"rotateClockwise",
         [](const cv::Mat& s, cv::Mat& d) { cv::rotate(s, d, cv::ROTATE_90_CLOCKWISE); }},
        {"rotateHalfTurn", [](const cv::Mat& s, cv::Mat& d) { cv::rotate(s, d, cv::ROTATE_180); }},
        {"rotateCounterClockwise",
         [](const cv::Mat& s, cv::Mat& d) { cv::rotate(s, d, cv::ROTATE_90_COUNTERCLOCKWISE); }},
        {"flipVertical", [](const cv::Mat& s, cv::Mat& d) { cv::flip(s, d, 0); }},
        {"flipHorizontal", [](const cv::Mat& s, cv::Mat& d) { cv::flip(s, d, 1); }},
        {"rotate30", rotation(30)},
        {"shearHorizontal20", shear(20, true)},
        {"shearVertical20", shear(20, false)},
        {"scale50",
         [](const cv::Mat& s, cv::Mat& d) {
             cv::resize(s, d, cv::Size(), 0.5, 0.5, cv::INTER_NEAREST);
         }},
        {"scale150",
         [](const cv::Mat& s, cv::Mat& d) {
             cv::resize(s, d, cv::Size(), 1.5, 1.5, cv::INTER_NEAREST);
         }},
        {"crop",
         [](const cv::Mat& s, cv::Mat& d) { s(cv::Rect(320, 180, 1280, 720)).copyTo(d); }},
        {"boxBlur3", [](const cv::Mat& s, cv::Mat& d) { cv::blur(s, d, cv::Size(3, 3)); }},
        {"boxBlur5", [](const cv::Mat& s, cv::Mat& d) { cv::blur(s, d, cv::Size(5, 5)); }},
        {"blur", [](const cv::Mat& s, cv::Mat& d) { cv::blur(s, d, cv::Size(3, 3)); }},
        {"gaussianBlur3",
         [](const cv::Mat& s, cv::Mat& d) { cv::GaussianBlur(s, d, cv::Size(3, 3), 0); }},
        {"gaussianBlur5", filter3(gaussian5())},
        {"medianFilter3", [](const cv::Mat& s, cv::Mat& d) { cv::medianBlur(s, d, 3); }},
        {"medianFilter5", [](const cv::Mat& s, cv::Mat& d) { cv::medianBlur(s, d, 5); }},
        {"maxFilter3", [](const cv::Mat& s, cv::Mat& d) { cv::dilate(s, d, cv::Mat()); }},
        {"minFilter3", [](const cv::Mat& s, cv::Mat& d) { cv::erode(s, d, cv::Mat()); }},
        {"sharpen", filter3(kernel3({-0.5f, 0, 0, 0, 1.5f, 0, 0, 0, 0}, 1))},
        {"emboss", filter3(kernel3({0, 0, 0, 0, 1, 0, 0, 0, -1}, 1))},
        {"engrave", filter3(kernel3({0, 0, 0, 0, -1, 0, 0, 0, 2}, 1))},
        {"gradientEdges", filter3(kernel3({0, 0, 0, -1, 2, 0, 0, -1, 0}, 1))},
        {"sketch", filter3(kernel3({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1))},
        {"diffuse", filter3(kernel3({1, 1, 1, 1, 1, 1, 1, 1, 1}, 1.0f / 9))},
        {"mosaic",
         [](const cv::Mat& s, cv::Mat& d) {
             thread_local cv::Mat small;
             // Shrinking by area averages each 3 x 3 block, and enlarging by the same whole factor
             // repeats that average over the block.
             cv::resize(s, small, cv::Size(kWidth / 3, kHeight / 3), 0, 0, cv::INTER_AREA);
             cv::resize(small, d, s.size(), 0, 0, cv::INTER_AREA);
         }},
        {"adaptiveThreshold", viaGrey([](const cv::Mat& g, cv::Mat& o) {
             // The block size has to be odd, which the + 1 ensures: 1920 columns give 241, or 120
             // pixels to either side. With 0 taken off the mean, a pixel equal to it turns black.
             cv::adaptiveThreshold(g, o, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                                   2 * (kWidth / 16) + 1, 0);
         })},
    };
    return table;
}

// The encoder number must be the one decodeAs gets for the same operation, so that both sides
// decode the same bytes. They are fetched here, before any timing, and have to outlive the Side,
// which keeps only their address.
Side decodePeer(int encoder) {
    const Bytes* encoded = &benchPictureAs(encoder);
    return Side{{},
                [encoded] {
                    const cv::Mat input(1, static_cast<int>(encoded->size()), CV_8U,
                                        const_cast<std::uint8_t*>(encoded->data()));
                    benchmark::DoNotOptimize(cv::imdecode(input, cv::IMREAD_COLOR).data);
                },
                {}};
}

// The encoders run with our codecs' settings (zlib's default level and strategy, quality 75, LZW
// with the horizontal predictor) so that both sides do the same work.
Side encodePeer(const char* extension, std::vector<int> parameters) {
    // Shared by both functions below: run fills the vector and bytes reports its size, so bytes
    // means something only after a run.
    auto out = std::make_shared<std::vector<std::uint8_t>>();
    return Side{{},
                [out, extension, parameters] {
                    cv::imencode(extension, shownSource(), *out, parameters);
                    benchmark::DoNotOptimize(out->data());
                },
                [out] { return static_cast<double>(out->size()); }};
}

Side pixelPeer(const Peer& peer) {
    // OpenCV reallocates a destination only when its size or type changes, so after the first,
    // untimed call the peer writes into memory it already has.
    auto dst = std::make_shared<cv::Mat>();
    return Side{{},
                [peer, dst] {
                    peer(source(), *dst);
                    benchmark::DoNotOptimize(dst->data);
                },
                {}};
}

}  // namespace

// bench/no_peers.cpp defines the same two functions, so a program links one of the two files,
// never both.
bool havePeers() {
    return true;
}

std::vector<Side> peersOf(const std::string& operation) {
    // Zero makes OpenCV run everything on the calling thread. The timer reads the processor time
    // of that thread alone, so work handed to others would go uncounted.
    cv::setNumThreads(0);
    std::vector<Side> sides;
    for (const auto& [name, peer] : peers()) {
        const std::string n = name;
        // The colon keeps the prefix match to variants: adjustContrast finds itself and
        // adjustContrast:convertScaleAbs, but boxBlur would not find boxBlur3. An unknown name
        // gives an empty list, and runPair then leaves the peer counters out.
        if (n == operation || n.rfind(operation + ":", 0) == 0) sides.push_back(pixelPeer(peer));
    }
    if (operation == "decodePng") sides.push_back(decodePeer(5));
    if (operation == "decodeJpeg") sides.push_back(decodePeer(2));
    if (operation == "decodeTiff") sides.push_back(decodePeer(4));
    if (operation == "encodePng") {
        // Our libpng writer's defaults: level 6, the filtered strategy, adaptive row filters.
        sides.push_back(
            encodePeer(".png", {cv::IMWRITE_PNG_COMPRESSION, 6, cv::IMWRITE_PNG_STRATEGY,
                                cv::IMWRITE_PNG_STRATEGY_FILTERED}));
    }
    if (operation == "encodeJpeg") {
        sides.push_back(encodePeer(".jpg", {cv::IMWRITE_JPEG_QUALITY, 75}));
    }
    if (operation == "encodeTiff") sides.push_back(encodePeer(".tiff", {}));
    return sides;
}

}  // namespace spotwise::bench
