// The tooltip control's message interface over Qt tool tips: the control keeps its tools as the
// system's control does, and shows a tool's text when the mouse rests over the tool's area.
#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class QtWindowing;

class QtTooltipControl : public TooltipControl, public QObject {
  public:
    explicit QtTooltipControl(const QtWindowing& windowing);
    ~QtTooltipControl() override;

    // The 64-bit record, as on 64-bit Windows; the record is not marshalled here, so any size is
    // taken.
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
    struct Tool {
        std::uint32_t flags = 0;
        NativeHandle window = 0;
        std::uintptr_t id = 0;
        ScreenRect rect;
        NativeHandle module = 0;
        std::string text;
        std::intptr_t lParam = 0;
    };
    struct TipWindow {
        std::uint32_t style = 0;
        std::vector<Tool> tools;
        bool active = true;
        std::intptr_t initialDelay = -1, autoPopDelay = -1, reshowDelay = -1;
        std::intptr_t background = 0xe1ffff, textColour = 0;
        std::intptr_t maxWidth = -1;
        std::string title;
    };
    Tool* findTool(TipWindow& tip, const ToolRecord& record);

    const QtWindowing& windowing_;
    std::map<NativeHandle, TipWindow> tips_;
    NativeHandle nextHandle_ = 0x7100;
};

}  // namespace spotwise
