// The tooltip control of the fake: the shared tooltip windows (platform/tooltip_windows.h)
// answer the messages; this adds the fake's handles, its notion of which handles are windows,
// and what tests look at (the text a hover would show, the InitCommonControlsEx calls).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/tooltip_windows.h"

namespace spotwise {

class FakeTooltipControl : public TooltipControl {
  public:
    // The 64-bit record: the tool records the system's control accepts on 64-bit Windows.
    static constexpr std::uint32_t kRecordSize = 64;
    static constexpr std::uint32_t kSmallestRecord = TooltipWindows::kSmallestRecord;
    static constexpr std::uint32_t kDefaultBackground = TooltipWindows::kDefaultBackground;
    static constexpr std::uint32_t kDefaultText = TooltipWindows::kDefaultText;

    using Tool = TooltipWindows::Tool;
    using Window = TooltipWindows::Window;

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
    const Window* tooltipWindow(NativeHandle tooltip) const { return windows_.find(tooltip); }
    std::size_t tooltipWindowCount() const { return windows_.count(); }
    // Every InitCommonControlsEx call as {size, classes}.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& initCalls() const {
        return initCalls_;
    }

  private:
    IsWindow isWindow_;
    ClientSize clientSize_;
    std::function<NativeHandle()> newHandle_;
    TooltipWindows windows_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> initCalls_;
};

}  // namespace spotwise
