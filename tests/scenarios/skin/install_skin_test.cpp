/*
 * Runs the skin installation against the fake platform's folders, then compares the theme file's
 * bytes on disk with the colours the fake was given. A theme that a test supplies must be written
 * before start(), which picks it up during start-up. The last test calls installSkin directly
 * without start(), so the absent default theme file shows that a named skin does not cause one to
 * be written.
 */
#include "skin/install_skin.h"

#include <fstream>

#include "scenarios/running_program.h"
#include "skin/theme_file.h"

namespace spotwise {
namespace {

class Skin : public RunningProgram {
  protected:
    std::filesystem::path themeFile() const {
        return fake.fakeFiles().specialFolder(11) / "kavrel" / "pixos.she";
    }
    // Binary mode keeps every byte, so the later comparisons hold on Windows too. The temporary
    // stream closes at the end of its statement, which leaves the file complete before start-up
    // reads it.
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read(const std::filesystem::path& file) const {
        const Bytes bytes = fake.fakeFiles().readFileBytes(file);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(Skin, FirstStartWritesAndAppliesTheDefaultTheme) {
    start();
    EXPECT_EQ(read(themeFile()), defaultThemeText());
    EXPECT_EQ(fake.theme().main.background, 0xF0F0F0u);
    EXPECT_EQ(fake.theme().picker.background, 0x000000u);
}

TEST_F(Skin, AChangedThemeIsLeftAloneAndApplied) {
    const std::string mine = "spotwise-theme 1\n[main]\nbackground = #123456\n";
    write(themeFile(), mine);
    start();
    EXPECT_EQ(read(themeFile()), mine);
    EXPECT_EQ(fake.theme().main.background, 0x123456u);
    // A section the file leaves out stays unset; it is not filled in from the default theme.
    EXPECT_FALSE(fake.theme().overlay.background);
}

TEST_F(Skin, ADamagedThemeKeepsTheDefaultLookAndStartUpGoesOn) {
    const std::string damaged = "\x89PNG not a theme";
    write(themeFile(), damaged);
    start();
    EXPECT_EQ(read(themeFile()), damaged);
    // Unset, not the 0xF0F0F0 of a first start: after a refused file no theme colours are applied.
    EXPECT_FALSE(fake.theme().main.background);
    EXPECT_EQ(fake.caption(WindowId::Main), "Spotwise");
    EXPECT_EQ(app.state.tooltips->toolCount(), 11);
    // Said where someone investigating the look will find it.
    ASSERT_EQ(fake.diagnostics().reports().size(), 1u);
    EXPECT_EQ(fake.diagnostics().reports()[0].area, "skin");
    EXPECT_NE(fake.diagnostics().reports()[0].message.find("pixos.she"), std::string::npos);
}

TEST_F(Skin, ANamedSkinIsAppliedInsteadAndNothingIsWritten) {
    // A UTF-8 name made a path as UTF-8: a plain narrow string would be read in the ANSI code
    // page on Windows.
    const std::filesystem::path named =
        env.programDir() / std::filesystem::path(u8"我的 theme.she");
    write(named, "spotwise-theme 1\n[overlay]\nbackground = #00FF00\n");
    const std::u8string u8 = named.u8string();
    installSkin(app, gbk(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size())));
    EXPECT_EQ(fake.theme().overlay.background, 0x00FF00u);
    EXPECT_FALSE(fake.fakeFiles().fileExists(themeFile()));
}

}  // namespace
}  // namespace spotwise
