/*
 * Drives the picker through the fake platform as a user would and reads back what it shows. The
 * desktop is set before the program starts; pick() then opens the modal window, and the mouse,
 * button and menu helpers act on it from inside the script. The event recorder sits between
 * platform and program as a sink that passes everything on.
 */
#include "picker_fixture.h"

#include "program/program.h"

namespace spotwise {

PickerScenario::PickerScenario() {
    fake().setScreen(kScreenWidth, kScreenHeight, desktop);
    startProgram(app);
}

void PickerScenario::pick(int target, std::function<void()> script) {
    // Queued before the click because the picker is modal: the script runs during the click, which
    // is why the window must be gone on the next check.
    fake().whenModal(WindowId::Picker, std::move(script));
    ASSERT_TRUE(fake().click(mainControl(target == 1 ? main_window::pickPicture1Button
                                                     : main_window::pickPicture2Button)));
    EXPECT_FALSE(fake().isWindowCreated(WindowId::Picker));
}

void PickerScenario::drag(Point from, Point to) {
    fake().mousePress(canvas(), from.x, from.y);
    // A stop halfway makes the drag redraw at least once: (100, 50) to (300, 200) passes (200,
    // 125).
    fake().mouseMove(canvas(), (from.x + to.x) / 2, (from.y + to.y) / 2);
    fake().mouseMove(canvas(), to.x, to.y);
    fake().mouseRelease(canvas(), to.x, to.y);
}

void PickerScenario::clickButton(const char* pickerButton) {
    ASSERT_TRUE(fake().click(pickerControl(pickerButton))) << pickerButton;
}

void PickerScenario::chooseFromPopup(const char* item, Point at) {
    fake().rightRelease(canvas(), at.x, at.y);
    ASSERT_TRUE(fake().chooseMenuItem(item));
}

std::vector<std::string> PickerScenario::boxes() {
    std::vector<std::string> texts;
    for (const char* name : {main_window::widthBox, main_window::heightBox, main_window::x1Box,
                             main_window::y1Box, main_window::x2Box, main_window::y2Box})
        texts.push_back(env.utf8(fake().controlText(mainControl(name))));
    return texts;
}

PixelImage PickerScenario::canvasPixels() {
    std::optional<PixelImage> pixels = fake().canvasPixels(canvas());
    return pixels ? *pixels : PixelImage{};
}

bool BoxChangeRecorder::handleEvent(const Event& event) {
    // The text is read before the program handles the event, so its reaction cannot alter what is
    // recorded.
    if (event.window == WindowId::Main && event.kind == EventKind::TextChanged)
        changes.emplace_back(event.control,
                             env_.utf8(env_.fake().controlText({WindowId::Main, event.control})));
    return program_.handleEvent(event);
}

}  // namespace spotwise
