// An in-memory tooltip control that answers the tooltip messages the way the system's control
// does: tool lists per tooltip window, colours, delays, title, activation. It asks its owner
// which handles are windows and how large they are.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class FakeTooltipControl : public TooltipControl {
  public:
    // The 64-bit record: the tool records the system's control accepts on 64-bit Windows.
    static constexpr std::uint32_t kRecordSize = 64;
    // Smaller records are refused, as the 64-bit control refuses the 32-bit 44-byte record.
    static constexpr std::uint32_t kSmallestRecord = 56;
    static constexpr std::uint32_t kDefaultBackground = 0xE1FFFF;
    static constexpr std::uint32_t kDefaultText = 0x000000;

    struct Tool {
        std::uint32_t flags = 0;
        NativeHandle hwnd = 0;
        std::uintptr_t id = 0;
        ScreenRect rect;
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
        std::map<int, int> delays;  // TTDT_* -> milliseconds
        std::string title;
        std::uintptr_t titleIcon = 0;
        bool active = true;
    };

    using IsWindow = std::function<bool(NativeHandle)>;
    using ClientSize = std::function<std::optional<Size>(NativeHandle)>;
    FakeTooltipControl(IsWindow isWindow, ClientSize clientSize,
                       std::function<NativeHandle()> newHandle);

    std::uint32_t toolRecordSize() const override { return kRecordSize; }
    bool initCommonControls(std::uint32_t size, std::uint32_t classes) override;
    NativeHandle createTooltipWindow(std::uint32_t style) override;
    bool destroyTooltipWindow(NativeHandle tooltip) override;
    ScreenRect clientRect(NativeHandle window) const override;
    std::intptr_t sendMessage(NativeHandle tooltip, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam, ToolRecord* record,
                              const std::string* text) override;

    // The text a hover over `control` would show: the first active tooltip window with a tool for
    // it (whose rectangle holds `at`, in the control's client coordinates, when given); "" if none.
    std::string hoverTip(NativeHandle control, std::optional<Point> at = std::nullopt) const;
    const Window* tooltipWindow(NativeHandle tooltip) const;
    std::size_t tooltipWindowCount() const { return windows_.size(); }
    // Every InitCommonControlsEx call as {size, classes}.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& initCalls() const {
        return initCalls_;
    }

  private:
    std::intptr_t dispatch(Window& window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam, ToolRecord* record, const std::string* text);

    IsWindow isWindow_;
    ClientSize clientSize_;
    std::function<NativeHandle()> newHandle_;
    std::map<NativeHandle, Window> windows_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> initCalls_;
};

}  // namespace spotwise
