#include "app/app.h"
#include "picker/picker.h"
#include "picker/picker_controls.h"
#include "picker/picker_routines.h"

namespace spotwise {

using namespace picker;

namespace {

// The eight arrow buttons and the nudge kind each one runs.
struct NudgeButton {
    const char* name;
    int kind;
};
constexpr NudgeButton kNudgeButtons[] = {
    {"按钮3", 1}, {"按钮4", 2}, {"按钮5", 3},  {"按钮6", 4},
    {"按钮7", 5}, {"按钮8", 6}, {"按钮10", 7}, {"按钮9", 8},
};

using VoidHandler = std::function<void(const Event&)>;

}  // namespace

void bindPickerHandlers(App& app) {
    EventTable& events = app.events;
    const auto bind = [&](WindowId window, const std::string& control, EventKind kind,
                          VoidHandler handler) {
        events.bind(window, control, kind, std::move(handler));
    };
    const WindowId kPicker = WindowId::Picker;

    bind(WindowId::Main, "按钮1", EventKind::Clicked, [&app](const Event&) { openPicker(app, 1); });
    bind(WindowId::Main, "按钮3", EventKind::Clicked, [&app](const Event&) { openPicker(app, 2); });

    bind(kPicker, "", EventKind::Created, [&app](const Event&) { onPickerCreated(app); });
    bind(kPicker, "", EventKind::Destroying, [&app](const Event&) { onPickerDestroyed(app); });
    events.bind(kPicker, "", EventKind::KeyPressed,
                EventTable::Handler([&app](const Event& e) { return onPickerKeyPressed(app, e); }));

    const std::string canvasName = canvas().control;
    bind(kPicker, canvasName, EventKind::LeftPressed,
         [&app](const Event& e) { onCanvasLeftPressed(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::MouseMoved,
         [&app](const Event& e) { onCanvasMouseMoved(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::LeftReleased,
         [&app](const Event& e) { onCanvasLeftReleased(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::RightReleased,
         [&app](const Event&) { onCanvasRightReleased(app); });

    for (const NudgeButton& button : kNudgeButtons) {
        const int kind = button.kind;
        bind(kPicker, button.name, EventKind::Clicked,
             [&app, kind](const Event&) { nudgeSelection(app, kind); });
    }

    bind(kPicker, kConfirmButton, EventKind::Clicked,
         [&app](const Event&) { confirmSelection(app); });
    bind(kPicker, kMenuConfirm, EventKind::MenuChosen,
         [&app](const Event&) { confirmSelection(app); });
    bind(kPicker, kExitButton, EventKind::Clicked, [&app](const Event&) { closePicker(app); });
    bind(kPicker, kMenuExit, EventKind::MenuChosen, [&app](const Event&) { closePicker(app); });
}

}  // namespace spotwise
