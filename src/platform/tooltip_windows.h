// The tooltip control's message semantics, shared by the backends that have no native tooltip
// control (Qt/X11 and the fake): tooltip windows, each with its list of tools, colours, delays,
// title and activation, answering the system's TTM_* messages as the system's control does.
// Showing a tip is the backend's business; hoverTool tells it what to show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class TooltipWindows {
  public:
    // Records smaller than this are refused, as the 64-bit control refuses the 44-byte record.
    static constexpr std::uint32_t kSmallestRecord = 56;
    static constexpr std::uint32_t kDefaultBackground = 0xE1FFFF;
    static constexpr std::uint32_t kDefaultText = 0x000000;

    struct Tool {
        std::uint32_t flags = 0;
        NativeHandle hwnd = 0;
        std::uintptr_t id = 0;
        ScreenRect rect;  // in the tool window's client coordinates
        NativeHandle hinst = 0;
        std::string text;
        std::intptr_t lParam = 0;
    };
    struct Window {
        std::uint32_t style = 0;
        std::vector<Tool> tools;
        std::uint32_t background = kDefaultBackground;
        std::uint32_t textColour = kDefaultText;
        std::intptr_t maxWidth = -1;
        std::map<int, int> delays;  // TTDT_* -> milliseconds; unset: the control's default
        std::string title;
        std::uintptr_t titleIcon = 0;
        bool active = true;
    };

    void create(NativeHandle handle, std::uint32_t style);
    bool destroy(NativeHandle handle);
    const Window* find(NativeHandle handle) const;
    std::size_t count() const { return windows_.size(); }

    // The message result; 0 for a handle that is not a tooltip window. `isWindow` tells whether
    // a tool's control handle names a window (a tool for anything else is refused).
    template <typename IsWindow>
    std::intptr_t sendMessage(NativeHandle tooltip, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam, ToolRecord* record, const std::string* text,
                              const IsWindow& isWindow) {
        auto it = windows_.find(tooltip);
        if (it == windows_.end()) return 0;
        if (message == kAddToolMessage && (!record || record->hwnd == 0 || !isWindow(record->hwnd)))
            return 0;
        return dispatch(it->second, message, wParam, lParam, record, text);
    }

    // The tool a hover over `control` at `at` (client coordinates; anywhere when omitted) shows,
    // from the first active tooltip window that has one, with that window; nothing if none.
    struct Hover {
        const Tool* tool = nullptr;
        const Window* window = nullptr;
    };
    Hover hoverTool(NativeHandle control, std::optional<Point> at = std::nullopt) const;

    static constexpr std::uint32_t kAddToolMessage = 0x404;

  private:
    std::intptr_t dispatch(Window& window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam, ToolRecord* record, const std::string* text);

    std::map<NativeHandle, Window> windows_;
};

}  // namespace spotwise
