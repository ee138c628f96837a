/*
 * Simulates time without waiting: now_ jumps to the due time of the next timer or posted action,
 * which then runs on the caller's stack. runNextDue does one such step, and advance, processEvents
 * and the modal loop repeat it up to a limit of their own. Timers and posted actions take their
 * sequence numbers from the shared counter order_, which settles ties. Handlers may post, stop
 * timers or destroy windows in the middle of a step.
 */
#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/fake/fake_platform.h"

namespace spotwise {

void FakePlatform::post(int delayMs, std::function<void()> action) {
    posted_.push_back(Posted{now_ + std::max(0, delayMs), ++order_, std::move(action)});
}

void FakePlatform::whenModal(WindowId window, std::function<void()> script) {
    modalScripts_.emplace(window, std::move(script));
}

bool FakePlatform::runNextDue(std::int64_t limit, bool postedOnly) {
    // The earliest of all running timers and posted actions, ties in scheduling order.
    using Key = std::tuple<std::int64_t, std::uint64_t>;
    std::optional<Key> best;
    std::optional<ControlRef> bestTimer;
    std::optional<std::size_t> bestPosted;
    if (!postedOnly) {
        for (const auto& [id, w] : windows_)
            for (const auto& [name, c] : w->controls) {
                if (c.layout->kind != ControlKind::Timer || c.period <= 0 || c.due > limit)
                    continue;
                const Key key{c.due, c.dueOrder};
                if (!best || key < *best) {
                    best = key;
                    bestTimer = ControlRef{id, name};
                }
            }
    }
    for (std::size_t i = 0; i < posted_.size(); ++i) {
        if (posted_[i].due > limit) continue;
        const Key key{posted_[i].due, posted_[i].order};
        if (!best || key < *best) {
            best = key;
            // The timer found earlier must be dropped, because the dispatch below looks at
            // bestTimer first.
            bestTimer.reset();
            bestPosted = i;
        }
    }
    if (!best) return false;
    // An overdue item must not turn the clock back.
    now_ = std::max(now_, std::get<0>(*best));
    if (bestTimer) {
        Control* timer = control(*bestTimer);
        // Counting from the old due time avoids drift: a 100 ms timer due at 100 is next due at
        // 200, even if the clock already shows 150.
        timer->due += timer->period;  // re-armed before the handler, which may stop it
        timer->dueOrder = ++order_;
        raise(Event{bestTimer->window, bestTimer->control, EventKind::Periodic});
    } else {
        // Taken out of the queue before it runs, since the action may post more, which can move
        // the vector's elements, or run the queue itself.
        std::function<void()> action = std::move(posted_[*bestPosted].action);
        posted_.erase(posted_.begin() + static_cast<std::ptrdiff_t>(*bestPosted));
        action();
    }
    return true;
}

// With a 100 ms timer started at 0 and an action posted for 250, advance(300) from 0 runs the
// timer at 100 and 200, the action at 250 and the timer at 300.
void FakePlatform::advance(int ms) {
    const std::int64_t target = now_ + std::max(0, ms);
    while (runNextDue(target)) {
    }
    now_ = std::max(now_, target);
}

void FakePlatform::delayProcessingEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    advance(milliseconds);
}

void FakePlatform::processEvents() {
    while (runNextDue(now_)) {
    }
}

void FakePlatform::runModalLoop(WindowId id) {
    // Each script is removed before it runs and the lookup starts afresh, so a script may register
    // another one for the same window.
    for (auto it = modalScripts_.find(id); it != modalScripts_.end(); it = modalScripts_.find(id)) {
        std::function<void()> script = std::move(it->second);
        modalScripts_.erase(it);
        script();
        if (!isWindowCreated(id)) return;
    }
    while (isWindowCreated(id)) {
        std::int64_t next = std::numeric_limits<std::int64_t>::max();
        for (const Posted& p : posted_) next = std::min(next, p.due);
        // Running timers do not count here: a periodic timer alone could keep the loop going for
        // ever.
        if (posted_.empty()) {
            error("modal " + layoutOf(id).name +
                  " still open with nothing left to run; the fake closed it");
            destroyWindow(id);
            return;
        }
        // Timers fire on the way to the next posted action, which then runs.
        while (runNextDue(next) && isWindowCreated(id)) {
            if (std::none_of(posted_.begin(), posted_.end(),
                             [&](const Posted& p) { return p.due <= next; }))
                break;
        }
        now_ = std::max(now_, next);
    }
}

void FakePlatform::endProgram(int exitCode) {
    windows_.endProgram(exitCode, [this](WindowId id) { destroyWindow(id); });
}

}  // namespace spotwise
