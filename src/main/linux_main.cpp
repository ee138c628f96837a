// The desktop program on Linux: Qt Widgets on X11, the host services, and the core.
#include <xcb/xcb.h>

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main/program_version.h"
#include "platform/host_services.h"
#include "platform/qt/qt_desktop.h"
#include "program/program.h"

namespace {

// Checked before Qt starts, which would otherwise abort with a long message of its own: the
// server must answer and the screen that DISPLAY names (":0.5") must exist on it.
bool x11DisplayAvailable() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    bool ok = xcb_connection_has_error(connection) == 0 && screen >= 0;
    if (ok) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        ok = setup != nullptr && screen < xcb_setup_roots_length(setup);
    }
    xcb_disconnect(connection);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("spotwise %s\n", spotwise::kProgramVersion);
        return 0;
    }
    if (!x11DisplayAvailable()) {
        std::fprintf(stderr,
                     "spotwise: an X11 display is needed (DISPLAY is unset or cannot be opened; "
                     "under Wayland, run it with XWayland)\n");
        return 1;
    }
    // Windows, captures and clicks all work in device pixels; the fixed forms are laid out in
    // them too.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* scaling :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(scaling);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);

    auto files = spotwise::makeHostFiles();
    auto text = spotwise::makeHostTextConversion();
    auto codecs = spotwise::makeHostCodecs();
    auto random = spotwise::makeHostRandom();
    auto diagnostics = spotwise::makeHostDiagnostics(*files);
    spotwise::QtDesktop desktop(*diagnostics);
    const auto programDir = files->programDirectory();
    desktop.windowing().setDocumentFolders(
        {programDir / "docs", programDir.parent_path() / "share" / "doc" / "spotwise", programDir});

    spotwise::Platform platform{desktop.windowing(),
                                desktop.screen(),
                                desktop.input(),
                                desktop.hotkeys(),
                                *files,
                                *codecs,
                                desktop.tooltipControl(),
                                *text,
                                *random,
                                *diagnostics};
    return spotwise::runProgram(platform);
}
