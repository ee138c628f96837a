// The picker's opening on the current X display, step by step as the program takes it: the
// full-screen snapshot, loading it into a BitmapImage, dimming it by 50, handing the bytes back,
// turning them into an image for the canvas, and the first paint of a new full-screen window with
// it (the program makes the picker's window at each opening, and with it Qt's backing store).
// The program's own 100 ms wait before the snapshot (it lets the main window hide) is not
// counted. Usage: picker_opening [RUNS]. Prints the median of each step and of the total.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "image/bitmap_image.h"
#include "platform/host_services.h"
#include "platform/qt/picture_image.h"
#include "platform/qt/qt_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class Canvas : public QWidget {
  public:
    QImage image;
    bool painted = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image);
        painted = true;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    auto files = spotwise::makeHostFiles();
    auto diagnostics = spotwise::makeHostDiagnostics(*files);
    spotwise::QtDesktop desktop(*diagnostics);
    auto codecs = spotwise::makeHostCodecs();
    auto random = spotwise::makeHostRandom();
    spotwise::BitmapImage image(spotwise::ImageServices{*files, *codecs, *random});
    const spotwise::Size screen = desktop.screen().screenSize();

    std::vector<double> snap, load, dim, back, convert, paint, total;
    for (int i = 0; i <= runs; ++i) {
        const auto t0 = Clock::now();
        const spotwise::Bytes shot = desktop.screen().snapshotScreen();
        const auto t1 = Clock::now();
        image.loadFromPicture(shot);
        const auto t2 = Clock::now();
        image.adjustBrightness(-50);
        const auto t3 = Clock::now();
        const spotwise::Bytes dimmed = image.toPictureBytes();
        const auto t4 = Clock::now();
        Canvas canvas;
        canvas.image = spotwise::surfaceImageFromPictureBytes(dimmed);
        const auto t5 = Clock::now();
        canvas.setWindowFlags(Qt::FramelessWindowHint);
        canvas.setGeometry(0, 0, screen.width, screen.height);
        canvas.show();
        // Painted once the server has mapped and exposed the window; then its pixels have to
        // reach the server.
        while (!canvas.painted && ms(t5, Clock::now()) < 2000)
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        app.processEvents();
        desktop.screen().captureScreenRect({0, 0, 1, 1});
        const auto t6 = Clock::now();
        if (i == 0) continue;  // the first round sets up shared memory
        snap.push_back(ms(t0, t1));
        load.push_back(ms(t1, t2));
        dim.push_back(ms(t2, t3));
        back.push_back(ms(t3, t4));
        convert.push_back(ms(t4, t5));
        paint.push_back(ms(t5, t6));
        total.push_back(ms(t0, t6));
    }
    std::printf(
        "picker opening on %dx%d, median of %d (ms): snapshot %.2f, load %.2f, dim %.2f, "
        "bytes back %.2f, canvas image %.2f, window shown and painted %.2f, total %.2f\n",
        screen.width, screen.height, runs, median(snap), median(load), median(dim), median(back),
        median(convert), median(paint), median(total));
    return 0;
}
