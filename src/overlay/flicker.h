// The overlay's timer: every other tick a fresh capture of picture 2 is shown over picture 1,
// the ticks between hide it, so every difference blinks.
#pragma once

namespace spotwise {

struct App;

void flickerTick(App& app);

// The timer runs at the player's blink period (ssjg) from the overlay's opening on.
void startBlinking(App& app);

// The overlay over picture 1 with the pictures' size, its picture box filling it.
void placeOverlay(App& app);

}  // namespace spotwise
