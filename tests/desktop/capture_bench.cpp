// Times screen captures through the backend on the current X display (run it on an Xvfb of the
// size to be measured). Usage: spotwise_capture_bench [WIDTHxHEIGHT ...]
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "platform/host_services.h"
#include "platform/qt/qt_desktop.h"

int main(int argc, char** argv) {
    // Qt reads both variables while the application object is built, so they must be set first.
    // With scaling off, the sizes given are real screen pixels.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    auto files = spotwise::makeHostFiles();
    auto diagnostics = spotwise::makeHostDiagnostics(*files);
    spotwise::QtDesktop desktop(*diagnostics);
    std::vector<spotwise::Size> sizes;
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0;
        // An argument counts only if both numbers are read: "800x600" is taken, "800" is skipped.
        // If none is left, the two default sizes are measured.
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2) sizes.push_back({w, h});
    }
    if (sizes.empty()) sizes = {{1920, 1080}, {800, 600}};
    const spotwise::Size screen = desktop.screen().screenSize();
    std::printf("screen %dx%d\n", screen.width, screen.height);
    for (const spotwise::Size size : sizes) {
        constexpr int kRuns = 30;
        desktop.screen().captureScreenRect({0, 0, size.width, size.height});  // warms the segment
        // The best time starts far above any real capture, so the first run replaces it. The mean
        // is the total over 30 timed runs; the warming capture above is in neither figure.
        double best = 1e9, total = 0;
        std::size_t bytes = 0;
        for (int i = 0; i < kRuns; ++i) {
            const auto start = std::chrono::steady_clock::now();
            bytes = desktop.screen().captureScreenRect({0, 0, size.width, size.height}).size();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            best = std::min(best, ms);
            total += ms;
        }
        std::printf("capture %dx%d: mean %.2f ms, best %.2f ms, %zu bytes\n", size.width,
                    size.height, total / kRuns, best, bytes);
    }
    return 0;
}
