// A small spot-the-difference game for the desktop suite: two pictures with differences at known
// places. It writes where its pictures lie on the screen and its window id to a status file,
// logs every mouse press it receives with its screen point, and redraws picture 2 with the
// variant number written into its control file (so a test can change picture 2 while it runs).
// Variants from 100 on show the find puzzle instead (find_puzzle.h), round `variant - 100`, in
// both pictures.
//
// Usage: spotwise_test_game STATUS_FILE CLICK_LOG CONTROL_FILE X Y
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "find_puzzle.h"

namespace {

constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 180;
constexpr int kMargin = 20;
constexpr int kGap = 20;

QImage basePicture() {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 255) / kPictureWidth, (y * 255) / kPictureHeight, ((x + y) * 7) % 256));
    QPainter p(&image);
    p.fillRect(30, 30, 40, 30, QColor(20, 20, 200));
    p.fillRect(150, 100, 50, 40, QColor(240, 240, 40));
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(100, 40, 30, 30);
    return image;
}

QImage changedPicture(int variant) {
    QImage image = basePicture();
    QPainter p(&image);
    // The differences every variant has, and one more per variant.
    p.fillRect(30, 30, 10, 10, QColor(255, 0, 0));
    p.fillRect(180, 20, 20, 12, QColor(0, 255, 0));
    if (variant > 0) p.fillRect(60 + 10 * (variant % 10), 130, 24, 24, QColor(255, 0, 255));
    return image;
}

QImage imageOf(const std::vector<std::uint32_t>& pixels) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.setPixel(x, y, 0xFF000000u | pixels[std::size_t(y) * kPictureWidth + x]);
    return image;
}

constexpr int kFirstPuzzleVariant = 100;

class Game : public QWidget {
  public:
    Game(QString status, QString clicks, QString control)
        : status_(std::move(status)),
          clicks_(std::move(clicks)),
          control_(std::move(control)),
          picture1_(basePicture()),
          picture2_(changedPicture(0)) {
        setWindowTitle("Spotwise test game");
        setFixedSize(2 * kPictureWidth + 2 * kMargin + kGap, kPictureHeight + 2 * kMargin);
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] { poll_(); });
        poll->start(50);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(200, 200, 200));
        p.drawImage(kMargin, kMargin, picture1_);
        p.drawImage(kMargin + kPictureWidth + kGap, kMargin, picture2_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Without a window manager nobody else gives the game the focus on a click.
        activateWindow();
        QFile log(clicks_);
        if (!log.open(QIODevice::Append | QIODevice::Text)) return;
        const QPoint g = event->globalPosition().toPoint();
        log.write(QString("%1 %2 %3\n").arg(g.x()).arg(g.y()).arg(int(event->button())).toUtf8());
    }

  private:
    void poll_() {
        QFile control(control_);
        if (control.open(QIODevice::ReadOnly)) {
            const int variant = control.readAll().trimmed().toInt();
            if (variant != variant_) {
                variant_ = variant;
                if (variant >= kFirstPuzzleVariant) {
                    const desktop_test::PuzzlePair puzzle = desktop_test::findPuzzle(
                        kPictureWidth, kPictureHeight, variant - kFirstPuzzleVariant);
                    picture1_ = imageOf(puzzle.first);
                    picture2_ = imageOf(puzzle.second);
                } else {
                    picture1_ = basePicture();
                    picture2_ = changedPicture(variant);
                }
                repaint();
            }
        }
        if (!isVisible()) return;
        const QPoint p1 = mapToGlobal(QPoint(kMargin, kMargin));
        const QPoint p2 = mapToGlobal(QPoint(kMargin + kPictureWidth + kGap, kMargin));
        const QString text = QString("%1 %2 %3 %4 %5 %6 %7 %8\n")
                                 .arg(p1.x())
                                 .arg(p1.y())
                                 .arg(p2.x())
                                 .arg(p2.y())
                                 .arg(kPictureWidth)
                                 .arg(kPictureHeight)
                                 .arg(winId())
                                 .arg(variant_);
        if (text == written_) return;
        QFile out(status_ + ".tmp");
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        out.write(text.toUtf8());
        out.close();
        QFile::remove(status_);
        QFile::rename(status_ + ".tmp", status_);
        written_ = text;
    }

    QString status_, clicks_, control_, written_;
    QImage picture1_, picture2_;
    int variant_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s STATUS CLICKS CONTROL X Y\n", argv[0]);
        return 2;
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    Game game(argv[1], argv[2], argv[3]);
    game.move(QString(argv[4]).toInt(), QString(argv[5]).toInt());
    game.show();
    game.activateWindow();
    return app.exec();
}
