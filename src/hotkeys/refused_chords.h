// What the user sees of a chord the system refused (another program holds it, or the other
// hotkey has it already). The button captions keep the plain chord names; beside them, the
// refused chord's box names it as taken and the status bar says which chords are taken.
#pragma once

#include <string>

namespace spotwise {

struct App;
struct HotkeyChord;

// The chord as the messages name it: its name, or its key code when the key has no name.
std::string chordLabel(const HotkeyChord& chord);

// Runs after both registrations and the captions. A status message only when something was
// refused, or when an earlier refusal's message is out of date.
void showRefusedChords(App& app, bool startRefused, bool stopRefused, bool findRefused = false);

}  // namespace spotwise
