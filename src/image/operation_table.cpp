/*
 * Binds operation names to BitmapImage methods, so that a caller can look up a name, read its
 * argument list and run it without knowing the method's signature. A lookup scans one table that
 * is built on first use and shared from then on. Each entry's function takes the image and a list
 * of optional doubles, converts them by position to the types the method wants, calls it and wraps
 * what comes back in an OperationOutcome. The argument descriptions are not consulted when an
 * entry runs, so a caller must supply the required arguments first.
 */
#include "image/operation_table.h"

namespace spotwise {
namespace {

using Kind = ArgumentKind;
using Outcome = OperationOutcome;

// Reads a required argument: neither the index nor the optional is tested, so entry i must exist
// and hold a value. The cast drops any fraction towards zero (2.9 gives 2, -2.9 gives -2) and is
// defined only while the result fits in an int.
int integer(const OperationArguments& a, std::size_t i) {
    return static_cast<int>(*a[i]);
}

std::optional<int> optionalInteger(const OperationArguments& a, std::size_t i) {
    // A list that ends early and an explicit nullopt both count as omitted. The size test must
    // come first, since indexing past the end is undefined.
    if (i >= a.size() || !a[i]) return std::nullopt;
    return static_cast<int>(*a[i]);
}

float real(const OperationArguments& a, std::size_t i) {
    return static_cast<float>(*a[i]);
}

// A window size that, when omitted, is 3.
int windowSize(const OperationArguments& a) {
    // Only an omitted size becomes 3. An explicit 0 is passed on as 0, which the filters round up
    // to a window of 1.
    return optionalInteger(a, 0).value_or(3);
}

// The default outcome has kind None and succeeded true, so it says only that the method returned.
// A boxBlur whose window is larger than the picture changes nothing and still ends here.
Outcome none() {
    return {};
}
// Used where the method itself reports a bool, as crop and setPixel do; the two value fields stay
// 0, so read kind before them.
Outcome success(bool ok) {
    return {Outcome::Kind::Success, ok, 0, 0};
}
Outcome integerResult(std::int64_t v) {
    return {Outcome::Kind::Integer, true, v, 0};
}
Outcome realResult(float v) {
    return {Outcome::Kind::Real, true, 0, v};
}

// The method is a template argument, so the lambda captures nothing and each instantiation is tied
// to one method. It fits only non-const methods of type void(); one with parameters or a result
// needs a written-out entry. Arguments passed to such an operation are ignored.
template <void (BitmapImage::*Method)()>
ImageOperation plain(std::string_view name) {
    return {name, {}, [](BitmapImage& i, const OperationArguments&) {
                (i.*Method)();
                return none();
            }};
}

// The position of an argument in an entry's list must match the index its lambda reads, as nothing
// else ties them together. Names must stay unique, because a lookup stops at the first match. They
// are views, so they need storage that outlives the table, which string literals have.
std::vector<ImageOperation> buildTable() {
    const OperationArgument x{"x", Kind::Integer, false}, y{"y", Kind::Integer, false};
    // Marked optional because the four filters sharing it read it through windowSize, which
    // supplies the default.
    const OperationArgument size{"size", Kind::Integer, true};
    return {
        {"height",
         {},
         [](BitmapImage& i, const OperationArguments&) { return integerResult(i.height()); }},
        {"width",
         {},
         [](BitmapImage& i, const OperationArguments&) { return integerResult(i.width()); }},
        plain<&BitmapImage::rotateClockwise>("rotateClockwise"),
        plain<&BitmapImage::rotateHalfTurn>("rotateHalfTurn"),
        plain<&BitmapImage::rotateCounterClockwise>("rotateCounterClockwise"),
        {"rotate",
         {{"angle", Kind::Real, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.rotate(real(a, 0));
             return none();
         }},
        plain<&BitmapImage::blur>("blur"),
        plain<&BitmapImage::sharpen>("sharpen"),
        plain<&BitmapImage::emboss>("emboss"),
        {"blendColour",
         {{"colour", Kind::Integer, false}, {"alpha", Kind::Real, true}},
         [](BitmapImage& i, const OperationArguments& a) {
             std::optional<float> alpha;
             // The same omission test as optionalInteger, for a real: {colour} and {colour,
             // nullopt} both leave alpha empty, and blendColour receives that empty optional.
             if (a.size() > 1 && a[1]) alpha = real(a, 1);
             i.blendColour(integer(a, 0), alpha);
             return none();
         }},
        {"solarize",
         {{"threshold", Kind::Integer, true}},
         [](BitmapImage& i, const OperationArguments& a) {
             // No default is chosen here, unlike for the window filters: an omitted threshold
             // reaches solarize as nullopt.
             i.solarize(optionalInteger(a, 0));
             return none();
         }},
        plain<&BitmapImage::diffuse>("diffuse"),
        plain<&BitmapImage::engrave>("engrave"),
        {"sketch",
         {{"sensitivity", Kind::Integer, true}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.sketch(optionalInteger(a, 0));
             return none();
         }},
        plain<&BitmapImage::gradientEdges>("gradientEdges"),
        plain<&BitmapImage::mosaic>("mosaic"),
        {"tintLuminance",
         {{"channel", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.tintLuminance(integer(a, 0));
             return none();
         }},
        plain<&BitmapImage::greyscale>("greyscale"),
        {"threshold",
         {{"level", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.threshold(integer(a, 0));
             return none();
         }},
        {"adjustBrightness",
         {{"delta", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.adjustBrightness(integer(a, 0));
             return none();
         }},
        plain<&BitmapImage::blackenNonWhite>("blackenNonWhite"),
        {"averageBrightness",
         {},
         [](BitmapImage& i, const OperationArguments&) {
             return realResult(i.averageBrightness());
         }},
        {"crop",
         {{"x1", Kind::Integer, false},
          {"y1", Kind::Integer, false},
          {"x2", Kind::Integer, false},
          {"y2", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             return success(i.crop(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3)));
         }},
        {"adjustContrast",
         {{"amount", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.adjustContrast(integer(a, 0));
             return none();
         }},
        plain<&BitmapImage::invert>("invert"),
        {"shearHorizontal",
         {{"angle", Kind::Real, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.shearHorizontal(real(a, 0));
             return none();
         }},
        {"shearVertical",
         {{"angle", Kind::Real, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             i.shearVertical(real(a, 0));
             return none();
         }},
        {"scale",
         {{"xPercent", Kind::Integer, true}, {"yPercent", Kind::Integer, true}},
         [](BitmapImage& i, const OperationArguments& a) {
             // The two percentages are omitted independently: {50} sets only the first, {nullopt,
             // 50} only the second.
             i.scale(optionalInteger(a, 0), optionalInteger(a, 1));
             return none();
         }},
        plain<&BitmapImage::flipVertical>("flipVertical"),
        plain<&BitmapImage::flipHorizontal>("flipHorizontal"),
        {"pixel",
         {x, y},
         [](BitmapImage& i, const OperationArguments& a) {
             return integerResult(i.pixel(integer(a, 0), integer(a, 1)));
         }},
        {"pixelBrightness",
         {x, y},
         [](BitmapImage& i, const OperationArguments& a) {
             return integerResult(i.pixelBrightness(integer(a, 0), integer(a, 1)));
         }},
        {"setPixel",
         {x, y, {"colour", Kind::Integer, false}},
         [](BitmapImage& i, const OperationArguments& a) {
             return success(i.setPixel(integer(a, 0), integer(a, 1), integer(a, 2)));
         }},
        {"medianFilter",
         {size},
         [](BitmapImage& i, const OperationArguments& a) {
             // The size goes on unrounded; medianFilter itself turns an even 4 into 5.
             i.medianFilter(windowSize(a));
             return none();
         }},
        {"maxFilter",
         {size},
         [](BitmapImage& i, const OperationArguments& a) {
             i.maxFilter(windowSize(a));
             return none();
         }},
        {"minFilter",
         {size},
         [](BitmapImage& i, const OperationArguments& a) {
             i.minFilter(windowSize(a));
             return none();
         }},
        {"boxBlur",
         {size},
         [](BitmapImage& i, const OperationArguments& a) {
             // With the size omitted this gives the same result as the blur operation, which calls
             // boxBlur(3).
             i.boxBlur(windowSize(a));
             return none();
         }},
        plain<&BitmapImage::gaussianBlur3>("gaussianBlur3"),
        plain<&BitmapImage::gaussianBlur5>("gaussianBlur5"),
        plain<&BitmapImage::adaptiveThreshold>("adaptiveThreshold"),
    };
}

}  // namespace

const std::vector<ImageOperation>& imageOperations() {
    // Initialised once, on the first call, even when threads race to it. The table is const and
    // lives until program exit, so references and pointers into it stay valid between calls.
    static const std::vector<ImageOperation> table = buildTable();
    return table;
}

// Matches the whole name, case included, and gives nullptr when there is none. The pointer refers
// to an entry of the shared table, so the caller must not delete it.
const ImageOperation* findImageOperation(std::string_view name) {
    // Iterating by reference matters: the address of a by-value copy would dangle after the
    // return.
    for (const ImageOperation& op : imageOperations()) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

}  // namespace spotwise
