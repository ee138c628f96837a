/*
 * Exercises the bookkeeping for open windows and for the end of the program through a small
 * backend. The backend asks loadStep before building a window and beginDestroy before destroying
 * one, and calls remove when its handler is done. endProgram marks the end first, then calls back
 * into the backend for each open window and runs the teardown. Handlers and teardowns may re-enter
 * at any of these points, so several tests do just that.
 */
#include "platform/window_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace spotwise {
namespace {

struct Record {
    int value = 0;
};

// A backend in miniature: destroyWindow as every backend does it, with a Destroying handler the
// test can set.
struct MiniBackend {
    WindowTable<Record> windows;
    std::vector<WindowId> destroyed;
    std::function<void(WindowId)> onDestroying;

    // A record is added on Build only: Reuse keeps the existing one with its state, and Refused
    // leaves the table unchanged.
    void open(WindowId id) {
        if (windows.loadStep(id) == LoadStep::Build) windows.add(id, std::make_unique<Record>());
    }
    // beginDestroy must come before the handler: it returns false for a window that is not open or
    // is already going, which stops a handler that asks again from recursing without end. remove
    // comes last, so the window is still in the table while its handler runs.
    void destroyWindow(WindowId id) {
        if (!windows.beginDestroy(id)) return;
        if (onDestroying) onDestroying(id);
        destroyed.push_back(id);
        windows.remove(id);
    }
    void endProgram(int exitCode) {
        windows.endProgram(exitCode, [this](WindowId id) { destroyWindow(id); });
    }
};

TEST(WindowTable, LoadingAnOpenWindowReusesItAndNothingIsBuiltAfterTheEnd) {
    MiniBackend b;
    EXPECT_EQ(b.windows.loadStep(WindowId::Main), LoadStep::Build);
    b.open(WindowId::Main);
    // The 7 marks this record; a rebuilt one would read 0.
    b.windows.find(WindowId::Main)->value = 7;
    EXPECT_EQ(b.windows.loadStep(WindowId::Main), LoadStep::Reuse);
    b.open(WindowId::Main);
    EXPECT_EQ(b.windows.find(WindowId::Main)->value, 7);

    b.endProgram(0);
    EXPECT_EQ(b.windows.loadStep(WindowId::Main), LoadStep::Refused);
    EXPECT_EQ(b.windows.loadStep(WindowId::Picker), LoadStep::Refused);
}

TEST(WindowTable, AWindowIsDestroyedOnceEvenWhenItsHandlerAsksAgain) {
    MiniBackend b;
    b.open(WindowId::Overlay);
    b.onDestroying = [&b](WindowId id) { b.destroyWindow(id); };
    b.destroyWindow(WindowId::Overlay);
    b.destroyWindow(WindowId::Overlay);
    EXPECT_EQ(b.destroyed, std::vector<WindowId>{WindowId::Overlay});
    EXPECT_FALSE(b.windows.isOpen(WindowId::Overlay));

    // Opened again, it can be destroyed again.
    b.open(WindowId::Overlay);
    // Removal also clears the destroying mark; if it stayed, the reopened window could not be
    // destroyed.
    EXPECT_FALSE(b.windows.isDestroying(WindowId::Overlay));
    b.destroyWindow(WindowId::Overlay);
    EXPECT_EQ(b.destroyed.size(), 2u);
}

TEST(WindowTable, EndProgramDestroysModalWindowsFirstAndTearsDownOnce) {
    MiniBackend b;
    for (WindowId id : {WindowId::Main, WindowId::Overlay, WindowId::Picker}) b.open(id);
    int teardowns = 0;
    b.windows.setTeardown([&] {
        ++teardowns;
        b.endProgram(9);  // a teardown that ends the program again changes nothing
    });
    // A handler that runs while the windows go sees the end already begun.
    std::vector<bool> endedDuringDestroy;
    // The end is already marked when handlers run, so this attempt to open the picker is refused
    // and no window is left behind.
    b.onDestroying = [&](WindowId) {
        endedDuringDestroy.push_back(b.windows.ended());
        b.open(WindowId::Picker);
    };

    // The first exit code stands: neither the 4 here nor the 9 from the teardown replaces 3, and
    // the explicit runTeardownOnce finds the teardown already done.
    b.endProgram(3);
    b.endProgram(4);
    b.windows.runTeardownOnce();

    EXPECT_EQ(b.destroyed,
              (std::vector<WindowId>{WindowId::Picker, WindowId::Overlay, WindowId::Main}));
    EXPECT_EQ(endedDuringDestroy, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(b.windows.isOpen(WindowId::Picker));
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(b.windows.teardownRuns(), 1);
    EXPECT_EQ(b.windows.exitCode(), 3);
}

// Here endProgram is not called, so ended() stays false although the teardown has run; the two
// states are separate, and the exit code comes from setExitCode.
TEST(WindowTable, AnEventLoopThatEndsOnItsOwnStillTearsDownOnce) {
    WindowTable<Record> windows;
    int teardowns = 0;
    windows.setTeardown([&] { ++teardowns; });
    windows.setExitCode(5);
    windows.runTeardownOnce();
    windows.runTeardownOnce();
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(windows.exitCode(), 5);
    EXPECT_FALSE(windows.ended());
}

}  // namespace
}  // namespace spotwise
