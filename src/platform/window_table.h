// The open windows of a backend by id, and the rules that every backend keeps for them:
// - loading a window that is open brings that window forward instead of building a second one,
//   and once the program has ended no window is built any more;
// - a window is destroyed once, even when a handler of its Destroying event asks again;
// - endProgram destroys the open windows, the modal ones first so that the window that opened
//   them goes last, then runs the teardown, all of it once however often it is asked.
// The backend keeps its own record per window (`Window`); the table owns the records.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/platform.h"

namespace spotwise {

// The order in which endProgram destroys the windows.
inline constexpr std::array<WindowId, 3> kEndProgramOrder{WindowId::Picker, WindowId::Overlay,
                                                          WindowId::Main};

// What loadWindow does first.
enum class LoadStep {
    Build,    // not open: build it
    Reuse,    // open: restore or activate that window
    Refused,  // the program has ended: nothing
};

// The end of the program and its teardown; shared by every WindowTable.
class ProgramEnd {
  public:
    void setTeardown(std::function<void()> teardown) { teardown_ = std::move(teardown); }
    // From the first endProgram on.
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }
    // An event loop that ended on its own (the system asked it to quit) keeps this exit code.
    void setExitCode(int exitCode) { exitCode_ = exitCode; }
    // The first call marks the end and keeps the exit code, destroys the windows in
    // kEndProgramOrder through `destroyWindow` and runs the teardown; it returns true. Every
    // later call (a handler that ends the program again) does nothing and returns false.
    bool endProgram(int exitCode, const std::function<void(WindowId)>& destroyWindow);
    // Runs the teardown unless it has run: for an event loop that ends without endProgram.
    void runTeardownOnce();
    int teardownRuns() const { return teardownRuns_; }

  private:
    std::function<void()> teardown_;
    bool ended_ = false;
    bool teardownDone_ = false;
    int exitCode_ = 0;
    int teardownRuns_ = 0;
};

template <class Window>
class WindowTable : public ProgramEnd {
  public:
    using Map = std::map<WindowId, std::unique_ptr<Window>>;

    Window* find(WindowId id) const {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : it->second.get();
    }
    bool isOpen(WindowId id) const { return windows_.count(id) != 0; }

    LoadStep loadStep(WindowId id) const {
        if (ended()) return LoadStep::Refused;
        return isOpen(id) ? LoadStep::Reuse : LoadStep::Build;
    }
    Window& add(WindowId id, std::unique_ptr<Window> window) {
        destroying_.erase(id);
        Window& added = *window;
        windows_[id] = std::move(window);
        return added;
    }
    // Takes the record out of the table (the backend may still need it while its native window
    // goes); nullptr when the window is not open.
    std::unique_ptr<Window> remove(WindowId id) {
        destroying_.erase(id);
        auto it = windows_.find(id);
        if (it == windows_.end()) return nullptr;
        std::unique_ptr<Window> removed = std::move(it->second);
        windows_.erase(it);
        return removed;
    }
    // Marks the start of the window's destruction: false when it is not open or its destruction
    // has begun already.
    bool beginDestroy(WindowId id) {
        if (!isOpen(id)) return false;
        return destroying_.insert(id).second;
    }
    bool isDestroying(WindowId id) const { return destroying_.count(id) != 0; }

    typename Map::iterator begin() { return windows_.begin(); }
    typename Map::iterator end() { return windows_.end(); }
    typename Map::const_iterator begin() const { return windows_.begin(); }
    typename Map::const_iterator end() const { return windows_.end(); }
    void clear() {
        windows_.clear();
        destroying_.clear();
    }

  private:
    Map windows_;
    std::set<WindowId> destroying_;
};

}  // namespace spotwise
