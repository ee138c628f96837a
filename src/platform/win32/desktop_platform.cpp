/*
 * Builds the Windows services in one heap object and bundles them into the Platform that the rest
 * of the program receives. The declaration order in Services is also the order of construction.
 */
#include "platform/win32/desktop_platform.h"

#include "platform/host_services.h"
#include "platform/win32/global_hotkeys.h"
#include "platform/win32/mouse_input.h"
#include "platform/win32/screen_capture.h"
#include "platform/win32/tooltip_control.h"
#include "platform/win32/windowing.h"

namespace spotwise::win32 {

struct DesktopPlatform::Services {
    // files must come before diagnostics, which is made from it, and diagnostics before screen,
    // which is handed a reference to it. Destruction runs in reverse, so both outlive their users.
    explicit Services(HINSTANCE instance) : windowing(instance), screen(*diagnostics) {}
    std::unique_ptr<Files> files = makeHostFiles();
    std::unique_ptr<Diagnostics> diagnostics = makeHostDiagnostics(*files);
    Windowing windowing;
    ScreenCapture screen;
    MouseInput input;
    GlobalHotkeys hotkeys;
    NativeTooltipControl tooltips;
    std::unique_ptr<Codecs> codecs = makeHostCodecs();
    std::unique_ptr<TextConversion> text = makeHostTextConversion();
    std::unique_ptr<RandomSource> random = makeHostRandom();
};

DesktopPlatform::DesktopPlatform(HINSTANCE instance)
    : services_(std::make_unique<Services>(instance)) {
    Services& s = *services_;
    platform_ = std::make_unique<Platform>(Platform{s.windowing, s.screen, s.input, s.hotkeys,
                                                    *s.files, *s.codecs, s.tooltips, *s.text,
                                                    *s.random, *s.diagnostics});
}

// Defined here because deleting Services needs its full definition, which only this file has.
DesktopPlatform::~DesktopPlatform() = default;

}  // namespace spotwise::win32
