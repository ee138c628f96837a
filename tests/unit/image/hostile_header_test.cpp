/*
 * Runs the operations from the image operation table on BMP files with false header fields, on an
 * instance with nothing loaded, and with extreme arguments on a sound picture. Each run builds a
 * fresh ImageHarness, loads the bytes if there are any, calls op.run with one argument set and
 * then inspects the picture bytes and, in some tests, the outcome. The tests walk
 * imageOperations(), so an operation added to that table is covered without a change here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "image/operation_table.h"
#include "image_fixture.h"

namespace spotwise::test {
namespace {

// Writes v low byte first, the order BMP headers use, whatever the host's own order. The four
// bytes from at must already exist, as b is neither grown nor checked.
void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every operation of the table with each of these values in all of its argument places, and
// once with its arguments left off where they may be.
std::vector<OperationArguments> argumentSets(const ImageOperation& op) {
    std::vector<OperationArguments> sets;
    OperationArguments defaults;
    for (const auto& a : op.arguments)
        defaults.push_back(a.optional ? std::nullopt : std::optional<double>(1));
    // The defaults come first because a test below takes index 0. An operation without arguments
    // gets this set alone.
    sets.push_back(defaults);
    const double integers[] = {0, -1, 3, 4, kMin, kMax};
    const double reals[] = {-45.5, 89.9, 1e30, -1e-30, 400};
    for (std::size_t i = 0; i < 6 && !op.arguments.empty(); ++i) {
        OperationArguments set;
        for (const auto& a : op.arguments) {
            // Values are paired by position and i % 5 restarts the shorter list, so the sixth set
            // has kMax for integers and -45.5 for reals.
            set.push_back(a.kind == ArgumentKind::Integer ? integers[i] : reals[i % 5]);
        }
        sets.push_back(set);
    }
    return sets;
}

// One header patch: value replaces the 32 bits at byte offset field. In a BMP header 10 is the
// start of the pixels, 18 the width, 22 the height and 34 the image size.
struct Hostile {
    const char* name;
    std::size_t field;
    std::uint32_t value;
    // The brightness queries rebuild the row length from the width and so still read.
    bool brightnessStillReads = false;
};

TEST(BitmapImageSafety, HeadersReachingOutsideTheArrayLeaveThePictureAlone) {
    const Bytes good = makeBmp(4, 3, [](int x, int y) {
        return Bgr{std::uint8_t(x), std::uint8_t(y), 9};
    });
    const Hostile cases[] = {
        {"pixel offset past the end", 10, static_cast<std::uint32_t>(good.size() + 10)},
        {"negative pixel offset", 10, 0x80000000u},
        {"huge width", 18, static_cast<std::uint32_t>(kMax)},
        {"negative width", 18, static_cast<std::uint32_t>(-4)},
        {"image size far too large", 34, 0x7FFFFFF0u, true},
        {"rows one byte apart", 34, 3, true},
        {"huge height, rows 0 bytes apart", 22, 0x7FFFFFFF},
    };
    for (const Hostile& c : cases) {
        Bytes bmp = good;
        putLe32(bmp, c.field, c.value);
        for (const ImageOperation& op : imageOperations()) {
            for (const OperationArguments& args : argumentSets(op)) {
                ImageHarness h;
                // Loading has to succeed despite the bad header, so the refusal checked below
                // comes from the operation and not from the loader.
                ASSERT_TRUE(h.image.loadFromBmp(bmp));
                const OperationOutcome outcome = op.run(h.image, args);
                EXPECT_EQ(h.bytes(), bmp) << c.name << ": " << op.name;
                // width and height may report the patched fields, so they are exempt from the zero
                // result expected of a refusal.
                const bool reads = op.name == "width" || op.name == "height" ||
                                   (c.brightnessStillReads && (op.name == "pixelBrightness" ||
                                                               op.name == "averageBrightness"));
                if (!reads) {
                    EXPECT_EQ(outcome.integer, 0) << c.name << ": " << op.name;
                    EXPECT_EQ(outcome.real, 0.0f) << c.name << ": " << op.name;
                }
            }
        }
    }
}

TEST(BitmapImageSafety, StrideTimesHeightOverflowing32BitsIsRefusedByEveryOperation) {
    Bytes bmp = makeBmp(4, 3, [](int, int) { return Bgr{1, 2, 3}; });
    // Rows of 65536 pixels need no padding, so the true picture size is 3 * 2^32 bytes. A check on
    // the wrapped product would find that it fits.
    putLe32(bmp, 18, 0x10000);
    putLe32(bmp, 22, 0x10000);
    putLe32(bmp, 34, 0);  // (3 * 65536) * 65536 wraps to 0 in 32 bits
    for (const ImageOperation& op : imageOperations()) {
        ImageHarness h;
        ASSERT_TRUE(h.image.loadFromBmp(bmp));
        op.run(h.image, argumentSets(op)[0]);
        EXPECT_EQ(h.bytes(), bmp) << op.name;
    }
}

TEST(BitmapImageSafety, OddButInsideHeadersRunWithinTheArray) {
    // Rows running backwards into the header, pixels inside the header, rows far apart: strange
    // pictures, but every byte the header names lies inside the array. The run under the
    // address sanitizer is the check.
    const Bytes good = makeBmp(4, 3, [](int x, int y) {
        return Bgr{std::uint8_t(40 * x), std::uint8_t(60 * y), 9};
    });
    // An image size of -48 over 3 rows is a step of -16, so the rows start at 54, 38 and 22, the
    // last two inside the header.
    const Hostile cases[] = {
        {"rows running backwards", 34, static_cast<std::uint32_t>(-48)},
        {"pixels start inside the header", 10, 0},
        {"rows far apart", 34, 45},
    };
    for (const Hostile& c : cases) {
        Bytes bmp = good;
        putLe32(bmp, c.field, c.value);
        for (const ImageOperation& op : imageOperations()) {
            for (const OperationArguments& args : argumentSets(op)) {
                ImageHarness h;
                ASSERT_TRUE(h.image.loadFromBmp(bmp));
                op.run(h.image, args);
                EXPECT_FALSE(h.bytes().empty()) << c.name << ": " << op.name;
            }
        }
    }
}

TEST(BitmapImageSafety, EveryOperationOnAnEmptyInstanceDoesNothing) {
    for (const ImageOperation& op : imageOperations()) {
        for (const OperationArguments& args : argumentSets(op)) {
            ImageHarness h;
            const OperationOutcome outcome = op.run(h.image, args);
            EXPECT_TRUE(h.bytes().empty()) << op.name;
            EXPECT_EQ(outcome.integer, 0) << op.name;
        }
    }
}

TEST(BitmapImageSafety, ExtremeArgumentsOnANormalPictureStayInside) {
    const Bytes bmp = makeBmp(7, 5, [](int x, int y) {
        return Bgr{std::uint8_t(30 * x), std::uint8_t(50 * y), 9};
    });
    for (const ImageOperation& op : imageOperations()) {
        for (const OperationArguments& args : argumentSets(op)) {
            ImageHarness h;
            // QueuedRandom ignores the requested range, so an operation that draws gets these
            // values as they are, including -5 and 1000.
            h.random.draws = {-5, 0, 9, 10, 1000};
            h.load(bmp);
            op.run(h.image, args);
            const Bytes out = h.bytes();
            // The size may change, so no fixed result is compared. At least the header must
            // remain, which also makes it valid to read byte 28, the low byte of the bits per
            // pixel.
            ASSERT_GE(out.size(), 54u) << op.name;
            EXPECT_EQ(out[28], 24) << op.name;
        }
    }
}

}  // namespace
}  // namespace spotwise::test
