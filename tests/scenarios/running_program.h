// A scenario test's program: the whole core on the fake platform, started the way program entry
// starts it, then driven by injected events and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "image/bitmap_image.h"
#include "layouts/main_window_controls.h"
#include "program/program.h"
#include "support/fake_environment.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

class RunningProgram : public ::testing::Test {
  protected:
    // Settings and theme files are written before this, when a test needs them.
    void start() { startProgram(app); }

    std::string gbk(std::string_view utf8) const { return env.gbk(utf8); }
    static ControlRef mainRef(const char* control) { return ControlRef{WindowId::Main, control}; }
    std::string text(const char* control) const { return fake.controlText(mainRef(control)); }
    std::string statusPane() const { return fake.statusText(mainRef(main_window::statusBar), 0); }
    int statusTimer() const { return fake.timerPeriod(mainRef(main_window::statusTimer)); }
    NativeHandle handle(const char* control) const { return fake.windowHandle(mainRef(control)); }
    // Texts in GBK.
    void setBoxes(const std::string& k, const std::string& g, const std::string& x1,
                  const std::string& y1, const std::string& x2, const std::string& y2) {
        fake.setControlText(mainRef(main_window::widthBox), k);
        fake.setControlText(mainRef(main_window::heightBox), g);
        fake.setControlText(mainRef(main_window::x1Box), x1);
        fake.setControlText(mainRef(main_window::y1Box), y1);
        fake.setControlText(mainRef(main_window::x2Box), x2);
        fake.setControlText(mainRef(main_window::y2Box), y2);
    }

    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    App app{env.platform()};
};

}  // namespace spotwise
