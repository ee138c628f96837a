#include "app/app.h"
#include "finder/finder.h"
#include "layouts/picker_window_controls.h"
#include "picker/picker_keys.h"
#include "picker/picker_routines.h"
#include "picker/snap_order.h"

namespace spotwise {

namespace {

// The located pictures are looked for once per opening, at the first Tab: opening the picker
// stays as quick as before, and nothing shows of them until then.
const std::vector<ScreenRect>& locatedPictures(AppState& state) {
    if (!state.snapTargetsLocated) {
        state.snapTargetsLocated = true;
        const BgrView view =
            viewOfBmpPixels(state.pickerSnapshot.data(), state.pickerSnapshot.size());
        state.snapTargets = view.pixels ? snapTargets(locatePicturePair(view), state.pickerOrigin)
                                        : std::vector<ScreenRect>{};
    }
    return state.snapTargets;
}

void snapSelection(App& app, bool forwards) {
    AppState& state = app.state;
    const std::vector<ScreenRect>& targets = locatedPictures(state);
    const int index = nextSnapIndex(state.snapIndex, static_cast<int>(targets.size()), forwards);
    if (index < 0) return;
    state.snapIndex = index;
    state.pickerSelection = targets[static_cast<std::size_t>(index)];
    showSelection(app);
}

}  // namespace

bool onPickerKeyPressed(App& app, const Event& e) {
    AppState& state = app.state;
    // A selection is there to act on once its panel shows: after a drag, a nudge or a snap.
    const bool selectionShown = app.win().isVisible(kArrowPanel) && !state.dragging;
    switch (pickerKeyAction(e.keyCode, e.modifiers)) {
        case PickerKeyAction::None:
            return true;
        case PickerKeyAction::Nudge:
            if (selectionShown) {
                if (const auto moved =
                        keyNudgedSelection(state.pickerSelection, e.keyCode, e.modifiers)) {
                    state.pickerSelection = *moved;
                    showSelection(app);
                }
            }
            return false;
        case PickerKeyAction::Confirm:
            if (selectionShown) confirmSelection(app);
            return false;
        case PickerKeyAction::SnapNext:
        case PickerKeyAction::SnapPrevious:
            if (!state.dragging)
                snapSelection(app,
                              pickerKeyAction(e.keyCode, e.modifiers) == PickerKeyAction::SnapNext);
            return false;
    }
    return true;
}

}  // namespace spotwise
