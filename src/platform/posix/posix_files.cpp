#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ini/file_bytes.h"
#include "platform/ini/ini_file.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kReadOnly = 0x1;
constexpr std::uint32_t kKeptInAttribute = 0x2 | 0x4 | 0x20;  // hidden, system, archive

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A copy installed under /usr keeps its settings per user even for root, who may write there:
// package files are the package manager's, and settings there would be shared by every user.
bool isInstalledUnderUsr(const fs::path& program) {
    const std::string dir = program.lexically_normal().string();
    return dir == "/usr" || dir.starts_with("/usr/");
}

// HOME when it names an absolute folder, else the password database's entry; empty when neither
// does, never a relative path that would put files wherever the program was started.
fs::path homeDirectory() {
    fs::path home = environment("HOME");
    if (home.is_absolute()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir) return {};
    const fs::path fromDatabase = found->pw_dir;
    return fromDatabase.is_absolute() ? fromDatabase : fs::path();
}

// $XDG_CONFIG_HOME/spotwise (by default ~/.config/spotwise), made on demand and, when made here,
// open to the user alone; empty when there is no absolute home to put it in.
fs::path userFolder() {
    fs::path config = environment("XDG_CONFIG_HOME");
    if (!config.is_absolute()) {
        const fs::path home = homeDirectory();
        if (home.empty()) return {};
        config = home / ".config";
    }
    std::error_code ec;
    fs::create_directories(config, ec);
    fs::path dir = config / "spotwise";
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

// Opens the file itself, never a link's target, and only a regular file.
int openRegularNoFollow(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool setReadOnly(int fd, bool readOnly) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    const mode_t mode = readOnly
                            ? (info.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                            : (info.st_mode | S_IWUSR);
    return ::fchmod(fd, mode & 07777) == 0;
}

// Returns false only for a real failure; a file system without extended attributes is not one.
bool storeOtherBits(int fd, std::uint32_t bits) {
    int result = 0;
    if (bits == 0) {
        result = ::fremovexattr(fd, PosixFiles::kAttributeName);
        if (result != 0 && errno == ENODATA) result = 0;
    } else {
        const std::string text = std::to_string(bits);
        result = ::fsetxattr(fd, PosixFiles::kAttributeName, text.data(), text.size(), 0);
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
    fs::path program = programDirectory();
    if (!isInstalledUnderUsr(program) && ::access(program.c_str(), W_OK) == 0) return program;
    const fs::path own = userFolder();
    // Without a home of its own the program's folder is still the one sound place: writes there
    // fail and say so, instead of landing in whatever folder the program was started from.
    return own.empty() ? program : own;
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
    // A link in the file's place is not followed: its target is not ours to change.
    const int opened = openRegularNoFollow(path);
    if (opened < 0) return false;
    const int fd = opened;
    const bool readOnly = (attributes & kReadOnly) != 0;
    bool ok = false;
    // Extended attributes need write permission, so they go in while the file is writable.
    if (readOnly) {
        const bool stored = storeOtherBits(fd, attributes & kKeptInAttribute);
        ok = setReadOnly(fd, true) && stored;
    } else {
        const bool writable = setReadOnly(fd, false);
        ok = storeOtherBits(fd, attributes & kKeptInAttribute) && writable;
    }
    ::close(fd);
    return ok;
}

std::uint32_t PosixFiles::fileAttributes(const fs::path& path) const {
    const int fd = openRegularNoFollow(path);
    if (fd < 0) return 0;
    struct stat info {};
    std::uint32_t attributes = 0;
    if (::fstat(fd, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes = kReadOnly;
    char buffer[16] = {};
    const ssize_t size = ::fgetxattr(fd, kAttributeName, buffer, sizeof buffer - 1);
    if (size > 0)
        attributes |=
            static_cast<std::uint32_t>(std::strtoul(buffer, nullptr, 10)) & kKeptInAttribute;
    ::close(fd);
    return attributes;
}

fs::path PosixFiles::specialFolder(int selector) const {
    if (selector == 10) return programDirectory();
    if (selector == 11) return userFolder();
    return {};
}

bool PosixFiles::createDirectory(const fs::path& path) {
    // Folders the program makes hold files only this user may change.
    return !path.empty() && ::mkdir(path.c_str(), 0700) == 0;
}

bool PosixFiles::fileExists(const fs::path& path) const {
    return ini::fileExists(path);
}

bool PosixFiles::writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    return ini::writeBytesToFile(path, bytes);
}

bool PosixFiles::createNewFile(const fs::path& path, const Bytes& bytes) {
    return ini::createNewFile(path, bytes);
}

Bytes PosixFiles::readFileBytes(const fs::path& path, std::size_t limit) const {
    return ini::readFileBytes(path, limit);
}

}  // namespace spotwise
