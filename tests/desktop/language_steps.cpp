/*
 * Runs the program up to three times, each with its own mix of LC_MESSAGES and settings file, and
 * tells the language from pixels rather than text. The label strip grabbed in the first, Chinese
 * run is the reference for both later runs, so nothing else is tried if that start fails. The
 * environment map and the settings file are shared with the caller, and both are put back at the
 * end.
 */
#include "language_steps.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "find_chord_place.h"

namespace fs = std::filesystem;

namespace desktop_test {

namespace {

// The three labels left of the boxes, which say the most in either language.
Pixels labels(const LanguageStepsContext& c) {
    const Rect m = c.mainWindow();
    return c.x.grab(m.x + 8, m.y + 17, 114, 60);
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

void runLanguageSteps(const LanguageStepsContext& c) {
    c.env["LC_MESSAGES"] = kChineseMessages;
    if (!c.startProgram("Chinese desktop")) return;
    const Pixels chinese = labels(c);
    c.stopProgram("Chinese desktop");

    c.env["LC_MESSAGES"] = kOtherMessages;
    if (c.startProgram("English desktop")) {
        const Rect m = c.mainWindow();
        const Pixels english = labels(c);
        c.results.check("English desktop: the main window keeps its 341 x 175",
                        m.width == 341 && m.height == 175,
                        std::to_string(m.width) + "x" + std::to_string(m.height));
        // A strip with nothing painted on it would also differ from the Chinese one, hence the
        // test for a uniform grab.
        c.results.check("English desktop: the labels say something else than the Chinese ones",
                        !uniform(english) && !(english == chinese));
        checkFindChordPlace(
            {c.x, c.results, "English desktop", spotwise::Language::English, c.mainWindow});
        // Counted before the click, so that a guide opened earlier cannot pass for this one.
        const std::size_t opened = readLines(c.openedLog).size();
        c.x.click(m.x + 280 + 24, m.y + 6 + 8);
        c.results.check("English desktop: the link opens the English user guide",
                        waitUntil(3000, [&] {
                            const auto lines = readLines(c.openedLog);
                            return lines.size() > opened &&
                                   lines.back().find("user-guide-en.html") != std::string::npos;
                        }));
        c.stopProgram("English desktop");
    }

    // The stored choice wins over the desktop's.
    const std::string before = fileText(c.settings);
    // The key needs a line of its own: a file ending in "a=1" without a newline would otherwise
    // become "a=1lang=zh".
    std::string withLang = before;
    if (withLang.find("[rirarevozur]") == std::string::npos) withLang += "[rirarevozur]\n";
    if (!withLang.empty() && withLang.back() != '\n') withLang += "\n";
    writeFile(c.settings, withLang + "lang=zh\n");
    if (c.startProgram("lang=zh on an English desktop")) {
        c.results.check("lang=zh on an English desktop: the Chinese labels",
                        waitUntil(2000, [&] { return labels(c) == chinese; }));
        c.stopProgram("lang=zh on an English desktop");
    }
    // Also reached when the start failed, so lang=zh never outlives this step.
    writeFile(c.settings, before);
    c.env["LC_MESSAGES"] = kChineseMessages;
}

}  // namespace desktop_test
