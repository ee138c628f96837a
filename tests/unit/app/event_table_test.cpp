/*
 * Binds small recording handlers in an EventTable, sends it hand-made events and checks which
 * handler ran and what handleEvent returned. A binding is found by window, control name and kind
 * together, and an empty control name stands for the window itself. The later tests cover what
 * happens when a key is bound again, both between events and from inside the running handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/event_table.h"
#include "layouts/main_window_controls.h"
#include "layouts/picker_window_controls.h"

namespace spotwise {
namespace {

// Sets only the three fields that select a handler; the others keep their defaults.
Event eventOf(WindowId window, const std::string& control, EventKind kind) {
    Event e;
    e.window = window;
    e.control = control;
    e.kind = kind;
    return e;
}

TEST(EventTable, AnEventReachesOnlyTheHandlerOfItsWindowControlAndKind) {
    EventTable table;
    std::vector<std::string> calls;
    table.bind(WindowId::Main, main_window::startButton, EventKind::Clicked,
               [&](const Event&) { calls.push_back("main start"); });
    // The same layout name in another window is another control.
    table.bind(WindowId::Picker, picker_window::rightButton, EventKind::Clicked,
               [&](const Event&) { calls.push_back("picker right"); });
    table.bind(WindowId::Main, "", EventKind::Created,
               [&](const Event&) { calls.push_back("main created"); });

    // The events go out in another order than the bindings were made, so the list of calls shows
    // which handler each event reached.
    EXPECT_TRUE(table.handleEvent(
        eventOf(WindowId::Picker, picker_window::rightButton, EventKind::Clicked)));
    EXPECT_TRUE(table.handleEvent(eventOf(WindowId::Main, "", EventKind::Created)));
    EXPECT_TRUE(
        table.handleEvent(eventOf(WindowId::Main, main_window::startButton, EventKind::Clicked)));
    // Unbound: a kind the control has no handler for, a window without one.
    EXPECT_TRUE(table.handleEvent(
        eventOf(WindowId::Main, main_window::startButton, EventKind::LeftReleased)));
    // An event without a handler returns true, just like one whose handler returns nothing. The
    // result therefore cannot tell whether anything ran; only the list of calls can.
    EXPECT_TRUE(table.handleEvent(eventOf(WindowId::Overlay, "", EventKind::Created)));
    EXPECT_EQ(calls, (std::vector<std::string>{"picker right", "main created", "main start"}));

    EXPECT_TRUE(table.isBound(WindowId::Main, main_window::startButton, EventKind::Clicked));
    // The same control name and kind under another window is not bound.
    EXPECT_FALSE(table.isBound(WindowId::Overlay, main_window::startButton, EventKind::Clicked));
}

TEST(EventTable, AHandlersResultReachesTheBackendAndABindingReplacesTheLastOne) {
    EventTable table;
    const Event close = eventOf(WindowId::Main, "", EventKind::CanClose);
    // This handler returns a bool, and naming the Handler type keeps that result; the handlers in
    // the test above return nothing.
    table.bind(WindowId::Main, "", EventKind::CanClose,
               EventTable::Handler([](const Event&) { return false; }));
    EXPECT_FALSE(table.handleEvent(close));
    table.bind(WindowId::Main, "", EventKind::CanClose,
               EventTable::Handler([](const Event&) { return true; }));
    // True comes back only because the second bind took the place of the first.
    EXPECT_TRUE(table.handleEvent(close));
}

TEST(EventTable, AHandlerMayRebindItselfWhileItRuns) {
    EventTable table;
    int first = 0;
    int second = 0;
    const Event tick = eventOf(WindowId::Main, main_window::statusTimer, EventKind::Periodic);
    table.bind(WindowId::Main, main_window::statusTimer, EventKind::Periodic, [&](const Event& e) {
        ++first;
        // Replacing the running handler destroys the table's copy; the call goes on safely.
        table.bind(WindowId::Main, main_window::statusTimer, EventKind::Periodic,
                   [&](const Event&) { ++second; });
        // `first` is reached through the running lambda's own captures. They must still exist
        // after the rebind, so handleEvent has to keep the handler alive for the whole call.
        EXPECT_EQ(e.control, main_window::statusTimer);
        EXPECT_EQ(first, 1);
    });
    table.handleEvent(tick);
    // The first tick ran the old handler, which installed the new one; this tick reaches only the
    // new one, so each counter ends at 1.
    table.handleEvent(tick);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace spotwise
