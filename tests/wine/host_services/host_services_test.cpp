// The Windows host services where they differ from the portable ones: code page 936 whatever the
// locale, file attributes, special folders, and files that are hidden.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/host_services.h"

namespace spotwise {
namespace {

std::filesystem::path freshDirectory(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "spotwise-host-test" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(HostTextConversion, ConvertsCodePage936BothWaysAndMarksInvalidSequences) {
    auto text = makeHostTextConversion();
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"\xE5\xAE\xBD", "\xBF\xED"},                      // 宽
        {"\xE2\x86\x90", "\xA1\xFB"},                      // ←
        {"\xEF\xBC\x91\xEF\xBC\x92", "\xA3\xB1\xA3\xB2"},  // full-width 1 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(text->gbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
    EXPECT_EQ(text->utf8ToGbk("a\xFF"
                              "b"),
              "a?b");
    EXPECT_EQ(text->gbkToUtf8("a\xFF"), "a?");
    EXPECT_EQ(text->gbkToUtf8("\xBF"), "?");              // a lead byte at the end
    EXPECT_EQ(text->utf8ToGbk("\xF0\x9F\x98\x80"), "?");  // no GBK form
}

TEST(HostFiles, AttributesAreExactlyTheGivenSet) {
    auto files = makeHostFiles();
    const auto file = freshDirectory("attributes") / "config.ini";
    ASSERT_TRUE(files->writeBytesToFile(file, Bytes{'x'}));
    EXPECT_TRUE(files->setFileAttributes(file, 2 | 0x100));
    // Wine reports every file as archived; Windows keeps exactly the set given.
    EXPECT_EQ(files->fileAttributes(file) & ~0x20u, 2u);
    // A hidden file can still be rewritten and written as INI.
    EXPECT_TRUE(files->writeBytesToFile(file, Bytes{'a', 'b'}));
    EXPECT_EQ(files->readFileBytes(file), (Bytes{'a', 'b'}));
    EXPECT_TRUE(files->writeIniValue(file, "rirarevozur", "x1", "12"));
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "x1"), "12");
    EXPECT_TRUE(files->setFileAttributes(file, 0));
    EXPECT_EQ(files->fileAttributes(file) & 2u, 0u);
    EXPECT_EQ(files->fileAttributes(file.parent_path() / "missing"), 0u);
}

TEST(HostFiles, IniKeepsGbkValuesAndRefusesBlankNames) {
    auto files = makeHostFiles();
    const auto file = freshDirectory("ini") / "config.ini";
    EXPECT_TRUE(files->writeIniValue(file, "rirarevozur", "x1", "\xA3\xB1\xA3\xB2"));
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "x1"), "\xA3\xB1\xA3\xB2");
    EXPECT_EQ(files->readIniValue(file, " \t", "x1", "d"), "");
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "", "d"), "");
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "missing", "112"), "112");
    EXPECT_FALSE(files->writeIniValue(file, "", "x1", "1"));
}

TEST(HostFiles, ProgramAndSpecialFolders) {
    auto files = makeHostFiles();
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_EQ(files->programDirectory(), std::filesystem::path(exe).parent_path());
    EXPECT_TRUE(files->fileExists(files->specialFolder(10) / "kernel32.dll"));
    EXPECT_TRUE(std::filesystem::is_directory(files->specialFolder(11)));
    EXPECT_TRUE(files->specialFolder(12).empty());
    EXPECT_FALSE(files->settingsDirectory().empty());
}

TEST(HostFiles, CreateDirectoryIsOneLevelAndFailsWhenPresent) {
    auto files = makeHostFiles();
    const auto dir = freshDirectory("mkdir");
    EXPECT_TRUE(files->createDirectory(dir / "kavrel"));
    EXPECT_FALSE(files->createDirectory(dir / "kavrel"));
    EXPECT_FALSE(files->createDirectory(dir / "a" / "b"));
    EXPECT_FALSE(files->writeBytesToFile({}, Bytes{1}));
    EXPECT_TRUE(files->readFileBytes(dir / "missing").empty());
}

}  // namespace
}  // namespace spotwise
