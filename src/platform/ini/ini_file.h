// Private-profile INI semantics on plain files, the same on every system: the fake platform and
// the Linux backend use it; the Windows backend uses the system's own service, which behaves so.
//
// - Sections "[name]" hold lines "key=value"; names match case-insensitively (ASCII letters) and
//   blanks around names, "=" and values are trimmed; a value in matching quotes loses them.
// - Reading gives the value of the first matching key of the first matching section, cut to
//   kIniValueLimit bytes; the default when the file, section or key is missing or the file cannot
//   be read (also when it is not a regular file, is a link, or is larger than kIniFileLimit).
// - Writing replaces the value in place, or adds the key after the last line of its section, or
//   adds the section with the key at the end of the file, creating the file if needed. Every other
//   byte stays as it was (other keys and sections, comments, order, CRLF or LF line ends); a new
//   file gets CRLF line ends. A file without any write permission is treated as read-only. The
//   new text goes to a file of its own in the same folder, renamed over the old one, so a failed
//   write (a full disk) leaves the old file whole; a link, a directory or an oversized file at
//   the path is never written.
// - Empty file, section or key names (after leading blanks and control characters) read as the
//   empty text and write nothing. Neither operation throws.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace spotwise::ini {

constexpr std::size_t kIniValueLimit = 10239;
// A settings file larger than this is not read, and not written either (4 MiB).
constexpr std::size_t kIniFileLimit = std::size_t{4} << 20;

std::string readIniValue(const std::filesystem::path& file, std::string_view section,
                         std::string_view key, std::string_view defaultValue = {});

// False when nothing was written: empty names, a name or value that a line cannot hold (a line
// break, "]" in a section name, "=" in a key), a read-only file, a missing directory, anything
// but a regular file at the path, or a write that failed (the old file then stays as it was).
bool writeIniValue(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace spotwise::ini
