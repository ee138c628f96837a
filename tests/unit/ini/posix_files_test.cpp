// What the Linux Files adds to the portable parts: attributes and the special folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/posix/posix_files.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

TEST(PosixFiles, AttributesKeepExactlyTheGivenSetAndReadOnlyBlocksWrites) {
    const fs::path dir = fs::temp_directory_path() / "spotwise-posix-files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "config.ini";
    std::ofstream(file) << "[s]\nk=1\n";
    PosixFiles files;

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
    fs::remove_all(dir);
}

TEST(PosixFiles, FoldersComeWithoutTrailingSeparator) {
    PosixFiles files;
    const fs::path program = files.programDirectory();
    EXPECT_TRUE(fs::exists(program / "ini_test"));
    EXPECT_EQ(files.specialFolder(10), program);
    EXPECT_EQ(files.settingsDirectory(), program);  // the build folder is writable
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(files.specialFolder(11), fs::path("/var/tmp"));
    ::unsetenv("TMPDIR");
    EXPECT_EQ(files.specialFolder(11), fs::path("/tmp"));
    if (saved) ::setenv("TMPDIR", previous.c_str(), 1);
    EXPECT_EQ(files.specialFolder(3), fs::path());
}

}  // namespace
}  // namespace spotwise
