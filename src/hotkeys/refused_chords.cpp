/*
 * Turns refusals from hotkey registration into marks on the chord boxes, diagnostic reports and
 * one status message. Each refused chord passes through the same local step, which marks its box
 * and adds its label to a shared list; the message is built from that list at the end. A flag in
 * the app state lasts between calls, so the first call without refusals replaces the old message
 * once and later ones stay silent.
 */
#include "hotkeys/refused_chords.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/status_text.h"
#include "layouts/main_window_controls.h"
#include "text/text_to_int.h"

namespace spotwise {

std::string chordLabel(const HotkeyChord& chord) {
    if (!chord.text.empty()) return chord.text;
    // Appended rather than "#" + text, which GCC 12 at -O3 mistakes for an overlapping copy.
    std::string label = "#";
    label.append(intToText(chord.keyCode));
    return label;
}

void showRefusedChords(App& app, bool startRefused, bool stopRefused, bool findRefused) {
    AppState& s = app.state;
    std::string taken;
    std::vector<std::string> named;
    const auto mark = [&](const ControlRef& box, const HotkeyChord& chord) {
        // The box and the report come before the duplicate check, so two hotkeys refused on one
        // chord mark both boxes though the message names it once.
        app.win().setControlText(box, chord.text + app.texts(app.words().chordTakenMark));
        app.platform.diagnostics.report(
            "hotkeys", "chord refused: key code " + std::to_string(chord.keyCode) + ", modifiers " +
                           std::to_string(chord.modifiers));
        const std::string label = chordLabel(chord);
        // Hotkeys on one chord: named once.
        if (std::find(named.begin(), named.end(), label) != named.end()) return;
        named.push_back(label);
        if (!taken.empty()) taken += app.texts(app.words().chordsTakenSeparator);
        taken += label;
    };
    if (startRefused) mark(kStartChordBox, s.startChord);
    if (stopRefused) mark(kStopChordBox, s.stopChord);
    if (findRefused) mark(kFindChordBox, s.findChord);

    if (!taken.empty()) {
        showStatusMessage(app, app.texts(app.words().chordsTakenBefore) + taken +
                                   app.texts(app.words().chordsTakenAfter));
        s.chordRefusalShown = true;
    } else if (s.chordRefusalShown) {
        showStatusMessage(app, app.texts(app.words().hotkeysWorkAgain));
        s.chordRefusalShown = false;
    }
}

}  // namespace spotwise
