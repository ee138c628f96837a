#include "app/event_table.h"

namespace spotwise {

void EventTable::bind(WindowId window, const std::string& control, EventKind kind,
                      Handler handler) {
    handlers_[{window, control, kind}] = std::move(handler);
}

void EventTable::bind(WindowId window, const std::string& control, EventKind kind,
                      std::function<void(const Event&)> handler) {
    handlers_[{window, control, kind}] = [h = std::move(handler)](const Event& e) {
        h(e);
        return true;
    };
}

bool EventTable::isBound(WindowId window, const std::string& control, EventKind kind) const {
    return handlers_.count({window, control, kind}) != 0;
}

bool EventTable::handleEvent(const Event& event) {
    auto it = handlers_.find({event.window, event.control, event.kind});
    if (it == handlers_.end()) return true;
    // A copy, so that a handler may rebind or the table may change while it runs.
    Handler handler = it->second;
    return handler(event);
}

}  // namespace spotwise
