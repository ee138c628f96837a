// QtWindowing's marks: one window, made on first use and kept above the program's other windows.
#include <QWidget>

#include "platform/qt/qt_marks_window.h"
#include "platform/qt/qt_windowing.h"
#include "platform/qt/x11_connection.h"

namespace spotwise {

void QtWindowing::showMarks(const std::vector<Mark>& marks) {
    if (marks.empty() || windows_.ended()) {
        hideMarks();
        return;
    }
    if (!marks_) marks_ = std::make_unique<QtMarksWindow>();
    marks_->setMarks(marks, screenToGlobal(0, 0));
    marks_->show();
    marks_->raise();
    // Painted and on the screen before the next capture or click.
    marks_->repaint();
    syncWithServer(x11_.connection);
}

void QtWindowing::hideMarks() {
    if (!marks_ || !marks_->isVisible()) return;
    marks_->hide();
    syncWithServer(x11_.connection);
}

void QtWindowing::keepMarksOnTop() {
    if (marks_ && marks_->isVisible()) marks_->raise();
}

}  // namespace spotwise
