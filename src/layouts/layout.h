// The three windows as data: every control's kind, parent, place, size, text and look. Backends
// build native widgets from this; nothing re-types it. Texts here are UTF-8 source text (the
// backend converts them); colours are 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

enum class ControlKind {
    Label,
    Button,
    EditBox,
    PictureBox,
    Canvas,
    Panel,      // rectangle outline holding child controls
    LinkLabel,  // opens `linkTarget` with the desktop's default handler; no core handler
    StatusBar,
    Timer,
    Menu,      // holder menu (a hidden top-level item); its items are MenuItem controls
    MenuItem,  // text "-" is a separator
};

struct StatusPaneLayout {
    int width = 0;  // -1: the rest of the bar
    std::string text;
};

struct ControlLayout {
    std::string name;  // layout name, e.g. "编辑框_k"
    ControlKind kind = ControlKind::Label;
    std::string parent;  // empty: the window's client area; else a Panel, Canvas or Menu
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    bool visible = true;

    // Look.
    std::optional<std::uint32_t> textColour;
    std::optional<std::uint32_t> hoverTextColour;   // link label while the mouse is over it
    std::optional<std::uint32_t> borderColour;      // panels: 1-pixel solid outline
    std::optional<std::uint32_t> backgroundColour;  // unset: the system default
    std::string fontFamily;                         // empty: the default font
    int fontPixelSize = 0;                          // 0: the default size
    bool underline = false;
    bool handCursor = false;
    bool crossCursor = false;
    bool wordWrap = false;
    bool centred = false;  // text centred in one line
    bool sunken = false;   // sunken border
    bool noBorder = false;

    // Edit boxes.
    bool readOnly = false;
    bool upDown = false;  // an attached up-down control
    int upDownMin = 0;
    int upDownMax = 0;

    // Status bar.
    std::vector<StatusPaneLayout> panes;

    // Timers: period in milliseconds, started when the window loads.
    int timerPeriod = 0;

    // Link labels.
    std::string linkTarget;
};

enum class BorderStyle { FixedSingle, None };

struct WindowLayout {
    WindowId id = WindowId::Main;
    std::string name;  // "MainWindow", "OverlayWindow", "PickerWindow"
    int width = 0;     // outer size
    int height = 0;
    bool centred = true;
    BorderStyle border = BorderStyle::FixedSingle;
    bool minimiseButton = false;
    bool maximiseButton = false;
    bool escCloses = false;
    bool showInTaskbar = true;
    bool topmost = false;
    bool visible = true;  // shown after Created
    std::string caption;
    std::vector<ControlLayout> controls;  // parents before children

    const ControlLayout* find(const std::string& controlName) const;
};

// Places, sizes and looks are the same in every language; only the texts differ.
const WindowLayout& layoutOf(WindowId window, Language language = Language::Chinese);
const WindowLayout& mainWindowLayout(Language language = Language::Chinese);
const WindowLayout& overlayWindowLayout(Language language = Language::Chinese);
const WindowLayout& pickerWindowLayout(Language language = Language::Chinese);

}  // namespace spotwise
