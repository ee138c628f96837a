#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "main/spotwise_find_command.h"
#include "platform/host_services.h"
#include "unit/image/image_fixture.h"

namespace spotwise::test {
namespace {

Bytes readScreenshot(const std::string& name) {
    std::ifstream in(std::string(SPOTWISE_SCREENSHOTS) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Screens the desktop suite captured, on which locating once went wrong.
TEST(FindScreenshot, LocatesThePairExactly) {
    struct Case {
        const char* screenshot;
        const char* pair;
    } const cases[] = {
        // The test game under the main window: grainy pictures, and the main window's controls
        // agreeing with each other a few pixels off the pair's offset. Locating once settled
        // 5 px short of picture 2 and then found no pair at all.
        {"game_beside_main_window.png", "pair 81 680 341 680 240 180\n"},
    };
    for (const Case& c : cases) {
        MemoryFiles files;
        files.files["screen.png"] = readScreenshot(c.screenshot);
        ASSERT_FALSE(files.files["screen.png"].empty()) << c.screenshot;
        const std::unique_ptr<Codecs> codecs = makeHostCodecs();
        QueuedRandom random;
        std::ostringstream out, err;
        EXPECT_EQ(runFindCommand({"screen.png"}, ImageServices{files, *codecs, random}, out, err),
                  kFindCommandDone)
            << c.screenshot << ": " << err.str();
        EXPECT_EQ(out.str().substr(0, std::string(c.pair).size()), c.pair) << c.screenshot;
    }
}

}  // namespace
}  // namespace spotwise::test
