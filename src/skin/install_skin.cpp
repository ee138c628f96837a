#include "skin/install_skin.h"

#include <filesystem>
#include <string>

#include "app/app.h"
#include "skin/theme_file.h"

namespace spotwise {

namespace {

std::filesystem::path pathFromGbk(App& app, const std::string& gbk) {
    const std::string utf8 = app.platform.text.gbkToUtf8(gbk);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void applyThemeFile(App& app, const std::filesystem::path& file) {
    // Bounded: a theme file that is no regular file or is too large is damaged, never waited
    // on or read without end.
    const Bytes bytes = app.platform.files.readFileBytes(file, kMaxThemeSize);
    const auto theme =
        parseTheme(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (theme) {
        app.win().applyTheme(*theme);
        return;
    }
    const std::u8string name = file.u8string();
    app.platform.diagnostics.report(
        "skin", "theme file " + std::string(name.begin(), name.end()) +
                    " is unreadable or damaged; the windows keep the default look");
}

}  // namespace

void installSkin(App& app, const std::string& skinName) {
    if (!skinName.empty()) {
        applyThemeFile(app, pathFromGbk(app, skinName));
        return;
    }
    Files& files = app.platform.files;
    std::filesystem::path base = files.specialFolder(TemporaryFolder);
    // Without a temporary folder the theme lives beside the program.
    if (base.empty()) base = files.programDirectory();
    const std::filesystem::path folder = base / "kavrel";
    files.createDirectory(folder);  // usually there from an earlier run
    const std::filesystem::path themeFile = folder / "pixos.she";
    // Made only where nothing of that name exists, so an existing file (the user's edits) stays
    // and a link planted there never decides where the bytes land.
    const std::string text = defaultThemeText();
    files.createNewFile(themeFile, Bytes(text.begin(), text.end()));
    applyThemeFile(app, themeFile);
}

}  // namespace spotwise
