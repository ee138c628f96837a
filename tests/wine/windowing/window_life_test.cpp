// The Win32 backend's window life on real windows: handlers that destroy or reload the window
// they are told about while it is being built or destroyed, and the program's end.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/win32/windowing.h"

namespace spotwise {
namespace {

// Records every window event and runs the handler set for its kind, if any.
class RecordingSink : public EventSink {
  public:
    using Handler = std::function<void(const Event&)>;
    void on(EventKind kind, Handler handler) { handlers_.emplace_back(kind, std::move(handler)); }
    bool handleEvent(const Event& event) override {
        if (event.control.empty()) seen.emplace_back(event.window, event.kind);
        for (auto& [kind, handler] : handlers_)
            if (kind == event.kind) handler(event);
        return true;
    }
    int count(WindowId window, EventKind kind) const {
        int n = 0;
        for (const auto& [w, k] : seen) n += w == window && k == kind;
        return n;
    }
    std::vector<std::pair<WindowId, EventKind>> seen;

  private:
    std::vector<std::pair<EventKind, Handler>> handlers_;
};

HWND handleOf(const win32::Windowing& windowing, WindowId id) {
    return reinterpret_cast<HWND>(windowing.windowHandle(ControlRef{id, {}}));
}

class WindowLife : public ::testing::Test {
  protected:
    WindowLife() { windowing.setEventSink(&sink); }
    // endProgram leaves its WM_QUIT in the thread's queue, which the next test must not read.
    ~WindowLife() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    RecordingSink sink;
    win32::Windowing windowing{GetModuleHandleW(nullptr)};
};

TEST_F(WindowLife, AWindowItsCreatedHandlerDestroysIsGone) {
    sink.on(EventKind::Created, [&](const Event& e) { windowing.destroyWindow(e.window); });
    windowing.loadWindow(WindowId::Main, false);
    windowing.processEvents();
    EXPECT_FALSE(windowing.isWindowCreated(WindowId::Main));
    EXPECT_EQ(sink.count(WindowId::Main, EventKind::Destroying), 1);
}

TEST_F(WindowLife, AWindowItsCreatedHandlerDestroysAndLoadsAgainIsTheNewOne) {
    // The outer load must not take the first window's freed record for the open one.
    HWND first = nullptr;
    sink.on(EventKind::Created, [&](const Event& e) {
        if (first) return;
        first = handleOf(windowing, e.window);
        windowing.destroyWindow(e.window);
        windowing.loadWindow(e.window, false);
    });
    windowing.loadWindow(WindowId::Main, false);
    windowing.processEvents();
    ASSERT_TRUE(windowing.isWindowCreated(WindowId::Main));
    const HWND second = handleOf(windowing, WindowId::Main);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_TRUE(windowing.isVisible(ControlRef{WindowId::Main, {}}));
    EXPECT_EQ(sink.count(WindowId::Main, EventKind::Created), 2);
    EXPECT_EQ(sink.count(WindowId::Main, EventKind::Destroying), 1);
}

TEST_F(WindowLife, EndProgramDestroysEachWindowOnceInOrderAndBuildsNothingAfter) {
    int teardowns = 0;
    windowing.setTeardown([&] { ++teardowns; });
    // Handlers that ask again while their window goes, as the core's may.
    sink.on(EventKind::Destroying, [&](const Event& e) {
        windowing.destroyWindow(e.window);
        windowing.endProgram(3);
    });
    std::vector<HWND> natives;
    for (WindowId id : {WindowId::Main, WindowId::Overlay, WindowId::Picker}) {
        windowing.loadWindow(id, false);
        natives.push_back(handleOf(windowing, id));
    }
    sink.seen.clear();
    windowing.endProgram(3);
    const std::vector<std::pair<WindowId, EventKind>> expected{
        {WindowId::Picker, EventKind::Destroying},
        {WindowId::Overlay, EventKind::Destroying},
        {WindowId::Main, EventKind::Destroying}};
    EXPECT_EQ(sink.seen, expected);
    EXPECT_EQ(teardowns, 1);
    for (HWND h : natives) EXPECT_FALSE(IsWindow(h));

    windowing.loadWindow(WindowId::Main, false);
    EXPECT_FALSE(windowing.isWindowCreated(WindowId::Main));
    EXPECT_EQ(windowing.runEventLoop(), 3);
    EXPECT_EQ(teardowns, 1);
}

}  // namespace
}  // namespace spotwise
