// What the Linux Files adds to the portable parts: attributes, the special folders, and how it
// stands up to special files, links and a disk that fills up.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/ini/file_bytes.h"
#include "platform/ini/ini_file.h"
#include "platform/posix/posix_files.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class PosixFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::size_t entriesIn(const fs::path& folder) const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }

    const fs::path dir =
        fs::temp_directory_path() / ("spotwise-posix-files-" + std::to_string(::getpid()));
    PosixFiles files;
};

TEST_F(PosixFilesTest, AttributesKeepExactlyTheGivenSetAndReadOnlyBlocksWrites) {
    const fs::path file = dir / "config.ini";
    std::ofstream(file) << "[s]\nk=1\n";

    EXPECT_TRUE(files.setFileAttributes(file, 0x1 | 0x4 | 0x80));
    EXPECT_EQ(files.fileAttributes(file) & 0x1, 0x1u);
    EXPECT_FALSE(files.writeBytesToFile(file, Bytes{'x'}));
    EXPECT_FALSE(files.writeIniValue(file, "s", "k", "2"));

    files.setFileAttributes(file, 0x2);
    EXPECT_TRUE(files.writeIniValue(file, "s", "k", "2"));
    if (files.fileAttributes(file) == 0) GTEST_SKIP() << "no extended attributes on " << dir;
    EXPECT_EQ(files.fileAttributes(file), 0x2u);
    files.setFileAttributes(file, 0x1 | 0x20);
    EXPECT_EQ(files.fileAttributes(file), 0x21u);
    files.setFileAttributes(file, 0);
    EXPECT_EQ(files.fileAttributes(file), 0u);
    EXPECT_FALSE(files.setFileAttributes(dir / "missing", 0x2));
}

TEST_F(PosixFilesTest, FoldersComeWithoutTrailingSeparator) {
    const fs::path program = files.programDirectory();
    EXPECT_TRUE(fs::exists(program / "ini_test"));
    EXPECT_EQ(files.specialFolder(10), program);
    EXPECT_EQ(files.settingsDirectory(), program);  // the build folder is writable
    EXPECT_EQ(files.specialFolder(3), fs::path());
}

// The theme file lives in the user's own folder, never in the /tmp that every user shares.
TEST_F(PosixFilesTest, TheTemporaryFolderIsTheUsersOwnAndClosedToOthers) {
    const ScopedEnvironment config("XDG_CONFIG_HOME", (dir / "config").c_str());
    const ScopedEnvironment tmp("TMPDIR", "/tmp");
    const fs::path own = files.specialFolder(11);
    EXPECT_EQ(own, dir / "config" / "spotwise");
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(files.createDirectory(own / "kavrel"));
    EXPECT_EQ(fs::status(own / "kavrel").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PosixFilesTest, WithoutAUsableHomeTheFoldersComeFromThePasswordDatabase) {
    struct passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || fs::path(entry->pw_dir).is_relative())
        GTEST_SKIP() << "no home in the password database";
    const fs::path expected = fs::path(entry->pw_dir) / ".config" / "spotwise";
    const bool existed = fs::exists(expected);
    const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        const ScopedEnvironment scopedHome("HOME", home);
        EXPECT_EQ(files.specialFolder(11), expected);
    }
    if (!existed) {
        std::error_code ec;
        fs::remove(expected, ec);
    }
}

// Each is refused at once: before, a FIFO blocked for ever and /dev/zero was read until memory
// ran out.
TEST_F(PosixFilesTest, OnlyRegularFilesAreReadAndNeverPastTheBound) {
    const fs::path regular = dir / "regular";
    std::ofstream(regular) << "0123456789";
    fs::create_directory(dir / "directory");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "endless");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_symlink(regular, dir / "link");
    struct Case {
        const char* name;
        ini::FinalLink link;
        std::size_t limit;
        ini::ReadStatus status;
        std::size_t size;
    };
    using ini::FinalLink;
    using ini::ReadStatus;
    const Case cases[] = {
        {"regular", FinalLink::Refuse, 10, ReadStatus::Read, 10},
        {"regular", FinalLink::Refuse, 9, ReadStatus::TooLarge, 0},
        {"directory", FinalLink::Follow, 1 << 20, ReadStatus::NotRegular, 0},
        {"fifo", FinalLink::Follow, 1 << 20, ReadStatus::NotRegular, 0},
        {"endless", FinalLink::Follow, 1 << 20, ReadStatus::NotRegular, 0},
        {"dangling", FinalLink::Follow, 1 << 20, ReadStatus::Missing, 0},
        {"dangling", FinalLink::Refuse, 1 << 20, ReadStatus::NotRegular, 0},
        {"link", FinalLink::Follow, 1 << 20, ReadStatus::Read, 10},
        {"link", FinalLink::Refuse, 1 << 20, ReadStatus::NotRegular, 0},
        {"missing", FinalLink::Follow, 1 << 20, ReadStatus::Missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        const ini::FileRead read = ini::readRegularFile(dir / c.name, c.limit, c.link);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes.size(), c.size);
    }
    EXPECT_TRUE(files.readFileBytes(dir / "fifo").empty());
    EXPECT_TRUE(files.readFileBytes(dir / "endless").empty());
    EXPECT_EQ(files.readFileBytes(dir / "link").size(), 10u);
    EXPECT_TRUE(files.readFileBytes(regular, 9).empty());
}

