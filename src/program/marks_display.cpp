/*
 * Keeps the found differences and how many of them are revealed in app.state.marks, whose mere
 * presence means that marks are shown. A find fills it, and a reveal raises the count, redraws and
 * takes a new fingerprint of picture 2. A timer then compares that fingerprint with a fresh
 * capture and clears everything once the picture has changed.
 */
#include "program/marks_display.h"

#include "app/app.h"
#include "app/settings.h"
#include "app/settings_keys.h"
#include "app/status_text.h"
#include "layouts/main_window_controls.h"
#include "text/text_to_int.h"

namespace spotwise {

namespace {

// At most this often the pictures under the marks are compared with what they were.
constexpr int kWatchPeriodMs = 500;

std::string countText(std::size_t count) {
    return intToText(static_cast<std::int32_t>(count));
}

// The first `revealed` entries of `order` are indices into `found`: with order {2, 0, 1} and
// revealed 2, the marks of found[2] and found[0] are placed.
std::vector<Mark> revealedOnScreen(const MarksState& m) {
    std::vector<Mark> shown;
    for (std::size_t i = 0; i < m.revealed; ++i) shown.push_back(m.found[m.order[i]]);
    return marksOnScreen(m.places, shown);
}

// Shows the revealed marks over both pictures and takes the fingerprint they now leave clear.
void showRevealed(App& app) {
    MarksState& m = *app.state.marks;
    const std::vector<Mark> onScreen = revealedOnScreen(m);
    app.win().showMarks(onScreen);
    // checkMarkedPictures passes the same revealed marks, so both fingerprints are made alike; a
    // reveal changes the marks and therefore needs a new one.
    m.fingerprint = pictureFingerprint(app.platform.screen.captureScreenRect(m.places.second),
                                       m.places.second, onScreen);
    app.win().setTimerPeriod(kMarksTimer, kWatchPeriodMs);
}

void showHintCount(App& app) {
    const MarksState& m = *app.state.marks;
    showStatusMessage(app, countText(m.revealed) + app.texts(app.words().hintSeparator) +
                               countText(m.found.size()));
}

}  // namespace

void showFoundDifferences(App& app, const PicturePlaces& places,
                          const std::vector<ScreenRect>& differences) {
    // Old marks go first, so a find without differences leaves nothing marked and the timer off.
    removeMarks(app);
    const bool hintMode = textToInt(readSetting(app, settings_key::hintMode, "0")) == 1;
    if (differences.empty()) {
        showStatusMessage(app, app.texts(app.words().differencesFoundBefore) + countText(0) +
                                   app.texts(app.words().differencesFoundAfter));
        return;
    }
    auto m = std::make_unique<MarksState>();
    m->places = places;
    m->hintMode = hintMode;
    if (hintMode) {
        m->order = hintOrder(differences);
        // Numbered as they are revealed: the player's first hint is number 1.
        m->found.resize(differences.size());
        // `found` keeps the order of `differences` and only the numbers follow `order`: for order
        // {2, 0, 1}, found[2] gets 1, found[0] gets 2 and found[1] gets 3.
        for (std::size_t k = 0; k < m->order.size(); ++k)
            m->found[m->order[k]] = {differences[m->order[k]], static_cast<int>(k + 1)};
        m->revealed = 1;
    } else {
        for (std::size_t i = 0; i < differences.size(); ++i) {
            m->found.push_back({differences[i], static_cast<int>(i + 1)});
            m->order.push_back(i);
        }
        m->revealed = differences.size();
    }
    // showRevealed and showHintCount read app.state.marks, so the state must be in place before
    // they run; the local m is empty afterwards.
    app.state.marks = std::move(m);
    showRevealed(app);
    if (hintMode) {
        showHintCount(app);
    } else {
        showStatusMessage(app, app.texts(app.words().differencesFoundBefore) +
                                   countText(differences.size()) +
                                   app.texts(app.words().differencesFoundAfter));
    }
}

bool marksShown(const App& app) {
    return app.state.marks != nullptr;
}

bool revealNextDifference(App& app) {
    MarksState* m = app.state.marks.get();
    // Keeps `revealed` within order.size(), on which the indexing in revealedOnScreen relies.
    // Outside hint mode the two are equal from the start, so this returns false.
    if (!m || m->revealed >= m->order.size()) return false;
    ++m->revealed;
    showRevealed(app);
    showHintCount(app);
    return true;
}

void removeMarks(App& app) {
    if (!app.state.marks) return;
    app.state.marks.reset();
    app.win().hideMarks();
    app.win().setTimerPeriod(kMarksTimer, 0);
}

void checkMarkedPictures(App& app) {
    const MarksState* m = app.state.marks.get();
    if (!m) {
        app.win().setTimerPeriod(kMarksTimer, 0);
        return;
    }
    const PictureFingerprint now =
        pictureFingerprint(app.platform.screen.captureScreenRect(m->places.second),
                           m->places.second, revealedOnScreen(*m));
    // removeMarks destroys the state m points to, so m must not be used after this call.
    if (picturesChanged(m->fingerprint, now)) removeMarks(app);
}

void bindMarksHandlers(App& app) {
    app.events.bind(WindowId::Main, kMarksTimer.control, EventKind::Periodic,
                    [&app](const Event&) { checkMarkedPictures(app); });
}

}  // namespace spotwise
