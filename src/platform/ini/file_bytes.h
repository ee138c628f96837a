// Whole-file reads and writes with the results the Files interface promises; portable, so the
// fake platform and the Linux backend share them.
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace spotwise::ini {

// Creates or truncates; false for an empty path, a file without write permission or one that
// cannot be opened or written.
bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes);
// The whole file; empty if it cannot be read.
Bytes readFileBytes(const std::filesystem::path& path);
// One level; false if it exists already or cannot be made.
bool createDirectory(const std::filesystem::path& path);
// True for a file or a directory.
bool fileExists(const std::filesystem::path& path);

}  // namespace spotwise::ini
