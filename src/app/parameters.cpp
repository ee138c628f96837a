#include "app/parameters.h"

#include <cstdint>

#include "app/app.h"
#include "app/parameter_boxes.h"
#include "app/parameter_limits.h"
#include "app/settings.h"
#include "app/status_text.h"
#include "text/text_to_int.h"

namespace spotwise {

namespace {

// Limited to the box's up-down range, whatever text the box was given.
std::int32_t boxValue(App& app, const ControlRef& box) {
    return limitToRange(textToInt(app.win().controlText(box)),
                        parameterBoxRange(box, app.platform.screen.virtualDesktop()));
}

// A box's number must lie at least 1 above the low end of its up-down range: the "at least 1"
// of the layout's 0..2000, and the same margin above the lowest coordinate of a desktop with a
// monitor left of or above the primary one, where a picture's place is rightly negative.
bool aboveLowEnd(App& app, const ControlRef& box) {
    const BoxRange range = parameterBoxRange(box, app.platform.screen.virtualDesktop());
    return static_cast<std::int64_t>(boxValue(app, box)) >= std::int64_t{range.low} + 1;
}

// Box values can be anything a settings file held; the edges wrap like 32-bit arithmetic
// instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

ScreenRect pictureRect(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
    return ScreenRect{left, top, wrappingAdd(left, width), wrappingAdd(top, height)};
}

}  // namespace

PicturesInBoxes picturesInBoxes(App& app) {
    const std::int32_t width = boxValue(app, kWidthBox), height = boxValue(app, kHeightBox);
    return {pictureRect(boxValue(app, kX1Box), boxValue(app, kY1Box), width, height),
            pictureRect(boxValue(app, kX2Box), boxValue(app, kY2Box), width, height)};
}

void applyParameters(App& app) {
    stopStatusScroll(app);
    AppState& s = app.state;
    s.pictureHeight = boxValue(app, kHeightBox);
    s.pictureWidth = boxValue(app, kWidthBox);
    const PicturesInBoxes pictures = picturesInBoxes(app);
    s.picture1Rect = pictures.first;
    s.picture2Rect = pictures.second;

    bool valid = true;
    for (const ParameterBox& p : kParameterBoxes) valid = valid && aboveLowEnd(app, p.box);
    if (!valid) {
        showStatusMessage(app, app.texts(app.words().parametersWrong));
        return;
    }
    // The texts are saved as the boxes show them, read again at this moment.
    for (const ParameterBox& p : kParameterBoxes)
        writeSetting(app, p.key, app.win().controlText(p.box));
}

void onParameterChanged(App& app) {
    if (app.win().isWindowCreated(WindowId::Overlay)) applyParameters(app);
}

}  // namespace spotwise
