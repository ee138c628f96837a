// The running program as its handlers see it: the platform, the application state, the GBK texts
// and the event tables. One object, built by program entry and handed to what needs it.
#pragma once

#include <functional>

#include "app/app_state.h"
#include "app/comparison_switch.h"
#include "app/event_table.h"
#include "platform/platform.h"
#include "text/gbk_texts.h"
#include "text/text_table.h"

namespace spotwise {

struct App {
    explicit App(Platform& p) : platform(p), texts(p.text) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform& platform;
    GbkTexts texts;
    Language language = Language::Chinese;  // chosen once, before the main window loads
    AppState state;
    EventTable events;
    ComparisonSwitch comparison;  // filled by the program at start-up
    std::function<void()> find;   // the find chord's command, filled by the program likewise

    Windowing& win() { return platform.windowing; }
    // The texts of the program's language, UTF-8; pass them through `texts` for GBK.
    const TextTable& words() const { return textTable(language); }
};

}  // namespace spotwise
