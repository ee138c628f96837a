// Every text the program shows, one table per language. Texts are UTF-8 in the source and turned
// into GBK by GbkTexts like every other text. The English texts are ASCII (valid GBK as they
// are), so what the core does by counting bytes (the status pane's scroll moves two bytes a tick)
// works the same in both languages.
#pragma once

#include "platform/platform.h"

namespace spotwise {

struct TextTable {
    // The main window's labels and buttons.
    const char* sizeLabel;      // before the width box
    const char* heightLabel;    // between the width and height boxes
    const char* picture1Label;  // before the first row's x box
    const char* picture2Label;  // before the second row's x box
    const char* pickPicture1;   // the buttons that open the picker
    const char* pickPicture2;
    const char* startButton;
    const char* stopButton;
    const char* editHotkeys;  // the red link that opens the hotkey panel
    const char* startChordLabel;
    const char* stopChordLabel;
    const char* finishHotkeys;   // the red link that closes it
    const char* findChordLabel;  // above the find chord's box
    // While the hotkey panel is open, the buttons show their chords: "<prefix><chord>]".
    const char* startButtonWithChord;
    const char* stopButtonWithChord;
    // The status bar: the scrolling text (its trailing blanks keep the end and the start apart
    // while it scrolls) and the author's pane.
    const char* scrollingText;
    const char* authorPane;
    // The user guide the link opens, a file beside the program.
    const char* userGuide;

    // The picker's buttons and popup menu.
    const char* widerButton;
    const char* lessTallButton;
    const char* narrowerButton;
    const char* tallerButton;
    const char* confirm;
    const char* exit;

    // Status messages.
    const char* running;
    const char* finished;
    const char* parametersWrong;
    const char* settingsNotSaved;
    // A refused chord: the mark after its name in its box, and "<before><names><after>" with the
    // names joined by the separator.
    const char* chordTakenMark;
    const char* chordsTakenBefore;
    const char* chordsTakenSeparator;
    const char* chordsTakenAfter;
    const char* hotkeysWorkAgain;  // after such a message, when both are registered again
    // The find chord: "<before><N><after>", "<k><separator><N>" in hint mode, and no pair found.
    const char* differencesFoundBefore;
    const char* differencesFoundAfter;
    const char* hintSeparator;
    const char* noPicturePair;

    // The eleven tooltips of the main window.
    const char* widthTip;
    const char* heightTip;
    const char* x1Tip;
    const char* y1Tip;
    const char* x2Tip;
    const char* y2Tip;
    const char* pickPicture1Tip;
    const char* pickPicture2Tip;
    const char* startTip;
    const char* stopTip;
    const char* editHotkeysTip;
};

const TextTable& textTable(Language language);

}  // namespace spotwise
