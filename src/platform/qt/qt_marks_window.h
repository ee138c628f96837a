// The marks window on X11: a frameless window outside the window manager's hands, shaped to the
// marks' own pixels (so it looks right without a compositor), with an empty input shape (so every
// click lands on the game below), never taking the focus.
#pragma once

#include <QWidget>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class QtMarksWindow : public QWidget {
  public:
    QtMarksWindow();
    // Places, shapes and repaints the window for `marks` (not empty), given in screen pixels of
    // the primary screen whose top-left corner is `origin` in Qt's global coordinates.
    void setMarks(const std::vector<Mark>& marks, QPoint origin);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Mark> marks_;
    ScreenRect bounds_;
};

}  // namespace spotwise
