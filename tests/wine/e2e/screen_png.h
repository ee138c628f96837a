// Screenshots of the Windows run, so that how the windows look is reviewed beside what they do.
#pragma once

#include <string>

namespace spotwise::wine_e2e {

// The whole screen as a PNG file (through GDI+); false if it could not be written.
bool saveScreenPng(const std::wstring& file);

}  // namespace spotwise::wine_e2e