// Before, a dangling link made the program create its target: whoever planted the link chose
// where our bytes went.
TEST_F(PosixFilesTest, WritesNeverFollowALinkInTheFilesPlace) {
    const fs::path target = dir / "target";
    fs::create_symlink(target, dir / "dangling");
    EXPECT_FALSE(files.createNewFile(dir / "dangling", Bytes{'x'}));
    EXPECT_FALSE(files.writeBytesToFile(dir / "dangling", Bytes{'x'}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));

    EXPECT_TRUE(files.createNewFile(dir / "new", Bytes{'a', 'b'}));
    EXPECT_FALSE(files.createNewFile(dir / "new", Bytes{'c'}));
    EXPECT_EQ(contents(dir / "new"), "ab");
}

// Before, start-up made a linked read-only file elsewhere writable, tagged it and appended to
// it.
TEST_F(PosixFilesTest, ALinkAtTheSettingsFilesPlaceLeavesItsTargetAlone) {
    const fs::path target = dir / "elsewhere.ini";
    const std::string text = "[other]\nkept=1\n";
    std::ofstream(target) << text;
    fs::permissions(target, fs::perms::owner_read);
    const fs::path ini = dir / "config.ini";
    fs::create_symlink(target, ini);

    EXPECT_FALSE(files.setFileAttributes(ini, 0x2));
    EXPECT_EQ(files.fileAttributes(ini), 0u);
    EXPECT_EQ(files.readIniValue(ini, "other", "kept", "d"), "d");
    EXPECT_FALSE(files.writeIniValue(ini, "rirarevozur", "kuan", "300"));

    EXPECT_EQ(contents(target), text);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read);
    char value[16];
    EXPECT_LT(::getxattr(target.c_str(), PosixFiles::kAttributeName, value, sizeof value), 0);
    EXPECT_TRUE(fs::is_symlink(ini));
}

// Before, the file was truncated and rewritten in place, so a full disk cut off everything after
// the point where the space ran out. The file-size limit makes a write fail half-way through
// exactly as a full disk does.
TEST_F(PosixFilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const fs::path ini = dir / "config.ini";
    const std::string before =
        "[rirarevozur]\nkuan=300\n\n[mine]\n; the user's own lines\n"
        "a=1\nb=2\n";
    std::ofstream(ini) << before;

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 24;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = files.writeIniValue(ini, "rirarevozur", "gao", "200");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(contents(ini), before);
    EXPECT_EQ(entriesIn(dir), 1u);  // no half-written file left beside it
}

TEST_F(PosixFilesTest, AReplacedSettingsFileKeepsItsPermissionsAndAttributes) {
    const fs::path ini = dir / "config.ini";
    std::ofstream(ini) << "[rirarevozur]\nkuan=300\n";
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    files.setFileAttributes(ini, 0x2 | 0x20);
    const std::uint32_t attributes = files.fileAttributes(ini);

    ASSERT_TRUE(files.writeIniValue(ini, "rirarevozur", "gao", "200"));
    EXPECT_EQ(contents(ini), "[rirarevozur]\nkuan=300\ngao=200\n");
    EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files.fileAttributes(ini), attributes);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST_F(PosixFilesTest, SettingsFilesThatAreNotOursToRewriteAreRefused) {
    fs::create_directory(dir / "directory.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    std::ofstream(dir / "huge.ini") << std::string(ini::kIniFileLimit + 1, ';');
    for (const char* name : {"directory.ini", "fifo.ini", "huge.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.readIniValue(dir / name, "s", "k", "d"), "d");
        EXPECT_FALSE(files.writeIniValue(dir / name, "s", "k", "v"));
    }
    EXPECT_EQ(fs::file_size(dir / "huge.ini"), ini::kIniFileLimit + 1);
    EXPECT_EQ(entriesIn(dir), 3u);
}

// This reader takes a section line without its closing bracket, and a carriage return alone at
// the file's end as that line's end. A line written after it completes that line break rather
// than adding a second one, which left the carriage return in the section's name.
TEST_F(PosixFilesTest, AnEntryAfterAnUnclosedSectionEndingInACarriageReturnReadsBack) {
    const fs::path file = dir / "unclosed.ini";
    std::ofstream(file, std::ios::binary) << "[r\r";
    EXPECT_TRUE(files.writeIniValue(file, "r", "k", "v"));
    EXPECT_EQ(files.readIniValue(file, "r", "k", "?"), "v");
    EXPECT_EQ(contents(file), "[r\r\nk=v\r\n");
}

}  // namespace
}  // namespace spotwise
