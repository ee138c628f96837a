// One capture of an area into picture bytes through our X11 path against QScreen::grabWindow, the
// call a Qt program would make, on the current X display (an Xvfb of the size to be measured).
// Usage: capture_vs_qt [WIDTHxHEIGHT] [RUNS]. Prints the median of each and their ratio.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/host_services.h"
#include "platform/qt/qt_desktop.h"

namespace {

double medianMs(int runs, const std::function<std::size_t()>& capture, std::size_t& bytes) {
    bytes = capture();  // the first call sets up shared memory and the like
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bytes = capture();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    int w = 800, h = 600, runs = 50;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &w, &h);
    if (argc > 2) runs = std::max(1, std::atoi(argv[2]));
    auto files = spotwise::makeHostFiles();
    auto diagnostics = spotwise::makeHostDiagnostics(*files);
    spotwise::QtDesktop desktop(*diagnostics);
    QScreen* screen = QGuiApplication::primaryScreen();
    std::size_t ourBytes = 0, qtBytes = 0;
    const double ours = medianMs(
        runs,
        [&] {
            return desktop.screen().captureScreenRect({0, 0, w, h}).size();
        },
        ourBytes);
    // Only the grab and its pixels; no conversion to a file format is counted on Qt's side.
    const double qt = medianMs(
        runs,
        [&] {
            const QImage image = screen->grabWindow(0, 0, 0, w, h).toImage();
            return static_cast<std::size_t>(image.sizeInBytes());
        },
        qtBytes);
    std::printf(
        "capture %dx%d, median of %d: ours %.3f ms (%zu bytes), QScreen::grabWindow %.3f ms "
        "(%zu bytes), ratio %.3f\n",
        w, h, runs, ours, ourBytes, qt, qtBytes, ours / qt);
    return 0;
}
