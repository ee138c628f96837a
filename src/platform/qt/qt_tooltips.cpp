/*
 * Keeps tooltip tools in tips_ and shows their texts through QToolTip. Messages from the program
 * change the tools through sendMessage, while Qt's ToolTip events reach eventFilter, which looks
 * up the tool under the mouse. The filter sits on the application object, so that object has to
 * exist before the control is constructed.
 */
#include "platform/qt/qt_tooltips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "platform/qt/gbk_qt.h"
#include "platform/qt/qt_windowing.h"

namespace spotwise {
namespace {

enum : std::uint32_t { kActivate = 0x401, kPop = 0x41c };

}  // namespace

QtTooltipControl::QtTooltipControl(const QtWindowing& windowing) : windowing_(windowing) {
    QCoreApplication::instance()->installEventFilter(this);
}

QtTooltipControl::~QtTooltipControl() {
    // The application object may already be gone by now, hence the test.
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

NativeHandle QtTooltipControl::createTooltipWindow(std::uint32_t style) {
    const NativeHandle handle = nextHandle_++;
    tips_.create(handle, style);
    return handle;
}

bool QtTooltipControl::destroyTooltipWindow(NativeHandle tooltip) {
    if (!tips_.destroy(tooltip)) return false;
    // Qt shows one tip at a time for the whole program, so this hides whichever is showing.
    QToolTip::hideText();
    return true;
}

ScreenRect QtTooltipControl::clientRect(NativeHandle window) const {
    QWidget* widget = windowing_.widgetOfHandle(window);
    if (!widget) return {};
    return {0, 0, widget->width(), widget->height()};
}

std::intptr_t QtTooltipControl::sendMessage(NativeHandle tooltip, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            ToolRecord* record, const std::string* text) {
    const std::intptr_t result = tips_.sendMessage(
        tooltip, message, wParam, lParam, record, text,
        [this](NativeHandle h) { return windowing_.widgetOfHandle(h) != nullptr; });
    // A tip that is switched off or popped disappears at once.
    if (tips_.find(tooltip) && ((message == kActivate && wParam == 0) || message == kPop))
        QToolTip::hideText();
    return result;
}

bool QtTooltipControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    // The widget's address serves as its handle for the lookup in tips_.
    const auto handle = reinterpret_cast<NativeHandle>(widget);
    const TooltipWindows::Hover hover =
        tips_.hoverTool(handle, Point{help->pos().x(), help->pos().y()});
    // Returning false leaves the event to Qt's normal handling; true ends it here.
    if (!hover.tool) return false;
    const ScreenRect& r = hover.tool->rect;
    const QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
    QString shown = fromGbk(hover.tool->text);
    if (!hover.window->title.empty())
        shown = fromGbk(hover.window->title) + QLatin1Char('\n') + shown;
    // The area is in the widget's coordinates, and Qt hides the tip once the mouse leaves it.
    QToolTip::showText(help->globalPos(), shown, widget, area);
    return true;
}

}  // namespace spotwise
