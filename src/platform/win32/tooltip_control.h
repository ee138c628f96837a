// The system's tooltip control ("tooltips_class32" of common controls 6). The core speaks the
// control's message interface with a portable tool record; this turns it into the platform's own
// TTTOOLINFOW (64-bit layout here) and the wide-character messages.
#pragma once

#include "platform/platform.h"

namespace spotwise::win32 {

class NativeTooltipControl final : public TooltipControl {
  public:
    std::uint32_t toolRecordSize() const override;
    bool initCommonControls(std::uint32_t size, std::uint32_t classes) override;
    NativeHandle createTooltipWindow(std::uint32_t style) override;
    bool destroyTooltipWindow(NativeHandle tooltip) override;
    ScreenRect clientRect(NativeHandle window) const override;
    std::intptr_t sendMessage(NativeHandle tooltip, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam, ToolRecord* record,
                              const std::string* text) override;
};

}  // namespace spotwise::win32
