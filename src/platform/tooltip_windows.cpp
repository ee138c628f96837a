/*
 * Keeps the state of tooltip windows in a map by handle and answers the control's messages from
 * it, without drawing anything. sendMessage in the header checks the handle and the target of a
 * new tool, then passes on to dispatch, which reads or changes that one window. Tools are copied
 * in from and out to the caller's ToolRecord by toolOf and fillRecord. hoverTool reads the same
 * state to choose the tip for a control.
 */
#include "platform/tooltip_windows.h"

#include <algorithm>
#include <utility>

namespace spotwise {
namespace {

// The system's message numbers (the ANSI forms).
enum : std::uint32_t {
    kActivate = 0x401,
    kSetDelayTime = 0x403,
    kAddTool = TooltipWindows::kAddToolMessage,
    kDelTool = 0x405,
    kNewToolRect = 0x406,
    kGetToolInfo = 0x408,
    kSetToolInfo = 0x409,
    kGetText = 0x40B,
    kUpdateTipText = 0x40C,
    kGetToolCount = 0x40D,
    kEnumTools = 0x40E,
    kSetTipBkColor = 0x413,
    kSetTipTextColor = 0x414,
    kGetDelayTime = 0x415,
    kGetTipBkColor = 0x416,
    kGetTipTextColor = 0x417,
    kSetMaxTipWidth = 0x418,
    kGetMaxTipWidth = 0x419,
    kSetTitle = 0x420,
};
enum : int { kDelayAutomatic = 0, kDelayReshow = 1, kDelayAutoPop = 2, kDelayInitial = 3 };

// Names the messages for which dispatch reads or writes the record. A new case that uses the
// record must be added here too, or it would skip the null and size check.
bool takesRecord(std::uint32_t message) {
    switch (message) {
        case kAddTool:
        case kDelTool:
        case kNewToolRect:
        case kGetToolInfo:
        case kSetToolInfo:
        case kGetText:
        case kUpdateTipText:
        case kEnumTools:
            return true;
        default:
            return false;
    }
}

TooltipWindows::Tool toolOf(const ToolRecord& record) {
    return {record.uFlags, record.hwnd, record.uId,   record.rect,
            record.hinst,  record.text, record.lParam};
}

// Copies a stored tool back to the caller. cbSize is left alone, as it describes the caller's own
// record.
void fillRecord(ToolRecord& record, const TooltipWindows::Tool& tool) {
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

void TooltipWindows::create(NativeHandle handle, std::uint32_t style) {
    // A handle that is already known starts over: its tools, colours and delays are dropped.
    windows_[handle] = Window{};
    windows_[handle].style = style;
}

bool TooltipWindows::destroy(NativeHandle handle) {
    return windows_.erase(handle) > 0;
}

// The pointer leads into the map. It survives the adding of other windows but not the destruction
// of this one.
const TooltipWindows::Window* TooltipWindows::find(NativeHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

std::intptr_t TooltipWindows::dispatch(Window& window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam, ToolRecord* record,
                                       const std::string* text) {
    // From here on a record message has a usable record, which the lookup below and the cases rely
    // on.
    if (takesRecord(message) && (!record || record->cbSize < kSmallestRecord)) return 0;
    // A tool is identified by its window and id together. The lookup gives the first match, or
    // null when there is none.
    auto tool = [&]() -> Tool* {
        auto it = std::find_if(window.tools.begin(), window.tools.end(), [&](const Tool& t) {
            return t.hwnd == record->hwnd && t.id == record->uId;
        });
        return it == window.tools.end() ? nullptr : &*it;
    };

    switch (message) {
        case kAddTool:
            // Duplicates are not merged. With two tools of the same window and id, later messages
            // reach the older one until it is deleted.
            window.tools.push_back(toolOf(*record));
            return 1;
        case kDelTool:
            // The tools are contiguous, so the pointer's distance from data() is the index to
            // erase. Erasing moves the later tools down, which changes their kEnumTools positions.
            if (Tool* t = tool())
                window.tools.erase(window.tools.begin() + (t - window.tools.data()));
            return 0;
        case kNewToolRect:
            if (Tool* t = tool()) t->rect = record->rect;
            return 0;
        case kGetToolInfo:
            if (Tool* t = tool()) {
                fillRecord(*record, *t);
                return 1;
            }
            return 0;
        case kSetToolInfo:
            // Replaces the whole tool, including its flags and rectangle; kUpdateTipText changes
            // the text alone.
            if (Tool* t = tool()) *t = toolOf(*record);
            return 0;
        case kGetText:
            if (Tool* t = tool()) record->text = t->text;
            return 0;
        case kUpdateTipText:
            if (Tool* t = tool()) t->text = record->text;
            return 0;
        case kGetToolCount:
            return static_cast<std::intptr_t>(window.tools.size());
        case kEnumTools:
            // wParam is an unsigned index from 0, so this one comparison covers the full range.
            if (wParam >= window.tools.size()) return 0;
            fillRecord(*record, window.tools[wParam]);
            return 1;
        case kSetTitle:
            window.titleIcon = wParam;
            // The title comes in through the separate text argument; null clears it.
            window.title = text ? *text : std::string();
            return 1;
        case kSetDelayTime:
            // Setting the automatic delay forgets the stored delays, so kGetDelayTime goes back to
            // the defaults below.
            if (static_cast<int>(wParam) == kDelayAutomatic) {
                window.delays.clear();
            } else {
                // Only the low 16 bits count, read as a signed number: 0xFFFF is stored as -1.
                window.delays[static_cast<int>(wParam)] =
                    static_cast<std::int16_t>(lParam & 0xFFFF);
            }
            return 0;
        case kGetDelayTime: {
            auto it = window.delays.find(static_cast<int>(wParam));
            // A stored delay wins, even a stored 0. Otherwise the initial delay is 500 ms, the
            // auto-pop delay 5000 and the others 100.
            if (it != window.delays.end()) return it->second;
            if (static_cast<int>(wParam) == kDelayInitial) return 500;
            if (static_cast<int>(wParam) == kDelayAutoPop) return 5000;
            return 100;
        }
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
            // Answers with the width that applied before, which is -1 the first time.
            return std::exchange(window.maxWidth, lParam);
        case kGetMaxTipWidth:
            return window.maxWidth;
        case kActivate:
            window.active = wParam != 0;
            return 0;
        default:
            return 0;
    }
}

TooltipWindows::Hover TooltipWindows::hoverTool(NativeHandle control,
                                                std::optional<Point> at) const {
    // Windows are visited in ascending handle order and tools in the order added, so the first
    // match decides between overlapping tools. The returned pointers lead into this state and must
    // not be kept across a change to the window or its tools.
    for (const auto& [handle, window] : windows_) {
        if (!window.active) continue;
        for (const Tool& tool : window.tools) {
            if (tool.hwnd != control) continue;
            // The right and bottom edges lie outside: with left 10 and right 20, x = 19 hits and x
            // = 20 misses. Without a point, the control alone decides.
            if (at && (at->x < tool.rect.left || at->x >= tool.rect.right ||
                       at->y < tool.rect.top || at->y >= tool.rect.bottom))
                continue;
            return {&tool, &window};
        }
    }
    return {};
}

}  // namespace spotwise
