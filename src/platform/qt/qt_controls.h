// The native controls that Qt has no ready match for, built without moc: behaviour is handed in as
// callbacks by the windowing code that builds them from the layouts.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/platform.h"

class QPainter;

class QToolButton;

namespace spotwise {

using MouseHandler = std::function<void(int x, int y)>;

// A top-level window of the program: reports close requests and Esc instead of acting on them.
class TopWindow : public QWidget {
  public:
    TopWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
    std::function<bool()> onCloseRequested;  // true: close
    std::function<void()> onEscape;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A label that reports left-button releases (labels that act like links).
class ClickLabel : public QLabel {
  public:
    using QLabel::QLabel;
    MouseHandler onLeftReleased;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A link: one centred, underlined line that changes colour while the mouse is over it.
class LinkLabel : public ClickLabel {
  public:
    LinkLabel(QWidget* parent, QColor normal, QColor hover);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void setColour(QColor colour);
    QColor normal_, hover_;
};

// A rectangle panel: a 1-pixel solid outline over the parent's background, holding controls.
class OutlinePanel : public QWidget {
  public:
    OutlinePanel(QWidget* parent, QColor outline) : QWidget(parent), outline_(outline) {}

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor outline_;
};

// The up-down control beside an edit box: two arrow buttons that step its number.
class UpDownArrows : public QWidget {
  public:
    explicit UpDownArrows(QWidget* parent);
    std::function<void(int step)> onStep;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
};

// Draws its picture at natural size from the top-left corner over the background colour.
class PictureBox : public QWidget {
  public:
    using QWidget::QWidget;
    // Shows picture bytes, reusing the pixels of the picture shown before where it can.
    void setPicture(const Bytes& picture);
    MouseHandler onLeftReleased;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

// A drawing surface: a background picture over the background colour, and drawing on top of it
// that shows at once (the widget repaints synchronously) and lasts until the next clear.
class Canvas : public QWidget {
  public:
    explicit Canvas(QWidget* parent);
    void setBackgroundImage(QImage image);
    void clear();
    void drawRectangle(int x1, int y1, int x2, int y2);
    void drawImage(const QImage& image, int x, int y);

    MouseHandler onLeftPressed, onMouseMoved, onLeftReleased, onRightReleased;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void paintBackground(QPainter& painter, const QRect& area) const;
    void resetSurface();
    QImage& surface();
    void show(const QRect& area);
    QImage background_;
    QImage surface_;
};

// A status bar of panes with fixed widths; a width of -1 takes the rest of the bar.
class StatusBarWidget : public QWidget {
  public:
    StatusBarWidget(QWidget* parent, std::vector<int> widths);
    int paneCount() const { return static_cast<int>(panes_.size()); }
    QString paneText(int pane) const;
    void setPaneText(int pane, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placePanes();
    std::vector<int> widths_;
    std::vector<QLabel*> panes_;
};

}  // namespace spotwise
