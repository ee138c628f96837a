/*
 * Reads and writes whole files in two implementations, one on POSIX descriptors and one on the
 * standard library for Windows, with small shared helpers around them. Reads check the file type
 * first, then fill a buffer that may grow to one byte past the bound, and finishRead turns the
 * count into a result. replaceFileWhole goes through a temporary file in the same folder, while
 * writeBytesToFile changes the file in place. Failures come back as a status or false.
 */
#include "platform/ini/file_bytes.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#ifdef __linux__
#include <sys/xattr.h>

#include <vector>
#endif
#endif

namespace spotwise::ini {

namespace fs = std::filesystem;

namespace {

// A name in the same folder that no one else is using, for a file that is renamed into place.
fs::path temporarySibling(const fs::path& path, unsigned attempt) {
    // Shared by all threads of the process, hence atomic; each call takes a new number, so two
    // calls in one process do not choose the same name.
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long long process = 0;
#else
    const auto process = static_cast<unsigned long long>(::getpid());
#endif
    // For config.ini in process 4711, the first call gives config.ini.spotwise-4711-0-0.tmp.
    // Staying in the target's folder keeps the later rename within one file system.
    fs::path name = path.filename();
    name += ".spotwise-" + std::to_string(process) + "-" + std::to_string(counter++) + "-" +
            std::to_string(attempt) + ".tmp";
    return path.parent_path() / name;
}

// The end of every read: DONE bytes arrived, which may be one more than the bound allows.
FileRead finishRead(Bytes bytes, std::size_t done, std::size_t limit) {
    FileRead result;
    if (done > limit) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The buffer is usually larger than what arrived; the unused tail is cut off here.
    bytes.resize(done);
    result.status = ReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace

#ifndef _WIN32

namespace {

// Owns one file descriptor and closes it on every way out of a function. It cannot be copied,
// since two owners would close the same number twice. A negative value means that open failed, and
// callers test for it.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the last writes really reached the file.
    bool close() {
        const int fd = fd_;
        // Forgotten before closing, so that the destructor does not close the number again, which
        // might by then belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// write may take only part of the data, so the loop goes on from what was accepted: 10 bytes with
// 4 taken leaves a second call for 6. An interrupted call is repeated; a result of zero counts as
// failure, which keeps the loop from spinning.
bool writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool hasNoWritePermission(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

#ifdef __linux__
// Copies the user's extended attributes (where the hidden, system and archive flags live).
void copyUserAttributes(int from, int to) {
    // The first call only asks for the size of the name list. Copying is best effort: no failure
    // in here is reported, so attributes cannot make the replacement fail.
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0) return;
    // The list is a run of names, each ended by a zero byte, so every step moves past the name and
    // its terminator.
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.rfind("user.", 0) != 0) continue;
        char value[256];
        const ssize_t length = ::fgetxattr(from, name.c_str(), value, sizeof value);
        if (length >= 0) ::fsetxattr(to, name.c_str(), value, static_cast<std::size_t>(length), 0);
    }
}
#endif

}  // namespace

FileRead readRegularFile(const fs::path& path, std::size_t limit, FinalLink link) {
    FileRead result;
    if (path.empty()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // With this flag a link as the last part makes open fail with ELOOP, which is reported below
    // as NotRegular.
    if (link == FinalLink::Refuse) flags |= O_NOFOLLOW;
    Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        result.status = errno == ENOENT  ? ReadStatus::Missing
                        : errno == ELOOP ? ReadStatus::NotRegular
                                         : ReadStatus::Failed;
        return result;
    }
    struct stat info {};
    // The status is still Failed from its initial value, as it is on the read error below.
    if (::fstat(fd.get(), &info) != 0) return result;
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The size may change while reading; the bound holds whatever the file does.
    Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reads again until read
        // returns 0. With a limit of 100 and a file of 100 bytes it grows to 101; a 0 then accepts
        // the file, while one more byte fills it and gives TooLarge.
        if (done == bytes.size()) {
            if (bytes.size() > limit) {
                result.status = ReadStatus::TooLarge;
                return result;
            }
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return result;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return finishRead(std::move(bytes), done, limit);
}

bool writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    if (path.empty()) return false;
    // Opened without O_TRUNC, because the type and permission checks below must come before any
    // content is lost.
    Descriptor fd(::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0) return false;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Honour a read-only file even where the user may write anything (root).
    if (hasNoWritePermission(info.st_mode)) return false;
    if (::ftruncate(fd.get(), 0) != 0) return false;
    const bool written = writeAll(fd.get(), bytes);
    // close() stands first so that it runs even after a failed write, and its own failure counts
    // too.
    return fd.close() && written;
}

bool createNewFile(const fs::path& path, const Bytes& bytes) {
    if (path.empty()) return false;
    // O_EXCL makes the check for an existing name and the creation one step, so no other process
    // can slip a file in between.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0) return false;
    const bool written = writeAll(fd.get(), bytes);
    if (fd.close() && written) return true;
    ::unlink(path.c_str());
    return false;
}

bool replaceFileWhole(const fs::path& path, const Bytes& bytes) {
    // Write permission of the old file is not looked at here; writeIniValue checks it before
    // calling.
    if (path.empty() || path.filename().empty()) return false;
    // Kept open until the end as the source of the permissions and attributes. Only ENOENT, no old
    // file, lets the work go on without it.
    Descriptor old(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat oldInfo {};
    if (old.get() >= 0) {
        if (::fstat(old.get(), &oldInfo) != 0 || !S_ISREG(oldInfo.st_mode)) return false;
    } else if (errno != ENOENT) {
        return false;  // a link, no rights, or a file we cannot see into
    }

    fs::path temporary;
    int created = -1;
    for (unsigned attempt = 0; attempt < 16 && created < 0; ++attempt) {
        temporary = temporarySibling(path, attempt);
        created =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another attempt; any other error would come back.
        if (created < 0 && errno != EEXIST) return false;
    }
    if (created < 0) return false;
    Descriptor fd(created);
    bool ok = true;
    if (old.get() >= 0) {
        // Set explicitly because the mode given to open is reduced by the umask.
        ok = ::fchmod(fd.get(), oldInfo.st_mode & 07777) == 0;
#ifdef __linux__
        copyUserAttributes(old.get(), fd.get());
#endif
    }
    // The data is flushed to disk before the rename, so that the name cannot point at a file whose
    // contents were not yet stored.
    ok = ok && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    // The rename swaps the name in one step and happens only when all before it succeeded;
    // otherwise the temporary file is removed.
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

#else

namespace {

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

}  // namespace

FileRead readRegularFile(const fs::path& path, std::size_t limit, FinalLink link) {
    FileRead result;
    std::error_code ec;
    const fs::file_status status =
        link == FinalLink::Refuse ? fs::symlink_status(path, ec) : fs::status(path, ec);
    if (path.empty() || !fs::exists(status)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (!fs::is_regular_file(status)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    // Starts with at most 64 KiB, or with limit + 1 if that is less: a limit of 100 gives 101
    // bytes, the extra one showing that a file is too large.
    Bytes bytes(limit + 1 > (std::size_t{1} << 16) ? (std::size_t{1} << 16) : limit + 1);
    std::size_t done = 0;
    while (in) {
        if (done == bytes.size()) {
            if (bytes.size() > limit) break;
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        in.read(reinterpret_cast<char*>(bytes.data() + done),
                static_cast<std::streamsize>(bytes.size() - done));
        done += static_cast<std::size_t>(in.gcount());
    }
    // Reaching the end sets the fail and end bits but not bad, so a normal end passes this test.
    if (in.bad()) return result;
    return finishRead(std::move(bytes), done, limit);
}

bool writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    if (path.empty()) return false;
    std::error_code ec;
    // Looks at a link itself, not its target, so a link is refused as not regular.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return false;
        // Honour a read-only file even where the user may write anything.
        if ((status.permissions() & kAnyWrite) == fs::perms::none) return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the state is tested only afterwards to catch a late write
    // error.
    out.close();
    return static_cast<bool>(out);
}

bool createNewFile(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) return false;
    if (writeBytesToFile(path, bytes)) return true;
    fs::remove(path, ec);
    return false;
}

bool replaceFileWhole(const fs::path& path, const Bytes& bytes) {
    if (path.empty() || path.filename().empty()) return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    const fs::path temporary = temporarySibling(path, 0);
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();
            ok = static_cast<bool>(out);
        }
    }
    if (ok) {
        // The outcome is not checked: rename sets ec anew, and that alone decides the result.
        if (fs::exists(status)) fs::permissions(temporary, status.permissions(), ec);
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

#endif

Bytes readFileBytes(const fs::path& path, std::size_t limit) {
    // An empty result stands for an empty file as well as for any failure; callers that must tell
    // them apart need readRegularFile.
    return std::move(readRegularFile(path, limit).bytes);
}

bool createDirectory(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::create_directory(path, ec) && !ec;
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    // Links are followed, so a dangling one counts as not existing.
    return !path.empty() && fs::exists(path, ec);
}

}  // namespace spotwise::ini
