#include "skin/install_skin.h"

#include <filesystem>

#include "app/app.h"
#include "skin/theme_file.h"

namespace spotwise {

namespace {

constexpr int kTemporaryFolder = 11;

std::filesystem::path pathFromGbk(App& app, const std::string& gbk) {
    const std::string utf8 = app.platform.text.gbkToUtf8(gbk);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void applyThemeFile(App& app, const std::filesystem::path& file) {
    const Bytes bytes = app.platform.files.readFileBytes(file);
    const auto theme =
        parseTheme(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (theme) app.win().applyTheme(*theme);
}

}  // namespace

void installSkin(App& app, const std::string& skinName) {
    if (!skinName.empty()) {
        applyThemeFile(app, pathFromGbk(app, skinName));
        return;
    }
    Files& files = app.platform.files;
    std::filesystem::path base = files.specialFolder(kTemporaryFolder);
    // Without a temporary folder the theme lives beside the program.
    if (base.empty()) base = files.programDirectory();
    const std::filesystem::path folder = base / "kavrel";
    files.createDirectory(folder);  // usually there from an earlier run
    const std::filesystem::path themeFile = folder / "pixos.she";
    if (!files.fileExists(themeFile)) {
        const std::string text = defaultThemeText();
        files.writeBytesToFile(themeFile, Bytes(text.begin(), text.end()));
    }
    applyThemeFile(app, themeFile);
}

}  // namespace spotwise
