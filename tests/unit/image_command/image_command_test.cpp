/*
 * Calls runImageCommand in process and checks its exit status, its two output streams and the
 * files it leaves. Arguments are an optional flag, the input, the output or "-" for no output, and
 * then operations applied from left to right to one picture. CommandHarness supplies files in
 * memory together with the host's codecs; the test of special files uses the real file system
 * instead.
 */
#include "main/image_command.h"

#include <gtest/gtest.h>

#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/host_services.h"
#include "unit/image/image_fixture.h"

namespace spotwise::test {
namespace {

struct CommandHarness {
    MemoryFiles files;
    // The host's codecs, unlike the recording ones in ImageHarness, really convert pictures, which
    // the PNG test needs.
    std::unique_ptr<Codecs> codecs = makeHostCodecs();
    QueuedRandom random;
    std::ostringstream out, err;

    CommandHarness() {
        // White but for one black pixel at (3,7), so swapped or flipped coordinates read white
        // instead of black.
        files.files["/in.bmp"] = makeBmp(10, 10, [](int x, int y) {
            return x == 3 && y == 7 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
        });
    }
    int run(std::vector<std::string> arguments) {
        // Both streams are emptied so that a run is judged alone. The files stay, so one run can
        // read what an earlier one wrote.
        out.str("");
        err.str("");
        return runImageCommand(arguments, ImageServices{files, *codecs, random}, out, err);
    }
};

TEST(ImageCommand, QueriesPrintOneLineEachInOrder) {
    CommandHarness h;
    EXPECT_EQ(h.run({"/in.bmp", "-", "width", "height", "averageBrightness", "pixel:3,7",
                     "pixelBrightness:0,0", "setPixel:0,0,0x0000FF", "pixel:0,0", "crop:0,0,4,1",
                     "width", "height"}),
              0);
    // 99 white pixels of 100 average 255 * 0.99 = 252.45. setPixel takes red in the low byte while
    // pixel prints blue there, so 0x0000FF comes back as 0xFF0000, 16711680. The crop corners are
    // inclusive: 0 to 4 is 5 wide, 0 to 1 is 2 high.
    EXPECT_EQ(h.out.str(), "10\n10\n252.45\n0\n255\n16711680\n5\n2\n");
    EXPECT_EQ(h.err.str(), "");
    EXPECT_EQ(h.files.files.size(), 1u);
}

TEST(ImageCommand, UsageErrorsAreOneLineAndExitTwo) {
    // The cases include a required argument left out, a fraction for an integer, 2147483648, which
    // is one above the 32-bit maximum, and too few and too many arguments.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"/in.bmp"},
        {"/in.bmp", "-", "nosuch"},
        {"/in.bmp", "-", "rotate"},
        {"/in.bmp", "-", "rotate:ten"},
        {"/in.bmp", "-", "rotate:nan"},
        {"/in.bmp", "-", "adjustBrightness:1.5"},
        {"/in.bmp", "-", "adjustBrightness:2147483648"},
        {"/in.bmp", "-", "crop:1,2,3"},
        {"/in.bmp", "-", "invert:1"},
        {"/in.bmp", "/out.webp"},
        {"--bogus", "/in.bmp", "-"},
        {"/in.bmp", "-", "loadFromFile:1"},
    };
    for (const auto& arguments : cases) {
        CommandHarness h;
        EXPECT_EQ(h.run(arguments), 2) << ::testing::PrintToString(arguments);
        const std::string message = h.err.str();
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ(h.out.str(), "");
    }
}

TEST(ImageCommand, FailuresHaveTheirOwnStatus) {
    // Status 3 is input that cannot be read or is no picture, 2 a usage error and 5 an operation
    // that could not be applied, such as a crop with reversed corners or x = 10 where the last
    // column is 9.
    CommandHarness h;
    EXPECT_EQ(h.run({"/missing.bmp", "-"}), 3);
    h.files.files["/junk.bmp"] = Bytes{'B', 'M', 1, 2, 3};
    EXPECT_EQ(h.run({"/junk.bmp", "-"}), 3);
    EXPECT_EQ(h.run({"--raw", "/junk.bmp", "-"}), 3);
    EXPECT_EQ(h.run({"/in.bmp", ""}), 2);  // no extension
    EXPECT_EQ(h.run({"/in.bmp", "-", "crop:3,3,1,1"}), 5);
    EXPECT_EQ(h.run({"/in.bmp", "-", "setPixel:10,0,0"}), 5);
    // Only /in.bmp and the planted /junk.bmp exist: no failed run left an output file.
    EXPECT_EQ(h.files.files.size(), 2u);
}

#ifndef _WIN32
// Before, a folder aborted the command and /dev/zero was read until the process was killed.
TEST(ImageCommand, SpecialFilesAreUnreadableInputAtOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("spotwise-image-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.bmp");
    // Opening a fifo for reading normally blocks until a writer appears, and there is none here,
    // so a blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    auto files = makeHostFiles();
    auto codecs = makeHostCodecs();
    QueuedRandom random;
    for (const fs::path& input : {dir / "folder.bmp", dir / "fifo.bmp", fs::path("/dev/zero")}) {
        for (const char* raw : {"", "--raw"}) {
            SCOPED_TRACE(input.string() + " " + raw);
            std::vector<std::string> arguments = {input.string(), "-"};
            if (*raw) arguments.insert(arguments.begin(), raw);
            std::ostringstream out, err;
            EXPECT_EQ(runImageCommand(arguments, ImageServices{*files, *codecs, random}, out, err),
                      3);
            EXPECT_EQ(err.str(), "spotwise-image: cannot read " + input.string() + "\n");
        }
    }
    fs::remove_all(dir);
}
#endif

TEST(ImageCommand, WritesTheOutputInTheFormatOfItsExtension) {
    CommandHarness h;
    // The upper-case extension must select PNG too. Bytes 1 to 3 of a PNG signature are the
    // letters PNG.
    ASSERT_EQ(h.run({"/in.bmp", "/out.PNG", "invert"}), 0);
    const Bytes png = h.files.files["/out.PNG"];
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    ASSERT_EQ(h.run({"/out.PNG", "-", "pixel:3,7", "pixel:0,0"}), 0);
    // PNG is lossless, so the inverted picture reads back exactly: the black pixel is now 0xFFFFFF
    // and the white ones 0.
    EXPECT_EQ(h.out.str(), "16777215\n0\n");
}

TEST(ImageCommand, RawInputIsTakenUnchanged) {
    CommandHarness h;
    // A header longer than 54 bytes: the codecs would rewrite it, --raw keeps it.
    Bytes odd = makeBmp(2, 2, [](int x, int) { return Bgr{std::uint8_t(x), 9, 9}; });
    // Four extra bytes after the header move the pixels to offset 58, and the low byte of the
    // pixel offset field is set to match.
    odd.insert(odd.begin() + 54, 4, 0x77);
    odd[10] = 58;
    h.files.files["/odd.bmp"] = odd;
    ASSERT_EQ(h.run({"--raw", "/odd.bmp", "/copy.bmp", "pixel:1,1"}), 0);
    EXPECT_EQ(h.files.files["/copy.bmp"], odd);
    EXPECT_EQ(h.out.str(), std::to_string(1 + 9 * 256 + 9 * 65536) + "\n");
}

TEST(ImageCommand, OmittedArgumentsAreNotZero) {
    CommandHarness h;
    // blendColour with alpha left off mixes half; alpha 0 keeps the picture.
    ASSERT_EQ(h.run({"/in.bmp", "-", "blendColour:0", "pixel:0,0"}), 0);
    // Half of 255 is 127.5, cut to 127; multiplying by 65793, which is 0x010101, puts it in all
    // three channels.
    EXPECT_EQ(h.out.str(), std::to_string(127 * 65793) + "\n");
    ASSERT_EQ(h.run({"/in.bmp", "-", "blendColour:0,0", "pixel:0,0"}), 0);
    EXPECT_EQ(h.out.str(), "16777215\n");
    ASSERT_EQ(h.run({"/in.bmp", "-", "scale", "width", "scale:50", "width", "height"}), 0);
    // With both percentages left off the width stays 10. With only the first given, the width
    // halves and the height keeps its 10.
    EXPECT_EQ(h.out.str(), "10\n5\n10\n");
}

TEST(ImageCommand, HelpListsEveryOperation) {
    CommandHarness h;
    ASSERT_EQ(h.run({"--help"}), 0);
    for (const char* line :
         {"  rotate:angle(real)\n", "  crop:x1,y1,x2,y2\n", "  medianFilter:[size]\n",
          "  scale:[xPercent],[yPercent]\n", "  averageBrightness\n"}) {
        // Brackets mark arguments that may be left off, and (real) marks one that accepts
        // fractions.
        EXPECT_NE(h.out.str().find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace spotwise::test
