// Whole-file reads and writes with the results the Files interface promises; portable, so the
// fake platform and the Linux backend share them.
//
// Every read takes a bound and accepts only a regular file: a directory, a FIFO or a device at
// the path is refused at once instead of blocking or being read for ever, and nothing larger
// than the bound is ever held in memory. No read or write throws.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/platform.h"

namespace spotwise::ini {

// Whether a link as the last part of the path is followed. Files the program also writes (the
// settings file, the theme file it creates) are not: a link there is not ours to read through.
enum class FinalLink { Follow, Refuse };

enum class ReadStatus {
    Read,        // bytes hold the whole file
    Missing,     // nothing of that name
    NotRegular,  // a directory, FIFO, device or socket; or a refused link
    TooLarge,    // more bytes than the bound
    Failed,      // any other error (no rights, an I/O error)
};

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    Bytes bytes;
};

FileRead readRegularFile(const std::filesystem::path& path, std::size_t limit,
                         FinalLink link = FinalLink::Follow);

// Creates or truncates; false for an empty path, a file without write permission, anything but
// a regular file at the path (a final link is not followed) or one that cannot be written.
bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes);
// Creates a new regular file and writes the bytes; false if anything of that name exists
// already (a dangling link included) or the file cannot be written whole. A file written only
// in part is removed again.
bool createNewFile(const std::filesystem::path& path, const Bytes& bytes);
// Writes the bytes to a new file in the same folder and renames it over `path`, so that a full
// disk or a crash leaves either the old file or the new one, never a cut one. The new file gets
// the old one's permissions (and, where the file system keeps them, its extended attributes).
// False, with the old file untouched, when anything fails or `path` is not a regular file.
bool replaceFileWhole(const std::filesystem::path& path, const Bytes& bytes);
// The whole file, up to `limit` bytes; empty if it cannot be read, is not a regular file or is
// larger.
Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit);
// One level; false if it exists already or cannot be made.
bool createDirectory(const std::filesystem::path& path);
// True for a file or a directory.
bool fileExists(const std::filesystem::path& path);

}  // namespace spotwise::ini
