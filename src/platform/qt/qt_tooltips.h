// The tooltip control's message interface over Qt tool tips: the shared tooltip windows keep the
// tools as the system's control does; this shows a tool's text when the mouse rests over its area.
#pragma once

#include <QObject>

#include "platform/platform.h"
#include "platform/tooltip_windows.h"

namespace spotwise {

class QtWindowing;

class QtTooltipControl : public TooltipControl, public QObject {
  public:
    explicit QtTooltipControl(const QtWindowing& windowing);
    ~QtTooltipControl() override;

    // The 64-bit record, as on 64-bit Windows; smaller records are refused as the 64-bit control
    // refuses them.
    std::uint32_t toolRecordSize() const override { return 64; }
    bool initCommonControls(std::uint32_t, std::uint32_t) override { return true; }
    NativeHandle createTooltipWindow(std::uint32_t style) override;
    bool destroyTooltipWindow(NativeHandle tooltip) override;
    ScreenRect clientRect(NativeHandle window) const override;
    std::intptr_t sendMessage(NativeHandle tooltip, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam, ToolRecord* record,
                              const std::string* text) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const QtWindowing& windowing_;
    TooltipWindows tips_;
    NativeHandle nextHandle_ = 0x7100;
};

}  // namespace spotwise
