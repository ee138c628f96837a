/*
 * Connects the user's input to the picker's routines, each through a small lambda in the event
 * table. Two main-window buttons open the picker for one picture or the other; the picker's own
 * events cover its lifetime, the keyboard, dragging on the canvas, nudging, confirming and
 * leaving. The lambdas keep a reference to the App, so it has to outlive the bindings.
 */
#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "layouts/picker_window_controls.h"
#include "picker/picker.h"
#include "picker/picker_routines.h"

namespace spotwise {

namespace {

// The eight arrow buttons and the nudge each one makes.
struct NudgeButton {
    // Layout name of the button, which has to match the control in the picker window for the click
    // to arrive.
    const char* name;
    Nudge nudge;
};
constexpr NudgeButton kNudgeButtons[] = {
    {picker_window::leftButton, Nudge::Left},
    {picker_window::rightButton, Nudge::Right},
    {picker_window::upButton, Nudge::Up},
    {picker_window::downButton, Nudge::Down},
    {picker_window::tallerButton, Nudge::Taller},
    {picker_window::widerButton, Nudge::Wider},
    {picker_window::lessTallButton, Nudge::LessTall},
    {picker_window::narrowerButton, Nudge::Narrower},
};

using VoidHandler = std::function<void(const Event&)>;

}  // namespace

void bindPickerHandlers(App& app) {
    EventTable& events = app.events;
    // Serves the handlers that have no result to report; the key handler below goes to the table
    // directly.
    const auto bind = [&](WindowId window, const std::string& control, EventKind kind,
                          VoidHandler handler) {
        events.bind(window, control, kind, std::move(handler));
    };
    const WindowId kPicker = WindowId::Picker;

    bind(WindowId::Main, main_window::pickPicture1Button, EventKind::Clicked,
         [&app](const Event&) { openPicker(app, PickTarget::Picture1); });
    bind(WindowId::Main, main_window::pickPicture2Button, EventKind::Clicked,
         [&app](const Event&) { openPicker(app, PickTarget::Picture2); });

    bind(kPicker, "", EventKind::Created, [&app](const Event&) { onPickerCreated(app); });
    bind(kPicker, "", EventKind::Destroying, [&app](const Event&) { onPickerDestroyed(app); });
    // onPickerKeyPressed returns false for a key the picker claims and true for the rest. Passing
    // it through VoidHandler would drop that result.
    events.bind(kPicker, "", EventKind::KeyPressed,
                EventTable::Handler([&app](const Event& e) { return onPickerKeyPressed(app, e); }));

    const std::string canvasName = picker_window::canvas;
    bind(kPicker, canvasName, EventKind::LeftPressed,
         [&app](const Event& e) { onCanvasLeftPressed(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::MouseMoved,
         [&app](const Event& e) { onCanvasMouseMoved(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::LeftReleased,
         [&app](const Event& e) { onCanvasLeftReleased(app, e.x, e.y); });
    bind(kPicker, canvasName, EventKind::RightReleased,
         [&app](const Event&) { onCanvasRightReleased(app); });

    for (const NudgeButton& button : kNudgeButtons) {
        // Copied so that the lambda can hold it by value: the click comes long after this loop's
        // variables are gone.
        const Nudge nudge = button.nudge;
        bind(kPicker, button.name, EventKind::Clicked,
             [&app, nudge](const Event&) { nudgeSelection(app, nudge); });
    }

    bind(kPicker, picker_window::confirmButton, EventKind::Clicked,
         [&app](const Event&) { confirmSelection(app); });
    // The menu entries share the buttons' routines, so both ways confirm or leave alike.
    bind(kPicker, picker_window::menuConfirm, EventKind::MenuChosen,
         [&app](const Event&) { confirmSelection(app); });
    bind(kPicker, picker_window::exitButton, EventKind::Clicked,
         [&app](const Event&) { closePicker(app); });
    bind(kPicker, picker_window::menuExit, EventKind::MenuChosen,
         [&app](const Event&) { closePicker(app); });
}

}  // namespace spotwise
