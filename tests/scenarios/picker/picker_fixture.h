// The program started on the fake platform over a known desktop picture, with helpers to open
// the picker from the main window and act inside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "layouts/picker_window_controls.h"
#include "support/fake_environment.h"

namespace spotwise {

constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Applies f to each colour channel.
template <typename F>
std::uint32_t perChannel(std::uint32_t colour, F f) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<std::uint32_t>(f(static_cast<int>((colour >> shift) & 0xFF))) << shift;
    return out;
}

inline std::uint32_t dimmed(std::uint32_t c) {
    return perChannel(c, [](int v) { return v > 50 ? v - 50 : 0; });
}
// Dimmed by 50 and brightened by 50 again: values below 50 come back as 50.
inline std::uint32_t restored(std::uint32_t c) {
    return perChannel(c, [](int v) { return v < 50 ? 50 : v; });
}
constexpr std::uint32_t kOutlineShown = rgb(50, 50, 50);  // the black outline, brightened
constexpr std::uint32_t kOutlineDrawn = rgb(0, 0, 0);

class PickerScenario : public ::testing::Test {
  protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    // Every channel takes many values, dark ones below 50 included.
    static std::uint32_t desktop(int x, int y) {
        return rgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + 2 * y) & 0xFF);
    }

    PickerScenario();

    FakePlatform& fake() { return env.fake(); }
    AppState& state() { return app.state; }

    static ControlRef canvas() { return {WindowId::Picker, picker_window::canvas}; }
    static ControlRef panel() { return {WindowId::Picker, picker_window::arrowPanel}; }
    static ControlRef pickerControl(const char* name) { return {WindowId::Picker, name}; }
    static ControlRef mainControl(const char* name) { return {WindowId::Main, name}; }

    // Clicks the main window's button for picture `target` and runs `script` while the picker
    // is open; the script must close it.
    void pick(int target, std::function<void()> script);

    void drag(Point from, Point to);
    void clickButton(const char* pickerButton);
    void chooseFromPopup(const char* item, Point at = {200, 150});

    // The six boxes' texts (UTF-8) in the order 编辑框_k, 编辑框_g, 编辑框_X1, 编辑框_y1,
    // 编辑框_x2, 编辑框_y2.
    std::vector<std::string> boxes();
    PixelImage canvasPixels();

    FakeEnvironment env;
    App app{env.platform()};
};

// Forwards every event to the program and records the main window's box changes in order.
class BoxChangeRecorder : public EventSink {
  public:
    BoxChangeRecorder(FakeEnvironment& env, EventSink& program) : env_(env), program_(program) {}
    bool handleEvent(const Event& event) override;
    std::vector<std::pair<std::string, std::string>> changes;  // control, new text (UTF-8)

  private:
    FakeEnvironment& env_;
    EventSink& program_;
};

}  // namespace spotwise
