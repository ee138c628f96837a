// Small constructors for the window tables, so each data file reads like its table.
#pragma once

#include <string>
#include <utility>

#include "layouts/layout.h"

namespace spotwise::layout_builders {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kPanelOutline = 0x0088FF;  // RGB(0, 136, 255)

inline ControlLayout control(std::string name, ControlKind kind, std::string parent, int x, int y,
                             int width, int height, std::string text = {}) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = kind;
    c.parent = std::move(parent);
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.text = std::move(text);
    return c;
}

// Plain labels: black, default font, no border, top-left text, word wrap.
inline ControlLayout label(std::string name, std::string parent, int x, int y, int width,
                           int height, std::string text) {
    ControlLayout c = control(std::move(name), ControlKind::Label, std::move(parent), x, y, width,
                              height, std::move(text));
    c.textColour = kBlack;
    c.noBorder = true;
    c.wordWrap = true;
    return c;
}

// A label that looks and acts like a link: red, underlined 12-pixel 宋体, hand cursor.
inline ControlLayout linkLookLabel(std::string name, std::string parent, int x, int y, int width,
                                   int height, std::string text) {
    ControlLayout c =
        label(std::move(name), std::move(parent), x, y, width, height, std::move(text));
    c.textColour = kRed;
    c.fontFamily = "宋体";
    c.fontPixelSize = 12;
    c.underline = true;
    c.handCursor = true;
    return c;
}

// A read-only, sunken number box whose up-down control is the only way to change it by hand.
inline ControlLayout parameterBox(std::string name, int x, int y, int width, int height) {
    ControlLayout c = control(std::move(name), ControlKind::EditBox, {}, x, y, width, height);
    c.readOnly = true;
    c.sunken = true;
    c.textColour = kBlack;
    c.backgroundColour = kWhite;
    c.upDown = true;
    c.upDownMin = 0;
    c.upDownMax = 2000;
    return c;
}

inline ControlLayout panel(std::string name, std::string parent, int x, int y, int width,
                           int height, bool visible = true) {
    ControlLayout c =
        control(std::move(name), ControlKind::Panel, std::move(parent), x, y, width, height);
    c.borderColour = kPanelOutline;
    c.visible = visible;
    return c;
}

inline ControlLayout button(std::string name, std::string parent, int x, int y, int width,
                            int height, std::string text) {
    return control(std::move(name), ControlKind::Button, std::move(parent), x, y, width, height,
                   std::move(text));
}

inline ControlLayout timer(std::string name, int periodMs) {
    ControlLayout c = control(std::move(name), ControlKind::Timer, {}, 0, 0, 0, 0);
    c.visible = false;
    c.timerPeriod = periodMs;
    return c;
}

}  // namespace spotwise::layout_builders
