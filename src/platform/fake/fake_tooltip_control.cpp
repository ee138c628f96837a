/*
 * Connects the shared tooltip windows to the fake through three callbacks: one tells which handles
 * are windows, one gives client sizes and one hands out new handles. A tooltip window must be
 * created here before messages to its handle can reach it.
 */
#include "platform/fake/fake_tooltip_control.h"

namespace spotwise {

FakeTooltipControl::FakeTooltipControl(IsWindow isWindow, ClientSize clientSize,
                                       std::function<NativeHandle()> newHandle)
    : isWindow_(std::move(isWindow)),
      clientSize_(std::move(clientSize)),
      newHandle_(std::move(newHandle)) {}

bool FakeTooltipControl::initCommonControls(std::uint32_t size, std::uint32_t classes) {
    // Recorded before the size is judged, so refused calls show up in initCalls() too.
    initCalls_.emplace_back(size, classes);
    return size == 8;
}

NativeHandle FakeTooltipControl::createTooltipWindow(std::uint32_t style) {
    const NativeHandle handle = newHandle_();
    windows_.create(handle, style);
    return handle;
}

bool FakeTooltipControl::destroyTooltipWindow(NativeHandle tooltip) {
    return windows_.destroy(tooltip);
}

ScreenRect FakeTooltipControl::clientRect(NativeHandle window) const {
    const std::optional<Size> size = clientSize_(window);
    // A window without a known size gets the all-zero rectangle.
    if (!size) return {};
    return ScreenRect{0, 0, size->width, size->height};
}

std::intptr_t FakeTooltipControl::sendMessage(NativeHandle tooltip, std::uint32_t message,
                                              std::uintptr_t wParam, std::intptr_t lParam,
                                              ToolRecord* record, const std::string* text) {
    return windows_.sendMessage(tooltip, message, wParam, lParam, record, text, isWindow_);
}

std::string FakeTooltipControl::hoverTip(NativeHandle control, std::optional<Point> at) const {
    // A zero or dead handle gives empty text, even if a tool is still registered for it.
    if (control == 0 || !isWindow_(control)) return {};
    const TooltipWindows::Hover hover = windows_.hoverTool(control, at);
    return hover.tool ? hover.tool->text : std::string();
}

}  // namespace spotwise
