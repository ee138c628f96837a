// The region picker: a full-screen window on a dimmed snapshot in which the user marks where a
// picture lies.
#pragma once

#include "app/pick_target.h"

namespace spotwise {

struct App;

// Binds the picker's handlers, and the main window's 按钮1 / 按钮3 that open it.
void bindPickerHandlers(App& app);

// Does nothing while comparison runs.
void openPicker(App& app, PickTarget target);

}  // namespace spotwise
