/*
 * Runs the command from arguments to printed result: parse, load the screenshot, settle on a pair
 * of pictures, then print the pair and its differences. The pair comes either from --pair, checked
 * against the screen size, or from locatePicturePair. Both ways fill the same PicturePair, so the
 * comparison and the output don't depend on where it came from. Each failure returns its own
 * status before anything is written to `out`.
 */
#include "main/spotwise_find_command.h"

#include <cstdint>
#include <variant>

#include "finder/finder.h"
#include "image/bitmap_image.h"
#include "main/spotwise_find_arguments.h"

namespace spotwise {
namespace {

constexpr const char* kUsage = "usage: spotwise-find SCREEN [--pair L1,T1,L2,T2,W,H[,mirrored]]";

void printHelp(std::ostream& out) {
    out << kUsage << "\n"
        << "Finds the two copies of a game's picture on the screenshot SCREEN (any picture file\n"
           "the program reads) and prints where they differ:\n"
           "  pair L1 T1 L2 T2 W H [mirrored]   the pictures' top-left corners and size\n"
           "  difference L T W H                one line per difference, over picture 1\n"
           "All in screen pixels. --pair gives the pictures instead of locating them.\n"
           "exit status: 0 a pair (with any number of differences), 2 usage, 3 SCREEN\n"
           "             unreadable, 6 no pair of pictures found\n";
}

// The sums are made in 64 bits because left and width can each be as large as 2147483647, which
// would overflow 32 bits. Negative corners need no test here: parseCount has already refused them.
bool within(const BgrView& screen, std::int32_t left, std::int32_t top, std::int32_t width,
            std::int32_t height) {
    return std::int64_t{left} + width <= screen.width &&
           std::int64_t{top} + height <= screen.height;
}

}  // namespace

int runFindCommand(const std::vector<std::string>& arguments, ImageServices services,
                   std::ostream& out, std::ostream& err) {
    const std::variant<FindArguments, std::string> parsed = parseFindArguments(arguments);
    if (const std::string* message = std::get_if<std::string>(&parsed)) {
        err << "spotwise-find: " << *message << " (" << kUsage << ")\n";
        return kFindCommandUsage;
    }
    const FindArguments& args = std::get<FindArguments>(parsed);
    // Help is answered before any file is opened, so it works without a SCREEN.
    if (args.help) {
        printHelp(out);
        return kFindCommandDone;
    }

    BitmapImage image(services);
    if (!image.loadFromFile(args.screen)) {
        err << "spotwise-find: cannot read " << args.screen << "\n";
        return kFindCommandUnreadableInput;
    }
    // The bytes stay in a named local so that they outlive the view, which is made from their
    // pointer.
    const Bytes picture = image.toPictureBytes();
    const BgrView screen = viewOfBmpPixels(picture.data(), picture.size());
    // A picture can load and still give no pixel view; the user gets the same message and status
    // as for a failed load.
    if (!screen.pixels) {
        err << "spotwise-find: cannot read " << args.screen << "\n";
        return kFindCommandUnreadableInput;
    }

    PicturePair pair;
    if (args.pair) {
        const GivenPair& g = *args.pair;
        if (!within(screen, g.left1, g.top1, g.width, g.height) ||
            !within(screen, g.left2, g.top2, g.width, g.height)) {
            err << "spotwise-find: --pair reaches outside the " << screen.width << " x "
                << screen.height << " screen\n";
            return kFindCommandUsage;
        }
        // These rectangles hold left, top, width and height, unlike ScreenRect with its right and
        // bottom.
        pair = {
            {g.left1, g.top1, g.width, g.height}, {g.left2, g.top2, g.width, g.height}, g.mirrored};
    } else {
        const std::optional<PicturePair> located = locatePicturePair(screen);
        if (!located) {
            err << "spotwise-find: no pair of pictures found\n";
            return kFindCommandNoPair;
        }
        pair = *located;
    }

    // The pair line comes first even when no difference follows; that case still ends with
    // kFindCommandDone.
    out << "pair " << pair.first.left << " " << pair.first.top << " " << pair.second.left << " "
        << pair.second.top << " " << pair.first.width << " " << pair.first.height
        << (pair.mirrored ? " mirrored" : "") << "\n";
    for (const FoundBox& box : findDifferences(subView(screen, pair.first),
                                               subView(screen, pair.second), pair.mirrored)) {
        // Boxes are relative to picture 1, so its corner is added: with picture 1 at 100,50 a box
        // at 7,9 prints as 107 59.
        out << "difference " << pair.first.left + box.left << " " << pair.first.top + box.top << " "
            << box.width << " " << box.height << "\n";
    }
    return kFindCommandDone;
}

}  // namespace spotwise
