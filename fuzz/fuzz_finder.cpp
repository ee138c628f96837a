// The finder on arbitrary bytes: as a screen of arbitrary size and row order (located, then
// searched for differences), as two pictures of arbitrary sizes (searched directly), or as a
// picture file's bytes. The input's pixel bytes are repeated to fill the picture, so that short
// inputs still make large, patterned screens. Results must stay inside the pictures.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "finder/finder.h"

namespace {

// Keeps one run short: at most 2^16 pixels a picture (256 x 256), room for a pair of the
// smallest pictures (96 x 72).
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 16;

struct Shape {
    std::int32_t width, height, padding;
    bool bottomUp;
};

Shape consumeShape(FuzzedDataProvider& data) {
    Shape s{};
    s.width = data.ConsumeIntegralInRange<std::int32_t>(0, 4096);
    s.height = data.ConsumeIntegralInRange<std::int32_t>(0, 4096);
    if (std::int64_t{s.width} * s.height > kMaxPixels) {
        s.height = static_cast<std::int32_t>(kMaxPixels / std::max(s.width, 1));
    }
    s.padding = data.ConsumeIntegralInRange<std::int32_t>(0, 3);
    s.bottomUp = data.ConsumeBool();
    return s;
}

struct Picture {
    std::vector<std::uint8_t> bytes;
    spotwise::BgrView view;
};

// The pixel bytes are `fill` repeated from `start` on.
Picture makePicture(const Shape& s, const std::vector<std::uint8_t>& fill, std::size_t start) {
    const std::size_t stride =
        static_cast<std::size_t>(s.width) * 3 + static_cast<std::size_t>(s.padding);
    Picture p;
    p.bytes.resize(std::max<std::size_t>(1, stride * static_cast<std::size_t>(s.height)));
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
        p.bytes[i] = fill.empty() ? 0 : fill[(start + i) % fill.size()];
    }
    const auto rowStride = static_cast<std::ptrdiff_t>(stride);
    p.view = {
        s.bottomUp && s.height > 0 ? p.bytes.data() + rowStride * (s.height - 1) : p.bytes.data(),
        s.width, s.height, s.bottomUp ? -rowStride : rowStride};
    return p;
}

bool inside(const spotwise::FoundBox& box, std::int32_t width, std::int32_t height) {
    return box.left >= 0 && box.top >= 0 && box.width >= 1 && box.height >= 1 &&
           std::int64_t{box.left} + box.width <= width &&
           std::int64_t{box.top} + box.height <= height;
}

void checkDifferences(spotwise::BgrView picture1, spotwise::BgrView picture2, bool mirrored) {
    for (const spotwise::FoundBox& box : spotwise::findDifferences(picture1, picture2, mirrored)) {
        if (!inside(box, picture1.width, picture1.height)) __builtin_trap();
    }
}

void locateAndFind(spotwise::BgrView screen) {
    const std::optional<spotwise::PicturePair> pair = spotwise::locatePicturePair(screen);
    if (!pair) return;
    const spotwise::FoundBox& a = pair->first;
    const spotwise::FoundBox& b = pair->second;
    if (!inside(a, screen.width, screen.height) || !inside(b, screen.width, screen.height) ||
        a.width != b.width || a.height != b.height || a.width < 96 || a.height < 72) {
        __builtin_trap();
    }
    checkDifferences(spotwise::subView(screen, a), spotwise::subView(screen, b), pair->mirrored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int mode = data.ConsumeIntegralInRange<int>(0, 2);
    if (mode == 2) {
        const std::vector<std::uint8_t> file = data.ConsumeRemainingBytes<std::uint8_t>();
        const spotwise::BgrView view = spotwise::viewOfBmpPixels(file.data(), file.size());
        if (view.pixels) locateAndFind(view);
        return 0;
    }
    if (mode == 0) {
        const Shape shape = consumeShape(data);
        const auto fill = data.ConsumeRemainingBytes<std::uint8_t>();
        const Picture screen = makePicture(shape, fill, 0);
        locateAndFind(screen.view);
        return 0;
    }
    const bool mirrored = data.ConsumeBool();
    const Shape shape1 = consumeShape(data);
    const Shape shape2 = data.ConsumeBool() ? shape1 : consumeShape(data);
    const auto start2 = data.ConsumeIntegral<std::uint16_t>();
    const auto fill = data.ConsumeRemainingBytes<std::uint8_t>();
    const Picture first = makePicture(shape1, fill, 0);
    const Picture second = makePicture(shape2, fill, start2);
    checkDifferences(first.view, second.view, mirrored);
    return 0;
}
