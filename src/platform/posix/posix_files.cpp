#include "platform/posix/posix_files.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/ini/file_bytes.h"
#include "platform/ini/ini_file.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kReadOnly = 0x1;
constexpr std::uint32_t kKeptInAttribute = 0x2 | 0x4 | 0x20;  // hidden, system, archive
constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool setReadOnly(const fs::path& path, bool readOnly) {
    std::error_code ec;
    if (readOnly)
        fs::permissions(path, kAnyWrite, fs::perm_options::remove, ec);
    else
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

// Returns false only for a real failure; a file system without extended attributes is not one.
bool storeOtherBits(const fs::path& path, std::uint32_t bits) {
    int result = 0;
    if (bits == 0) {
        result = ::removexattr(path.c_str(), PosixFiles::kAttributeName);
        if (result != 0 && errno == ENODATA) result = 0;
    } else {
        const std::string text = std::to_string(bits);
        result = ::setxattr(path.c_str(), PosixFiles::kAttributeName, text.data(), text.size(), 0);
    }
    return result == 0 || errno == ENOTSUP;
}

}  // namespace

fs::path PosixFiles::programDirectory() const {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path PosixFiles::settingsDirectory() const {
    const fs::path program = programDirectory();
    if (::access(program.c_str(), W_OK) == 0) return program;
    fs::path config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.is_relative()) config = fs::path(environment("HOME")) / ".config";
    const fs::path dir = config / "spotwise";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::string PosixFiles::readIniValue(const fs::path& file, const std::string& section,
                                     const std::string& key, const std::string& defaultValue) {
    return ini::readIniValue(file, section, key, defaultValue);
}

bool PosixFiles::writeIniValue(const fs::path& file, const std::string& section,
                               const std::string& key, const std::string& value) {
    return ini::writeIniValue(file, section, key, value);
}

bool PosixFiles::setFileAttributes(const fs::path& path, std::uint32_t attributes) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    const bool readOnly = (attributes & kReadOnly) != 0;
    // Extended attributes need write permission, so they go in while the file is writable.
    if (readOnly) {
        const bool stored = storeOtherBits(path, attributes & kKeptInAttribute);
        return setReadOnly(path, true) && stored;
    }
    const bool writable = setReadOnly(path, false);
    return storeOtherBits(path, attributes & kKeptInAttribute) && writable;
}

std::uint32_t PosixFiles::fileAttributes(const fs::path& path) const {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return 0;
    std::uint32_t attributes =
        (status.permissions() & kAnyWrite) == fs::perms::none ? kReadOnly : 0;
    char buffer[16] = {};
    const ssize_t size = ::getxattr(path.c_str(), kAttributeName, buffer, sizeof buffer - 1);
    if (size > 0)
        attributes |=
            static_cast<std::uint32_t>(std::strtoul(buffer, nullptr, 10)) & kKeptInAttribute;
    return attributes;
}

fs::path PosixFiles::specialFolder(int selector) const {
    if (selector == 10) return programDirectory();
    if (selector == 11) {
        const std::string tmp = environment("TMPDIR");
        return tmp.empty() ? fs::path("/tmp") : fs::path(tmp);
    }
    return {};
}

bool PosixFiles::createDirectory(const fs::path& path) {
    return ini::createDirectory(path);
}

bool PosixFiles::fileExists(const fs::path& path) const {
    return ini::fileExists(path);
}

bool PosixFiles::writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    return ini::writeBytesToFile(path, bytes);
}

Bytes PosixFiles::readFileBytes(const fs::path& path) const {
    return ini::readFileBytes(path);
}

}  // namespace spotwise
