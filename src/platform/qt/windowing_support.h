// Helpers shared by the files of the Qt windowing: events, colours and layout texts.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace spotwise {

// The up-down control's width beside its edit box.
constexpr int kUpDownWidth = 16;

inline QColor rgb(std::uint32_t colour) {
    return QColor((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
}

inline QString layoutText(const std::string& utf8) {
    return QString::fromUtf8(utf8);
}

inline Event makeEvent(WindowId window, std::string control, EventKind kind) {
    Event e;
    e.window = window;
    e.control = std::move(control);
    e.kind = kind;
    return e;
}

inline Event pointEvent(WindowId window, std::string control, EventKind kind, int x, int y) {
    Event e = makeEvent(window, std::move(control), kind);
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace spotwise
