/*
 * Does its file work on the real disk through the ini helpers and adds what tests need: attributes
 * held in a map, and a record of INI writes and attribute requests. writeIniValue and
 * writeBytesToFile consult the read-only bit in that map first and fail without touching the disk
 * if it is set. An entry counts only while its file exists, so the lookups ask the disk as well.
 */
#include "platform/fake/fake_files.h"

#include <system_error>
#include <utility>

#include "platform/ini/file_bytes.h"
#include "platform/ini/ini_file.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kKnownAttributes = 0x1 | 0x2 | 0x4 | 0x20;
constexpr std::uint32_t kArchive = 0x20;

// Works on the text alone, so "a/./b" and "a/x/../b" both become "a/b". Symbolic links are not
// resolved, and a relative and an absolute spelling of one file remain different keys.
fs::path keyOf(const fs::path& path) {
    return path.lexically_normal();
}

}  // namespace

FakeFiles::FakeFiles(fs::path root) : root_(std::move(root)) {
    // The error code keeps the constructor from throwing when a folder cannot be made.
    std::error_code ec;
    for (const char* dir : {"program", "system", "temp"}) fs::create_directories(root_ / dir, ec);
}

std::string FakeFiles::readIniValue(const fs::path& file, const std::string& section,
                                    const std::string& key, const std::string& defaultValue) {
    return ini::readIniValue(file, section, key, defaultValue);
}

bool FakeFiles::writeIniValue(const fs::path& file, const std::string& section,
                              const std::string& key, const std::string& value) {
    // A refused or failed write is still recorded, with written set to false.
    const bool written = !isReadOnly(file) && ini::writeIniValue(file, section, key, value);
    iniWrites_.push_back(IniWrite{file, section, key, value, written});
    return written;
}

bool FakeFiles::setFileAttributes(const fs::path& path, std::uint32_t attributes) {
    const bool exists = ini::fileExists(path);
    attributeRequests_.push_back(AttributeRequest{path, attributes, exists});
    if (!exists) return false;
    // The record above keeps the attributes as requested, the map only the known bits: 0x81 is
    // stored as 0x01.
    attributes_[keyOf(path)] = attributes & kKnownAttributes;
    return true;
}

std::uint32_t FakeFiles::fileAttributes(const fs::path& path) const {
    if (!ini::fileExists(path)) return 0;
    auto it = attributes_.find(keyOf(path));
    return it == attributes_.end() ? kArchive : it->second;
}

fs::path FakeFiles::specialFolder(int selector) const {
    if (selector == 10) return root_ / "system";
    if (selector == 11) return root_ / "temp";
    // Other selectors yield an empty path.
    return {};
}

bool FakeFiles::createDirectory(const fs::path& path) {
    return ini::createDirectory(path);
}

bool FakeFiles::fileExists(const fs::path& path) const {
    return ini::fileExists(path);
}

bool FakeFiles::writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    if (isReadOnly(path)) return false;
    return ini::writeBytesToFile(path, bytes);
}

bool FakeFiles::createNewFile(const fs::path& path, const Bytes& bytes) {
    return ini::createNewFile(path, bytes);
}

Bytes FakeFiles::readFileBytes(const fs::path& path, std::size_t limit) const {
    return ini::readFileBytes(path, limit);
}

bool FakeFiles::isReadOnly(const fs::path& path) const {
    auto it = attributes_.find(keyOf(path));
    // A missing file is never read-only, so a write may create it.
    return it != attributes_.end() && (it->second & 0x1) && ini::fileExists(path);
}

}  // namespace spotwise
