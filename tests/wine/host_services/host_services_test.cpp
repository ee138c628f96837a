// The Windows host services where they differ from the portable ones: code page 936 whatever the
// locale, file attributes, special folders, and files that are hidden.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "platform/host_services.h"
#include "platform/picture_bytes.h"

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

// The settings file is changed through a copy that replaces it: what the file held before stays,
// and so does its hidden attribute; nothing is left beside it. A folder in its place, or a new
// file made only where nothing exists, is refused; reads take only files on disk, within a bound.
TEST(HostFiles, SettingsWritesGoThroughACopyAndSpecialPathsAreRefused) {
    auto files = makeHostFiles();
    const auto dir = freshDirectory("replace");
    const auto file = dir / "config.ini";
    ASSERT_TRUE(files->writeBytesToFile(file, Bytes{'[', 'm', 'i', 'n', 'e', ']', '\r', '\n'}));
    ASSERT_TRUE(files->setFileAttributes(file, 2));
    EXPECT_TRUE(files->writeIniValue(file, "rirarevozur", "kuan", "300"));
    EXPECT_TRUE(files->writeIniValue(file, "rirarevozur", "gao", "200"));
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "kuan"), "300");
    EXPECT_EQ(files->readIniValue(file, "rirarevozur", "gao"), "200");
    const Bytes bytes = files->readFileBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "[mine]");
    EXPECT_EQ(files->fileAttributes(file) & 2u, 2u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator{}),
              1);

    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_FALSE(files->writeIniValue(dir / "folder.ini", "rirarevozur", "kuan", "300"));
    EXPECT_TRUE(files->readFileBytes(dir / "folder.ini").empty());
    EXPECT_TRUE(files->readFileBytes(file, 4).empty());
    EXPECT_FALSE(files->createNewFile(file, Bytes{'x'}));
    EXPECT_TRUE(files->createNewFile(dir / "new.she", Bytes{'x'}));
    EXPECT_EQ(files->readFileBytes(dir / "new.she"), Bytes{'x'});
}

// Wine's GDI+ writes GIF files that no reader accepts; Windows' own GDI+ is held to GIF as well.
bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Two flat colour blocks of one JPEG block each, which survive JPEG within a small tolerance.
constexpr int kBlockWidth = 32;
constexpr int kBlockHeight = 16;
Bytes blockPicture() {
    Bytes p = makePictureBytes(kBlockWidth, kBlockHeight);
    for (int y = 0; y < kBlockHeight; ++y)
        for (int x = 0; x < kBlockWidth; ++x) {
            std::uint8_t* px = pictureRow(p, y) + 3 * x;
            px[0] = x < 16 ? 200 : 20;
            px[1] = 90;
            px[2] = x < 16 ? 30 : 220;
        }
    return p;
}

TEST(HostCodecs, EveryEncoderRoundTripsThroughTheBmpEncoder) {
    auto codecs = makeHostCodecs();
    const Bytes source = blockPicture();
    struct Case {
        int encoder;
        const char* signature;
        int tolerance;
    };
    const Case cases[] = {{2, "\xFF\xD8", 12}, {3, "GIF", 0}, {4, "II", 0}, {5, "\x89PNG", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoder);
        if (c.encoder == 3 && underWine()) continue;
        const Bytes encoded = codecs->transcodePicture(source, c.encoder);
        ASSERT_GE(encoded.size(), 4u);
        EXPECT_EQ(std::string(encoded.begin(), encoded.begin() + std::strlen(c.signature)),
                  c.signature);
        const Bytes back = codecs->transcodePicture(encoded, 1);
        ASSERT_EQ(back.size(), source.size());
        EXPECT_EQ(back[28], 24);
        for (int y = 0; y < kBlockHeight; ++y)
            for (int i = 0; i < 3 * kBlockWidth; ++i)
                EXPECT_NEAR(pictureRow(back, y)[i], pictureRow(source, y)[i], c.tolerance)
                    << "row " << y << " byte " << i;
    }
    EXPECT_TRUE(codecs->transcodePicture(Bytes{1, 2, 3, 4}, 1).empty());
}

TEST(HostCodecs, OlePictureLoaderReadsAnIconAsABmpFile) {
    // A 2 x 2 32-bit icon: directory, one entry, its DIB (height doubled for the mask) and mask.
    Bytes ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
    const std::uint32_t imageSize = 40 + 2 * 2 * 4 + 2 * 4;
    for (int i = 0; i < 4; ++i) ico.push_back(static_cast<std::uint8_t>(imageSize >> (8 * i)));
    ico.insert(ico.end(), {22, 0, 0, 0});
    const std::uint8_t header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
    ico.insert(ico.end(), header, header + 40);
    for (int i = 0; i < 4; ++i) ico.insert(ico.end(), {10, 20, 30, 255});
    ico.insert(ico.end(), 8, 0);

    auto codecs = makeHostCodecs();
    const std::optional<Bytes> bmp = codecs->decodeOlePicture(ico);
    ASSERT_TRUE(bmp.has_value());
    ASSERT_GE(bmp->size(), 54u);
    EXPECT_EQ((*bmp)[0], 'B');
    EXPECT_EQ((*bmp)[18], 2);
    EXPECT_EQ((*bmp)[22], 2);
    EXPECT_FALSE(codecs->decodeOlePicture(Bytes{1, 2, 3}).has_value());
}

}  // namespace
}  // namespace spotwise
