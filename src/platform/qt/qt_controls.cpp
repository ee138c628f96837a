#include "platform/qt/qt_controls.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "platform/qt/picture_image.h"

namespace spotwise {

void TopWindow::closeEvent(QCloseEvent* event) {
    // The windowing code destroys the window itself, so that every way of closing runs the same
    // teardown.
    event->ignore();
    if (onCloseRequested) onCloseRequested();
}

void TopWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && onEscape) {
        onEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftReleased)
        onLeftReleased(event->position().toPoint().x(), event->position().toPoint().y());
    QLabel::mouseReleaseEvent(event);
}

LinkLabel::LinkLabel(QWidget* parent, QColor normal, QColor hover)
    : ClickLabel(parent), normal_(normal), hover_(hover) {
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setColour(normal_);
}

void LinkLabel::setColour(QColor colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    setColour(hover_);
    ClickLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setColour(normal_);
    ClickLabel::leaveEvent(event);
}

void OutlinePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(outline_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    QObject::connect(up_, &QToolButton::clicked, this, [this] {
        if (onStep) onStep(1);
    });
    QObject::connect(down_, &QToolButton::clicked, this, [this] {
        if (onStep) onStep(-1);
    });
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

void PictureBox::setPicture(const Bytes& picture) {
    assignPictureBytes(image_, picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftReleased)
        onLeftReleased(event->position().toPoint().x(), event->position().toPoint().y());
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void Canvas::setBackgroundImage(QImage image) {
    background_ = std::move(image);
    clear();
}

void Canvas::paintBackground(QPainter& painter, const QRect& area) const {
    if (background_.hasAlphaChannel() || !background_.rect().contains(area))
        painter.fillRect(area, palette().color(QPalette::Window));
    if (!background_.isNull()) painter.drawImage(area.topLeft(), background_, area);
}

// Until something is drawn the canvas is its background: a background of the canvas's size in
// its format is shared rather than copied, and otherwise the surface is made when first drawn
// on. A screen-sized picker then shows its picture without first making and filling a second
// screen-sized image. Once the canvas has a surface of its own (drawing on a shared one makes
// it), the background is drawn into it again, in memory already in use, rather than shared and
// copied afresh by the next drawing.
void Canvas::resetSurface() {
    if (surface_.size() == size() && surface_.isDetached()) {
        QPainter painter(&surface_);
        paintBackground(painter, surface_.rect());
    } else if (background_.size() == size() && background_.format() == QImage::Format_RGB32) {
        surface_ = background_;
    } else {
        surface_ = QImage();
    }
}

QImage& Canvas::surface() {
    // A surface shared with the background gets pixels of its own here rather than through the
    // painter's copy, so that a screen-sized one is made in a large block too.
    if (surface_.size() != size() || !surface_.isDetached()) {
        surface_ = QImage();
        surface_ = makeImage(size(), QImage::Format_RGB32);
        QPainter painter(&surface_);
        paintBackground(painter, surface_.rect());
    }
    return surface_;
}

void Canvas::show(const QRect& area) {
    // Drawing must be on the screen when the call returns: a capture may follow at once.
    if (isVisible())
        repaint(area);
    else
        update(area);
}

void Canvas::clear() {
    resetSurface();
    show(rect());
}

void Canvas::drawRectangle(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (right <= left || bottom <= top) return;
    QPainter painter(&surface());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Columns left and right - 1, rows top and bottom - 1, as the system's rectangle call draws.
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    show(QRect(left, top, right - left, bottom - top));
}

void Canvas::drawImage(const QImage& image, int x, int y) {
    if (image.isNull()) return;
    {
        QPainter painter(&surface());
        painter.drawImage(x, y, image);
    }
    show(QRect(x, y, image.width(), image.height()));
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (surface_.size() == size())
        painter.drawImage(event->rect().topLeft(), surface_, event->rect());
    else
        paintBackground(painter, event->rect());
}

void Canvas::resizeEvent(QResizeEvent*) {
    resetSurface();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftPressed) onLeftPressed(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onMouseMoved) onMouseMoved(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftReleased) onLeftReleased(p.x(), p.y());
    if (event->button() == Qt::RightButton && onRightReleased) onRightReleased(p.x(), p.y());
}

StatusBarWidget::StatusBarWidget(QWidget* parent, std::vector<int> widths)
    : QWidget(parent), widths_(std::move(widths)) {
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        auto* pane = new QLabel(this);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setTextFormat(Qt::PlainText);
        pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panes_.push_back(pane);
    }
    placePanes();
}

QString StatusBarWidget::paneText(int pane) const {
    return pane >= 0 && pane < paneCount() ? panes_[static_cast<std::size_t>(pane)]->text()
                                           : QString();
}

void StatusBarWidget::setPaneText(int pane, const QString& text) {
    if (pane >= 0 && pane < paneCount()) panes_[static_cast<std::size_t>(pane)]->setText(text);
}

void StatusBarWidget::resizeEvent(QResizeEvent*) {
    placePanes();
}

void StatusBarWidget::placePanes() {
    int x = 0;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const int w = widths_[i] < 0 ? std::max(0, width() - x) : widths_[i];
        panes_[i]->setGeometry(x, 0, w, height());
        x += w;
    }
}

}  // namespace spotwise
