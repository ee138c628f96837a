// A thin class around one tooltip control. It talks to the control only by messages with one
// scratch tool record, so it runs against any implementation of TooltipControl. Each method sets
// the record fields it needs and leaves the others as the previous call left them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class TooltipHelper {
  public:
    // Initialises the common controls' bar classes; no tooltip window exists yet. The record's
    // size is the platform's own tool record size (larger on 64-bit Windows than the 44 bytes of
    // a 32-bit build).
    TooltipHelper(TooltipControl& control, NativeHandle moduleHandle);
    TooltipHelper(const TooltipHelper&) = delete;
    TooltipHelper& operator=(const TooltipHelper&) = delete;

    // The operations, in their fixed slot order.

    // Destroys the tooltip window (unless this is a copy, which only shares it) and clears the
    // record. Harmless twice.
    virtual void destroy();
    // Shares the window, deep-copies the record.
    virtual std::unique_ptr<TooltipHelper> copy() const;
    // False if the window exists already or cannot be made. Multi-line lifts the width limit.
    virtual bool create(std::optional<bool> multiLine = std::nullopt,
                        std::optional<bool> balloon = std::nullopt);
    virtual int toolCount();
    // The tool covers the control's client rectangle as it is now.
    virtual bool addTool(NativeHandle control, const std::string& text,
                         std::optional<bool> centred = std::nullopt);
    virtual bool setTitle(const std::string& title, std::optional<int> icon = std::nullopt);
    virtual int removeTool(NativeHandle control);
    virtual int setToolText(NativeHandle control, const std::string& text);
    virtual void setDelays(int initialMs, int autoPopMs);
    // Colours 0x00BBGGRR. Without a colour: the current one; with one: sets it.
    virtual int backgroundColour(std::optional<int> colour = std::nullopt);
    virtual int textColour(std::optional<int> colour = std::nullopt);
    virtual int setMaxWidth(int width);
    // The controls of all tools, in the control's order; returns the tool count.
    virtual int listTools(std::vector<NativeHandle>& tools);
    virtual std::string toolText(NativeHandle control);
    // No argument or true: all tips off; false: on again.
    virtual void deactivate(std::optional<bool> off = std::nullopt);

    virtual ~TooltipHelper();

    NativeHandle window() const { return window_; }
    const ToolRecord& toolInfo() const { return toolInfo_; }

  private:
    struct SharedWindow {};
    TooltipHelper(const TooltipHelper& other, SharedWindow);

    // 0 while there is no tooltip window.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                       ToolRecord* record = nullptr, const std::string* text = nullptr);
    int colour(std::uint32_t setMessage, std::uint32_t getMessage, std::optional<int> value);

    TooltipControl& control_;
    NativeHandle moduleHandle_ = 0;
    NativeHandle window_ = 0;
    bool ownsWindow_ = true;
    ToolRecord toolInfo_;
};

}  // namespace spotwise
