/*
 * Drives one tooltip control through messages that all pass through send(), which does nothing
 * while there is no window. The constructor prepares the control classes and the record size,
 * create() makes the window, and only then do the tool methods have an effect. They share one
 * scratch record, so a call can leave its handle, text or flags behind for the next one.
 */
#include "tooltips/tooltip_helper.h"

#include "tooltips/tooltip_messages.h"

namespace spotwise {

using namespace tooltip;

TooltipHelper::TooltipHelper(TooltipControl& control, NativeHandle moduleHandle)
    : control_(control), moduleHandle_(moduleHandle) {
    control_.initCommonControls(kInitCommonControlsSize, ICC_BAR_CLASSES);
    toolInfo_.cbSize = control_.toolRecordSize();
}

TooltipHelper::TooltipHelper(const TooltipHelper& other, SharedWindow)
    : control_(other.control_),
      moduleHandle_(other.moduleHandle_),
      window_(other.window_),
      ownsWindow_(false),
      toolInfo_(other.toolInfo_) {}

TooltipHelper::~TooltipHelper() {
    TooltipHelper::destroy();
}

void TooltipHelper::destroy() {
    // A copy shares the window; destroying it there would leave the original with a dead handle.
    if (window_ != 0 && ownsWindow_) control_.destroyTooltipWindow(window_);
    window_ = 0;
    // The size is set only in the constructor, so it is carried over the reset; create() and
    // addTool() can then be used again after destroy().
    const std::uint32_t size = toolInfo_.cbSize;
    toolInfo_ = ToolRecord{};
    toolInfo_.cbSize = size;
}

std::unique_ptr<TooltipHelper> TooltipHelper::copy() const {
    return std::unique_ptr<TooltipHelper>(new TooltipHelper(*this, SharedWindow{}));
}

std::intptr_t TooltipHelper::send(std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam, ToolRecord* record,
                                  const std::string* text) {
    // Without a window the answer is 0, which the callers pass on as false, no tools or colour 0.
    if (window_ == 0) return 0;
    return control_.sendMessage(window_, message, wParam, lParam, record, text);
}

bool TooltipHelper::create(std::optional<bool> multiLine, std::optional<bool> balloon) {
    if (window_ != 0) return false;
    window_ = control_.createTooltipWindow(balloon.value_or(false) ? TTS_BALLOON : 0);
    // This holds for a copy too: once its shared handle has been dropped by destroy(), a window it
    // creates itself is its own to destroy.
    ownsWindow_ = true;
    // Any width: lines break only where the text has line breaks.
    if (multiLine.value_or(false)) send(TTM_SETMAXTIPWIDTH, 0, -1);
    return window_ != 0;
}

int TooltipHelper::toolCount() {
    return static_cast<int>(send(TTM_GETTOOLCOUNT));
}

bool TooltipHelper::addTool(NativeHandle control, const std::string& text,
                            std::optional<bool> centred) {
    toolInfo_.text = text;
    // With TTF_SUBCLASS the tooltip control watches the tool window's mouse messages itself, so
    // nobody has to relay them.
    toolInfo_.uFlags = TTF_SUBCLASS | (centred.value_or(false) ? TTF_CENTERTIP : 0);
    toolInfo_.hwnd = control;
    toolInfo_.uId = 0;
    toolInfo_.hinst = moduleHandle_;
    toolInfo_.rect = control_.clientRect(control);
    return send(TTM_ADDTOOLA, 0, 0, &toolInfo_) != 0;
}

bool TooltipHelper::setTitle(const std::string& title, std::optional<int> icon) {
    return send(TTM_SETTITLEA, static_cast<std::uintptr_t>(icon.value_or(0)), 0, nullptr, &title) !=
           0;
}

int TooltipHelper::removeTool(NativeHandle control) {
    toolInfo_.hwnd = control;
    return static_cast<int>(send(TTM_DELTOOLA, 0, 0, &toolInfo_));
}

int TooltipHelper::setToolText(NativeHandle control, const std::string& text) {
    toolInfo_.hwnd = control;
    toolInfo_.text = text;
    return static_cast<int>(send(TTM_UPDATETIPTEXTA, 0, 0, &toolInfo_));
}

void TooltipHelper::setDelays(int initialMs, int autoPopMs) {
    send(TTM_SETDELAYTIME, TTDT_INITIAL, initialMs);
    send(TTM_SETDELAYTIME, TTDT_AUTOPOP, autoPopMs);
}

int TooltipHelper::colour(std::uint32_t setMessage, std::uint32_t getMessage,
                          std::optional<int> value) {
    // The presence of a value decides, not the value itself, so 0 (black) can be set. The cast
    // through 32 bits keeps a negative int from being sign-extended in a 64-bit wParam.
    if (value)
        return static_cast<int>(
            send(setMessage, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(*value))));
    return static_cast<int>(send(getMessage));
}

int TooltipHelper::backgroundColour(std::optional<int> value) {
    return colour(TTM_SETTIPBKCOLOR, TTM_GETTIPBKCOLOR, value);
}

int TooltipHelper::textColour(std::optional<int> value) {
    return colour(TTM_SETTIPTEXTCOLOR, TTM_GETTIPTEXTCOLOR, value);
}

int TooltipHelper::setMaxWidth(int width) {
    return static_cast<int>(send(TTM_SETMAXTIPWIDTH, 0, width));
}

int TooltipHelper::listTools(std::vector<NativeHandle>& tools) {
    tools.clear();
    const int count = toolCount();
    for (int i = 0; i < count; ++i) {
        // Enumerating overwrites the shared record, so afterwards it describes the last tool
        // listed.
        send(TTM_ENUMTOOLSA, static_cast<std::uintptr_t>(i), 0, &toolInfo_);
        if (toolInfo_.hwnd != 0) tools.push_back(toolInfo_.hwnd);
    }
    return count;
}

std::string TooltipHelper::toolText(NativeHandle control) {
    toolInfo_.hwnd = control;
    // The control writes the text into this buffer.
    toolInfo_.text.assign(255, ' ');
    send(TTM_GETTOOLINFOA, 0, 0, &toolInfo_);
    return toolInfo_.text;
}

// The message takes the opposite sense of the argument: wParam 0 switches the tips off, 1 switches
// them on.
void TooltipHelper::deactivate(std::optional<bool> off) {
    send(TTM_ACTIVATE, off.value_or(true) ? 0 : 1);
}

}  // namespace spotwise
