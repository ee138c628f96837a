/*
 * Checks the find command from its argument list to its exit status, output and error text.
 * Screens are built as BMP bytes and placed under a file name in the harness, which hands them to
 * runFindCommand with its codecs and random source. The parser is tested directly for accepted
 * arguments and through the command for rejected ones. One screen with two textured copies serves
 * both the runs given a pair and the run that must locate it, so the same expected pair and
 * difference box apply to both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "main/spotwise_find_arguments.h"
#include "main/spotwise_find_command.h"
#include "platform/host_services.h"
#include "unit/image/image_fixture.h"

namespace spotwise::test {
namespace {

// A 320 x 160 screen: a flat background and two copies of a 120 x 90 textured picture, picture 1
// at (20, 30) and picture 2 at (180, 30). `changed`: picture 2 has a 12 x 12 block at (40, 30)
// of its own in another colour.
Bytes pairScreen(bool changed) {
    constexpr int kWidth = 320, kHeight = 160;
    return makeBmp(kWidth, kHeight, [changed](int x, int bottomUpY) {
        // The coordinates arrive counted from the bottom row, while the layout above counts from
        // the top. Bottom row 0 becomes y = 159, which is background.
        const int y = kHeight - 1 - bottomUpY;
        for (const int left : {20, 180}) {
            const int px = x - left, py = y - 30;
            if (px < 0 || px >= 120 || py < 0 || py >= 90) continue;
            if (changed && left == 180 && px >= 40 && px < 52 && py >= 30 && py < 42) {
                return Bgr{30, 200, 240};
            }
            // Blocks of 4 x 4 in colours from a hash: nothing repeats within the picture.
            std::uint32_t hash = static_cast<std::uint32_t>(px / 4) * 73856093u ^
                                 static_cast<std::uint32_t>(py / 4) * 19349663u;
            // Folding the high bits down before the odd multiplier makes neighbouring block
            // indices give unrelated bytes, so a wrong offset between the pictures does not match
            // by chance.
            hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
            return Bgr{static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
                       static_cast<std::uint8_t>(hash >> 16)};
        }
        return Bgr{200, 200, 200};
    });
}

// Owns everything a run refers to. ImageServices is built afresh for each run from references into
// this object, so the harness must outlive the call.
struct FindHarness {
    MemoryFiles files;
    std::unique_ptr<Codecs> codecs = makeHostCodecs();
    QueuedRandom random;
    std::ostringstream out, err;

    int run(const std::vector<std::string>& arguments) {
        // Empties both streams first, so that after a run they hold only what that run wrote.
        out.str("");
        err.str("");
        return runFindCommand(arguments, ImageServices{files, *codecs, random}, out, err);
    }
};

TEST(FindArguments, ScreenAndPairInAnyOrder) {
    struct Case {
        std::vector<std::string> arguments;
        std::string screen;
        std::optional<GivenPair> pair;
    };
    // The option may come before or after the screen name. 2147483647 is the largest signed 32-bit
    // value and must still parse as a coordinate; the usage test below has the next number up
    // refused.
    const std::vector<Case> cases = {
        {{"shot.png"}, "shot.png", std::nullopt},
        {{"shot.png", "--pair", "1,2,3,4,5,6"}, "shot.png", GivenPair{1, 2, 3, 4, 5, 6, false}},
        {{"--pair", "0,0,100,0,96,72,mirrored", "s.bmp"},
         "s.bmp",
         GivenPair{0, 0, 100, 0, 96, 72, true}},
        {{"-", "--pair", "2147483647,0,0,0,1,1"}, "-", GivenPair{2147483647, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseFindArguments(c.arguments);
        // The message is evaluated only when the assertion fails. Reading the string alternative
        // from a successful parse would throw.
        ASSERT_TRUE(std::holds_alternative<FindArguments>(parsed))
            << ::testing::PrintToString(c.arguments) << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<FindArguments>(parsed).screen, c.screen);
        EXPECT_EQ(std::get<FindArguments>(parsed).pair, c.pair);
    }
}

TEST(FindCommand, UsageErrorsAreOneLineAndExitTwo) {
    // Each row breaks one rule: a missing or second screen, an unknown or repeated option, too few
    // or too many numbers, a wrong seventh word, a zero width, a sign, an empty field, hexadecimal
    // digits, or a number past 32 bits.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.png", "b.png"},
        {"--bogus", "a.png"},
        {"a.png", "--pair"},
        {"a.png", "--pair", "1,2,3,4,5"},
        {"a.png", "--pair", "1,2,3,4,5,6,7"},
        {"a.png", "--pair", "1,2,3,4,5,6,flipped"},
        {"a.png", "--pair", "1,2,3,4,0,6"},
        {"a.png", "--pair", "-1,2,3,4,5,6"},
        {"a.png", "--pair", "+1,2,3,4,5,6"},
        {"a.png", "--pair", "1,,3,4,5,6"},
        {"a.png", "--pair", "0x1,2,3,4,5,6"},
        {"a.png", "--pair", "1,2,3,4,5,2147483648"},
        {"a.png", "--pair", "1,2,3,4,5,6", "--pair", "1,2,3,4,5,6"},
    };
    for (const auto& arguments : cases) {
        FindHarness h;
        // The named screen exists and is readable, so a usage status can only come from the
        // arguments.
        h.files.files["a.png"] = pairScreen(false);
        EXPECT_EQ(h.run(arguments), kFindCommandUsage) << ::testing::PrintToString(arguments);
        const std::string err = h.err.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(h.out.str(), "");
    }
}

TEST(FindCommand, ExitStatusesForWhatTheScreenHolds) {
    struct Case {
        const char* what;
        // No value means that no file is stored under the screen's name, which is how the missing
        // file row works.
        std::optional<Bytes> file;
        std::vector<std::string> extra;
        int status;
        std::string out;
    };
    const Bytes garbage(300, 0x5A);
    // The pair beyond the screen misses by one pixel: 201 + 120 = 321 on a screen 320 wide. The
    // mirrored row uses a uniform screen, on which a search finds no pair, so it passes only if
    // the given pair is taken as it stands; its two halves fill the 400 x 300 screen exactly.
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, {}, kFindCommandUnreadableInput, ""},
        {"not a picture", garbage, {}, kFindCommandUnreadableInput, ""},
        {"uniform screen", uniformBmp(400, 300, Bgr{90, 90, 90}), {}, kFindCommandNoPair, ""},
        {"pair beyond the screen",
         pairScreen(false),
         {"--pair", "20,30,201,30,120,90"},
         kFindCommandUsage,
         ""},
        {"same pictures given",
         pairScreen(false),
         {"--pair", "20,30,180,30,120,90"},
         kFindCommandDone,
         "pair 20 30 180 30 120 90\n"},
        {"given mirrored",
         uniformBmp(400, 300, Bgr{90, 90, 90}),
         {"--pair", "0,0,200,0,200,300,mirrored"},
         kFindCommandDone,
         "pair 0 0 200 0 200 300 mirrored\n"},
    };
    for (const Case& c : cases) {
        FindHarness h;
        if (c.file) h.files.files["screen.bmp"] = *c.file;
        std::vector<std::string> arguments{"screen.bmp"};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(h.run(arguments), c.status) << c.what << ": " << h.err.str();
        // The comparison is of the whole text, so for two equal pictures the pair line must stand
        // alone, with no difference line after it.
        EXPECT_EQ(h.out.str(), c.out) << c.what;
        const std::string err = h.err.str();
        // Status 0 must leave the error stream empty, and any other status must write exactly one
        // line to it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.status == 0 ? 0 : 1) << c.what;
    }
}

// The difference line is in screen pixels over picture 1: picture 1's corner plus the box.
void expectOneDifferenceAtTheBlock(const std::string& out) {
    std::istringstream lines(out);
    std::string pairLine, word;
    std::getline(lines, pairLine);
    EXPECT_EQ(pairLine, "pair 20 30 180 30 120 90");
    int left = 0, top = 0, width = 0, height = 0;
    // A failed assertion returns from this helper only, and the calling test carries on. It also
    // fails when no difference line was printed.
    ASSERT_TRUE(lines >> word >> left >> top >> width >> height) << out;
    EXPECT_EQ(word, "difference");
    // The block is at (40, 30) in the picture and picture 1 is at (20, 30), so the expected corner
    // is (60, 60). Corners may be 2 px off and sizes 4 px.
    EXPECT_LE(std::abs(left - 60), 2) << out;
    EXPECT_LE(std::abs(top - 60), 2) << out;
    EXPECT_LE(std::abs(width - 12), 4) << out;
    EXPECT_LE(std::abs(height - 12), 4) << out;
    // Another readable word would mean a second difference or extra text.
    EXPECT_FALSE(lines >> word) << out;
}

TEST(FindCommand, PrintsTheGivenPairAndEachDifferenceInScreenPixels) {
    FindHarness h;
    h.files.files["screen.bmp"] = pairScreen(true);
    EXPECT_EQ(h.run({"screen.bmp", "--pair", "20,30,180,30,120,90"}), kFindCommandDone)
        << h.err.str();
    expectOneDifferenceAtTheBlock(h.out.str());
}

TEST(FindCommand, PrintsTheLocatedPairAndEachDifference) {
    FindHarness h;
    h.files.files["screen.bmp"] = pairScreen(true);
    // Without the option the command has to find the pair itself, and the helper still demands its
    // exact coordinates.
    EXPECT_EQ(h.run({"screen.bmp"}), kFindCommandDone) << h.err.str();
    expectOneDifferenceAtTheBlock(h.out.str());
}

}  // namespace
}  // namespace spotwise::test
