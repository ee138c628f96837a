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

// The message numbers of the system's tooltip control (the ANSI forms).
enum : std::uint32_t {
    kActivate = 0x401,
    kSetDelayTime = 0x403,
    kAddTool = 0x404,
    kDelTool = 0x405,
    kNewToolRect = 0x406,
    kGetToolInfo = 0x408,
    kSetToolInfo = 0x409,
    kGetText = 0x40b,
    kUpdateTipText = 0x40c,
    kGetToolCount = 0x40d,
    kEnumTools = 0x40e,
    kSetTipBkColor = 0x413,
    kSetTipTextColor = 0x414,
    kGetDelayTime = 0x415,
    kGetTipBkColor = 0x416,
    kGetTipTextColor = 0x417,
    kSetMaxTipWidth = 0x418,
    kGetMaxTipWidth = 0x419,
    kPop = 0x41c,
    kSetTitle = 0x420,
};
enum : std::uintptr_t {
    kDelayAutomatic = 0,
    kDelayReshow = 1,
    kDelayAutoPop = 2,
    kDelayInitial = 3
};

}  // namespace

QtTooltipControl::QtTooltipControl(const QtWindowing& windowing) : windowing_(windowing) {
    QCoreApplication::instance()->installEventFilter(this);
}

QtTooltipControl::~QtTooltipControl() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

NativeHandle QtTooltipControl::createTooltipWindow(std::uint32_t style) {
    const NativeHandle handle = nextHandle_++;
    tips_[handle].style = style;
    return handle;
}

bool QtTooltipControl::destroyTooltipWindow(NativeHandle tooltip) {
    if (tips_.erase(tooltip) == 0) return false;
    QToolTip::hideText();
    return true;
}

ScreenRect QtTooltipControl::clientRect(NativeHandle window) const {
    QWidget* widget = windowing_.widgetOfHandle(window);
    if (!widget) return {};
    return {0, 0, widget->width(), widget->height()};
}

QtTooltipControl::Tool* QtTooltipControl::findTool(TipWindow& tip, const ToolRecord& record) {
    auto it = std::find_if(tip.tools.begin(), tip.tools.end(), [&](const Tool& t) {
        return t.window == record.hwnd && t.id == record.uId;
    });
    return it == tip.tools.end() ? nullptr : &*it;
}

std::intptr_t QtTooltipControl::sendMessage(NativeHandle tooltip, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            ToolRecord* record, const std::string* text) {
    auto found = tips_.find(tooltip);
    if (found == tips_.end()) return 0;
    TipWindow& tip = found->second;
    auto fill = [](ToolRecord& r, const Tool& t) {
        r.uFlags = t.flags;
        r.hwnd = t.window;
        r.uId = t.id;
        r.rect = t.rect;
        r.hinst = t.module;
        r.text = t.text;
        r.lParam = t.lParam;
    };
    switch (message) {
        case kActivate:
            tip.active = wParam != 0;
            if (!tip.active) QToolTip::hideText();
            return 0;
        case kSetDelayTime:
            if (wParam == kDelayInitial) tip.initialDelay = lParam;
            if (wParam == kDelayAutoPop) tip.autoPopDelay = lParam;
            if (wParam == kDelayReshow) tip.reshowDelay = lParam;
            if (wParam == kDelayAutomatic)
                tip.initialDelay = tip.autoPopDelay = tip.reshowDelay = -1;
            return 0;
        case kGetDelayTime:
            if (wParam == kDelayInitial) return tip.initialDelay < 0 ? 500 : tip.initialDelay;
            if (wParam == kDelayAutoPop) return tip.autoPopDelay < 0 ? 5000 : tip.autoPopDelay;
            return tip.reshowDelay < 0 ? 100 : tip.reshowDelay;
        case kAddTool: {
            if (!record || !windowing_.widgetOfHandle(record->hwnd) || findTool(tip, *record))
                return 0;
            tip.tools.push_back({record->uFlags, record->hwnd, record->uId, record->rect,
                                 record->hinst, record->text, record->lParam});
            return 1;
        }
        case kDelTool: {
            if (!record) return 0;
            std::erase_if(tip.tools, [&](const Tool& t) {
                return t.window == record->hwnd && t.id == record->uId;
            });
            return 0;
        }
        case kNewToolRect:
            if (Tool* t = record ? findTool(tip, *record) : nullptr) t->rect = record->rect;
            return 0;
        case kGetToolInfo:
            if (Tool* t = record ? findTool(tip, *record) : nullptr) {
                fill(*record, *t);
                return 1;
            }
            return 0;
        case kSetToolInfo:
            if (Tool* t = record ? findTool(tip, *record) : nullptr) {
                *t = {record->uFlags, record->hwnd, record->uId,   record->rect,
                      record->hinst,  record->text, record->lParam};
            }
            return 0;
        case kGetText:
            if (Tool* t = record ? findTool(tip, *record) : nullptr) record->text = t->text;
            return 0;
        case kUpdateTipText:
            if (Tool* t = record ? findTool(tip, *record) : nullptr) t->text = record->text;
            return 0;
        case kGetToolCount:
            return static_cast<std::intptr_t>(tip.tools.size());
        case kEnumTools:
            if (!record || wParam >= tip.tools.size()) return 0;
            fill(*record, tip.tools[wParam]);
            return 1;
        case kSetTipBkColor:
            tip.background = static_cast<std::intptr_t>(wParam);
            return 0;
        case kSetTipTextColor:
            tip.textColour = static_cast<std::intptr_t>(wParam);
            return 0;
        case kGetTipBkColor:
            return tip.background;
        case kGetTipTextColor:
            return tip.textColour;
        case kSetMaxTipWidth: {
            const std::intptr_t previous = tip.maxWidth;
            tip.maxWidth = lParam;
            return previous;
        }
        case kGetMaxTipWidth:
            return tip.maxWidth;
        case kPop:
            QToolTip::hideText();
            return 0;
        case kSetTitle:
            tip.title = text ? *text : std::string();
            return 1;
        default:
            return 0;
    }
}

bool QtTooltipControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto handle = reinterpret_cast<NativeHandle>(widget);
    for (const auto& [id, tip] : tips_) {
        if (!tip.active) continue;
        for (const Tool& tool : tip.tools) {
            if (tool.window != handle) continue;
            const QRect area(tool.rect.left, tool.rect.top, tool.rect.right - tool.rect.left,
                             tool.rect.bottom - tool.rect.top);
            if (!area.contains(help->pos())) continue;
            QString shown = fromGbk(tool.text);
            if (!tip.title.empty()) shown = fromGbk(tip.title) + QLatin1Char('\n') + shown;
            QToolTip::showText(help->globalPos(), shown, widget, area);
            return true;
        }
    }
    return false;
}

}  // namespace spotwise
