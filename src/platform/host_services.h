// The services that have one implementation per operating system and need no window: files and
// INI, text conversion, picture codecs and the random source. The desktop backends use them, and
// so do the command-line tool and the tests, which run without any window.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace spotwise {

std::unique_ptr<Files> makeHostFiles();
std::unique_ptr<TextConversion> makeHostTextConversion();
std::unique_ptr<Codecs> makeHostCodecs();
std::unique_ptr<RandomSource> makeHostRandom();

}  // namespace spotwise
