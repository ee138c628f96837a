/*
 * Exercises how a picture is loaded, copied, decoded, encoded and saved, with the harness
 * supplying fake codecs and files. Bytes go in through loadFromBmp, loadFromPicture or
 * loadFromFile, and the tests compare what the picture or the fake files hold afterwards. The fake
 * codecs record the encoder number of each transcode call, so the route taken can be checked as
 * well as the result.
 */
#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "image_fixture.h"

namespace spotwise::test {
namespace {

// Stores v lowest byte first, as BMP header fields are, whatever the host's byte order; b must
// already reach at + 4.
void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(BitmapImageLoad, RefusesShortArraysAndOtherDepthsKeepingThePicture) {
    ImageHarness h;
    const Bytes held = uniformBmp(2, 2, {1, 2, 3});
    ASSERT_TRUE(h.image.loadFromBmp(held));

    Bytes depth32 = uniformBmp(2, 2, {9, 9, 9});
    depth32[28] = 32;
    Bytes compressed = uniformBmp(2, 2, {9, 9, 9});
    compressed[30] = 1;  // low half of the compression field
    Bytes shortWith24(40, 0);
    shortWith24[28] = 24;  // 29 to 53 bytes would read as 24 bits deep without the length check
    const Bytes whole = uniformBmp(2, 2, {});
    // 53 bytes is one short of the 54-byte header; the last two arrays have full length and differ
    // from a loadable one in a single field.
    const Bytes cases[] = {Bytes{},     Bytes(31, 0),
                           shortWith24, Bytes(whole.begin(), whole.begin() + 53),
                           depth32,     compressed};
    for (const Bytes& bytes : cases) {
        EXPECT_FALSE(h.image.loadFromBmp(bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(h.bytes(), held);
        EXPECT_EQ(h.image.width(), 2);
    }
}

TEST(BitmapImageLoad, ImageSizeZeroIsRebuiltFromWidthAndPadding) {
    ImageHarness h;
    // Width 1: three pixel bytes and one padding byte per row.
    Bytes one = makeBmp(1, 2, [](int, int y) { return Bgr{std::uint8_t(10 + y), 0, 0}; });
    putLe32(one, 34, 0);
    h.load(one);
    EXPECT_EQ(h.image.pixel(0, 1), 11);
    EXPECT_EQ(h.image.pixel(0, 0), 10);

    // Four pixels fill 12 bytes exactly, so no padding may be added: with a stride of 16, pixel
    // (0, 1) would not read 4.
    Bytes four = makeBmp(4, 2, [](int x, int y) { return Bgr{std::uint8_t(x + 4 * y), 0, 0}; });
    putLe32(four, 34, 0);
    h.load(four);
    EXPECT_EQ(h.image.pixel(0, 1), 4);
    EXPECT_EQ(h.image.pixel(3, 1), 7);
}

// The height is kept as given, sign included, while the pixel operations change nothing, so the
// three rows in the array stay as loaded.
TEST(BitmapImageLoad, ZeroOrNegativeHeightIsAcceptedAndVisitsNoRows) {
    for (std::int32_t height : {0, -3}) {
        ImageHarness h;
        Bytes bmp = uniformBmp(2, 3, {100, 100, 100});
        putLe32(bmp, 22, static_cast<std::uint32_t>(height));
        ASSERT_TRUE(h.image.loadFromBmp(bmp));
        EXPECT_EQ(h.image.height(), height);
        h.image.adjustBrightness(50);
        h.image.invert();
        EXPECT_EQ(h.bytes(), bmp);
    }
}

TEST(BitmapImageCore, BrightnessClampsAndLeavesHeadersAndPaddingAlone) {
    ImageHarness h;
    const Bytes bmp = makeBmp(3, 2, [](int x, int) {
        return x == 0 ? Bgr{30, 200, 230} : Bgr{0, 128, 255};
    });
    h.load(bmp).adjustBrightness(-50);
    EXPECT_EQ(h.at(0, 0), (Bgr{0, 150, 180}));
    EXPECT_EQ(h.at(1, 1), (Bgr{0, 78, 205}));
    h.load(bmp).adjustBrightness(50);
    EXPECT_EQ(h.at(0, 1), (Bgr{80, 250, 255}));
    // 30 + 2147483647 does not fit an int, so a plain int addition would overflow before any clamp
    // could act.
    h.load(bmp).adjustBrightness(2147483647);
    EXPECT_EQ(h.at(0, 0), (Bgr{255, 255, 255}));

    const Bytes after = h.bytes();
    EXPECT_TRUE(std::equal(bmp.begin(), bmp.begin() + 54, after.begin()));
    for (int row = 0; row < 2; ++row) {
        for (int i = 9; i < 12; ++i) EXPECT_EQ(after[54 + 12 * row + i], 0xAA);
    }
}

TEST(BitmapImageCore, PictureBytesAndCopiesAreIndependent) {
    ImageHarness h;
    EXPECT_TRUE(h.image.toPictureBytes().empty());
    EXPECT_EQ(h.image.width(), 0);
    const Bytes bmp = uniformBmp(2, 2, {10, 20, 30});
    h.load(bmp);
    Bytes out = h.image.toPictureBytes();
    out[60] = 99;
    EXPECT_EQ(h.bytes(), bmp);

    auto twin = h.image.copy();
    twin->invert();
    EXPECT_EQ(h.bytes(), bmp);
    // {10, 20, 30} inverts to {245, 235, 225}, which packs with red on top as 0xE1, 0xEB, 0xF5.
    EXPECT_EQ(twin->pixel(1, 1), 0xE1EBF5);
    EXPECT_EQ(twin->width(), 2);

    // Destroying the original empties it, yet the twin must keep its own bytes.
    h.image.destroy();
    EXPECT_TRUE(h.image.toPictureBytes().empty());
    EXPECT_EQ(twin->toPictureBytes().size(), bmp.size());
}

// `encoders` lists the encoder numbers expected in transcode calls, in order; `oleCalls` counts
// uses of the other decoder.
struct FormatCase {
    const char* format;
    std::vector<int> encoders;
    int oleCalls;
    bool loaded;
};

// Format names ignore case. Loading takes "tiff" but refuses "tif" and "jpeg", and a refused name
// reaches neither decoder. Both fakes would deliver a good bitmap, so only the name decides the
// outcome.
TEST(BitmapImagePicture, FormatChoosesTheDecoder) {
    const Bytes bmp = uniformBmp(2, 2, {1, 2, 3});
    const FormatCase cases[] = {
        {"bmp", {1}, 0, true},  {"PNG", {1}, 0, true},  {"Jpg", {1}, 0, true},
        {"gif", {1}, 0, true},  {"tiff", {1}, 0, true}, {"unknow", {1}, 0, true},
        {"ICO", {}, 1, true},   {"cur", {}, 1, true},   {"tif", {}, 0, false},
        {"jpeg", {}, 0, false}, {"", {}, 0, false},
    };
    for (const FormatCase& c : cases) {
        ImageHarness h;
        h.codecs.transcode = [&](const Bytes&, int) { return bmp; };
        h.codecs.ole = [&](const Bytes&) { return std::optional<Bytes>(bmp); };
        EXPECT_EQ(h.image.loadFromPicture(Bytes{1, 2, 3}, c.format), c.loaded) << c.format;
        EXPECT_EQ(h.codecs.encoders, c.encoders) << c.format;
        EXPECT_EQ(h.codecs.oleCalls, c.oleCalls) << c.format;
        EXPECT_EQ(h.image.width(), c.loaded ? 2 : 0) << c.format;
    }
}

// The encoder list shows the route: 1 yields nothing for {5}, the ole decoder then returns a
// 32-bit bitmap, 2 turns that into JPEG bytes and 1 turns those into a bitmap that can be held.
TEST(BitmapImagePicture, UnknownFormatFallsBackAndOtherDepthsGoThroughJpeg) {
    ImageHarness h;
    Bytes deep = uniformBmp(2, 2, {1, 2, 3});
    deep[28] = 32;
    const Bytes flat = uniformBmp(3, 1, {7, 7, 7});
    h.codecs.ole = [&](const Bytes&) { return std::optional<Bytes>(deep); };
    h.codecs.transcode = [&](const Bytes& in, int encoder) {
        if (encoder == 2 && in == deep) return Bytes{0xFF, 0xD8};
        if (encoder == 1 && in == Bytes{0xFF, 0xD8}) return flat;
        return Bytes{};
    };
    EXPECT_TRUE(h.image.loadFromPicture(Bytes{5}));
    EXPECT_EQ(h.codecs.encoders, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(h.bytes(), flat);

    ImageHarness empty;
    EXPECT_FALSE(empty.image.loadFromPicture(Bytes{}));
    EXPECT_FALSE(empty.image.loadFromFile("/nowhere.png"));
}

TEST(BitmapImagePicture, LoadFromFileReadsThroughTheFiles) {
    ImageHarness h;
    const Bytes bmp = uniformBmp(2, 2, {1, 2, 3});
    h.files.files["/pictures/a.bmp"] = Bytes{42};
    // Only the file's own byte 42 yields a picture, so success proves that the content reached the
    // decoder.
    h.codecs.transcode = [&](const Bytes& in, int) { return in == Bytes{42} ? bmp : Bytes{}; };
    EXPECT_TRUE(h.image.loadFromFile("/pictures/a.bmp"));
    EXPECT_EQ(h.bytes(), bmp);
}

// An unknown format leaves `out` untouched, whereas a codec failure leaves it empty. With nothing
// held, encoding in the default format counts as success and also empties `out`.
TEST(BitmapImageEncode, FormatsAndFailures) {
    ImageHarness h;
    Bytes out{9};
    EXPECT_TRUE(h.image.encode(out));
    EXPECT_TRUE(out.empty());
    out = {9};
    EXPECT_FALSE(h.image.encode(out, "webp"));
    EXPECT_EQ(out, Bytes{9});

    const Bytes bmp = uniformBmp(2, 2, {1, 2, 3});
    h.load(bmp);
    h.codecs.transcode = [](const Bytes&, int encoder) {
        return encoder == 4 ? Bytes{4, 4} : Bytes{};
    };
    EXPECT_TRUE(h.image.encode(out, "BMP"));
    EXPECT_EQ(out, bmp);
    EXPECT_TRUE(h.image.encode(out, "tif"));
    EXPECT_EQ(out, (Bytes{4, 4}));
    EXPECT_FALSE(h.image.encode(out, "png"));
    EXPECT_TRUE(out.empty());
    // BMP needed no codec call; tif asked for encoder 4 and png for 5.
    EXPECT_EQ(h.codecs.encoders, (std::vector<int>{4, 5}));
}

TEST(BitmapImageEncode, SaveWritesTheChosenBytes) {
    ImageHarness h;
    const Bytes bmp = uniformBmp(2, 2, {1, 2, 3});
    h.load(bmp);
    h.codecs.transcode = [](const Bytes&, int encoder) { return Bytes{std::uint8_t(encoder)}; };
    EXPECT_TRUE(h.image.saveToFile("/out/a.bmp"));
    EXPECT_EQ(h.files.files["/out/a.bmp"], bmp);
    EXPECT_TRUE(h.image.saveToFile("/out/a.gif", "GIF"));
    EXPECT_EQ(h.files.files["/out/a.gif"], Bytes{3});
    EXPECT_FALSE(h.image.saveToFile("/out/a.xyz", "xyz"));
    // count() is used because operator[] would itself create the entry.
    EXPECT_EQ(h.files.files.count("/out/a.xyz"), 0u);
    EXPECT_FALSE(h.image.saveToFile("", "bmp"));
}

}  // namespace
}  // namespace spotwise::test
