// The services that have one implementation per operating system and need no window: files and
// INI, text conversion, picture codecs, the random source and the diagnostics sink. The desktop
// backends use them, and so do the command-line tool and the tests, which run without any window.
#pragma once

#include <memory>

#include "platform/diagnostics.h"
#include "platform/platform.h"

namespace spotwise {

std::unique_ptr<Files> makeHostFiles();
std::unique_ptr<TextConversion> makeHostTextConversion();
std::unique_ptr<Codecs> makeHostCodecs();
std::unique_ptr<RandomSource> makeHostRandom();
// The system's diagnostics channel, plus the log file beside config.ini (in `files`'
// settings folder) when SPOTWISE_LOG is set.
std::unique_ptr<Diagnostics> makeHostDiagnostics(const Files& files);

}  // namespace spotwise
