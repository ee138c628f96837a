// The picker's handlers and routines, shared between its source files.
#pragma once

#include "picker/selection_rect.h"
#include "platform/platform.h"

namespace spotwise {

// These routines work together through the selection in the App's state: dragging, nudging and
// snapping change it, and confirmSelection stores it for the chosen picture, calls
// writeBackParameters and then destroys the window.
struct App;

void onPickerCreated(App& app);
void onPickerDestroyed(App& app);
void closePicker(App& app);

void onCanvasLeftPressed(App& app, int x, int y);
void onCanvasMouseMoved(App& app, int x, int y);
void onCanvasLeftReleased(App& app, int x, int y);
void onCanvasRightReleased(App& app);

void showSelection(App& app);
void nudgeSelection(App& app, Nudge nudge);

bool onPickerKeyPressed(App& app, const Event& event);

void confirmSelection(App& app);
void writeBackParameters(App& app);

}  // namespace spotwise
