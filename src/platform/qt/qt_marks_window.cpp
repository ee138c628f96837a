/*
 * Draws the marks in a frameless, click-through window just large enough to hold them. setMarks
 * stores the marks and their bounding box, then places and masks the window; paintEvent later
 * draws from those stored values, so marks_ and bounds_ must change together. The mask and the
 * drawing both go through local(), which keeps them aligned.
 */
#include "platform/qt/qt_marks_window.h"

#include <QFont>
#include <QPainter>
#include <QRegion>

#include "platform/marks_shape.h"
#include "platform/qt/windowing_support.h"

namespace spotwise {

namespace {

// Turns screen pixels into window pixels. With bounds starting at (100, 50), a rectangle from
// (110, 60) to (130, 65) becomes x 10, y 10, width 20, height 5.
QRect local(const ScreenRect& r, const ScreenRect& bounds) {
    return QRect(r.left - bounds.left, r.top - bounds.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

QtMarksWindow::QtMarksWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void QtMarksWindow::setMarks(const std::vector<Mark>& marks, QPoint origin) {
    marks_ = marks;
    bounds_ = marksBounds(marks_);
    QRegion shape;
    for (const ScreenRect& r : marksArea(marks_)) shape += local(r, bounds_);
    setGeometry(bounds_.left + origin.x(), bounds_.top + origin.y(), bounds_.right - bounds_.left,
                bounds_.bottom - bounds_.top);
    // The mask is in window coordinates, so moving the window leaves it valid. Pixels outside it
    // show what lies below.
    setMask(shape);
    update();
}

void QtMarksWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(kMarkFontPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(rgb(kMarkInnerColour));
    for (const Mark& mark : marks_) {
        const MarkShape shape = markShape(mark);
        for (const ScreenRect& r : shape.outline)
            painter.fillRect(local(r, bounds_), rgb(kMarkColour));
        for (const ScreenRect& r : shape.inner)
            painter.fillRect(local(r, bounds_), rgb(kMarkInnerColour));
        const QRect tag = local(shape.tag, bounds_);
        painter.fillRect(tag, rgb(kMarkColour));
        painter.drawText(tag, Qt::AlignCenter, QString::fromStdString(shape.label));
    }
}

}  // namespace spotwise
