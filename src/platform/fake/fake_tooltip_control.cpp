#include "platform/fake/fake_tooltip_control.h"

#include <algorithm>
#include <utility>

namespace spotwise {
namespace {

enum : std::uint32_t {
    kActivate = 0x401,
    kSetDelayTime = 0x403,
    kAddTool = 0x404,
    kDelTool = 0x405,
    kGetToolInfo = 0x408,
    kUpdateTipText = 0x40C,
    kGetToolCount = 0x40D,
    kEnumTools = 0x40E,
    kSetTipBkColor = 0x413,
    kSetTipTextColor = 0x414,
    kGetTipBkColor = 0x416,
    kGetTipTextColor = 0x417,
    kSetMaxTipWidth = 0x418,
    kSetTitle = 0x420,
};

void fillRecord(ToolRecord& record, const FakeTooltipControl::Tool& tool) {
    record.uFlags = tool.flags;
    record.hwnd = tool.hwnd;
    record.uId = tool.id;
    record.rect = tool.rect;
    record.hinst = tool.hinst;
    // The control copies the text only into a buffer the caller supplied.
    if (!record.text.empty()) record.text = tool.text;
    record.lParam = tool.lParam;
}

}  // namespace

FakeTooltipControl::FakeTooltipControl(IsWindow isWindow, ClientSize clientSize,
                                       std::function<NativeHandle()> newHandle)
    : isWindow_(std::move(isWindow)),
      clientSize_(std::move(clientSize)),
      newHandle_(std::move(newHandle)) {}

bool FakeTooltipControl::initCommonControls(std::uint32_t size, std::uint32_t classes) {
    initCalls_.emplace_back(size, classes);
    return size == 8;
}

NativeHandle FakeTooltipControl::createTooltipWindow(std::uint32_t style) {
    const NativeHandle handle = newHandle_();
    windows_[handle].style = style;
    return handle;
}

bool FakeTooltipControl::destroyTooltipWindow(NativeHandle tooltip) {
    return windows_.erase(tooltip) > 0;
}

ScreenRect FakeTooltipControl::clientRect(NativeHandle window) const {
    const std::optional<Size> size = clientSize_(window);
    if (!size) return {};
    return ScreenRect{0, 0, size->width, size->height};
}

std::intptr_t FakeTooltipControl::sendMessage(NativeHandle tooltip, std::uint32_t message,
                                              std::uintptr_t wParam, std::intptr_t lParam,
                                              ToolRecord* record, const std::string* text) {
    auto it = windows_.find(tooltip);
    if (it == windows_.end()) return 0;
    return dispatch(it->second, message, wParam, lParam, record, text);
}

std::intptr_t FakeTooltipControl::dispatch(Window& window, std::uint32_t message,
                                           std::uintptr_t wParam, std::intptr_t lParam,
                                           ToolRecord* record, const std::string* text) {
    const bool takesRecord = message == kAddTool || message == kDelTool ||
                             message == kGetToolInfo || message == kUpdateTipText ||
                             message == kEnumTools;
    if (takesRecord && (!record || record->cbSize < kSmallestRecord)) return 0;
    auto findTool = [&]() {
        return std::find_if(window.tools.begin(), window.tools.end(), [&](const Tool& tool) {
            return tool.hwnd == record->hwnd && tool.id == record->uId;
        });
    };

    switch (message) {
        case kAddTool: {
            if (record->hwnd == 0 || !isWindow_(record->hwnd)) return 0;
            window.tools.push_back(Tool{record->uFlags, record->hwnd, record->uId, record->rect,
                                        record->hinst, record->text, record->lParam});
            return 1;
        }
        case kDelTool: {
            auto tool = findTool();
            if (tool != window.tools.end()) window.tools.erase(tool);
            return 0;
        }
        case kGetToolInfo: {
            auto tool = findTool();
            if (tool == window.tools.end()) return 0;
            fillRecord(*record, *tool);
            return 1;
        }
        case kUpdateTipText: {
            auto tool = findTool();
            if (tool != window.tools.end()) tool->text = record->text;
            return 0;
        }
        case kGetToolCount:
            return static_cast<std::intptr_t>(window.tools.size());
        case kEnumTools: {
            if (wParam >= window.tools.size()) return 0;
            fillRecord(*record, window.tools[wParam]);
            return 1;
        }
        case kSetTitle:
            window.titleIcon = wParam;
            window.title = text ? *text : std::string();
            return 1;
        case kSetDelayTime:
            window.delays[static_cast<int>(wParam)] = static_cast<std::int16_t>(lParam & 0xFFFF);
            return 0;
        case kSetTipBkColor:
            window.background = static_cast<std::uint32_t>(wParam);
            return 0;
        case kGetTipBkColor:
            return window.background;
        case kSetTipTextColor:
            window.textColour = static_cast<std::uint32_t>(wParam);
            return 0;
        case kGetTipTextColor:
            return window.textColour;
        case kSetMaxTipWidth:
            return std::exchange(window.maxWidth, lParam);
        case kActivate:
            window.active = wParam != 0;
            return 0;
        default:
            return 0;
    }
}

std::string FakeTooltipControl::hoverTip(NativeHandle control, std::optional<Point> at) const {
    if (control == 0 || !isWindow_(control)) return {};
    for (const auto& [handle, window] : windows_) {
        if (!window.active) continue;
        for (const Tool& tool : window.tools) {
            if (tool.hwnd != control) continue;
            if (at && (at->x < tool.rect.left || at->x >= tool.rect.right ||
                       at->y < tool.rect.top || at->y >= tool.rect.bottom))
                continue;
            return tool.text;
        }
    }
    return {};
}

const FakeTooltipControl::Window* FakeTooltipControl::tooltipWindow(NativeHandle tooltip) const {
    auto it = windows_.find(tooltip);
    return it == windows_.end() ? nullptr : &it->second;
}

}  // namespace spotwise
