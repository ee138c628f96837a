// A click on the shown overlay goes to the game underneath as a real click.
#pragma once

namespace spotwise {

struct App;

// Hides the overlay, waits 30 ms so the game's window can repaint and be hit, clicks at the
// cursor, waits 30 ms again. Both waits dispatch events: a tick inside the first one shows the
// overlay again, so the click lands on it and this runs once more, nested.
void passClickThrough(App& app);

}  // namespace spotwise
