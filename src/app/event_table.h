// Binds the core's handlers to the events of windows and controls, one table per window. The
// backend hands every event to handleEvent; an event with no handler is let through (true).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/platform.h"

namespace spotwise {

class EventTable : public EventSink {
  public:
    using Handler = std::function<bool(const Event&)>;

    void bind(WindowId window, const std::string& control, EventKind kind, Handler handler);
    // Convenience for handlers that return nothing (they let the event through).
    void bind(WindowId window, const std::string& control, EventKind kind,
              std::function<void(const Event&)> handler);
    bool isBound(WindowId window, const std::string& control, EventKind kind) const;

    bool handleEvent(const Event& event) override;

  private:
    std::map<std::tuple<WindowId, std::string, EventKind>, Handler> handlers_;
};

}  // namespace spotwise
