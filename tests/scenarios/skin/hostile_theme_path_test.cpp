// Whatever sits at the theme file's place, start-up goes on at once with the default look and
// leaves the thing there as it found it.
#ifndef _WIN32
#include <sys/stat.h>

#include "scenarios/running_program.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

// One row of the suite. `plant` puts something at the theme file's path, and `elsewhere` is a path
// that no row creates, so a link to it dangles. `type` is what must still stand at the theme path
// after start-up, with links not followed.
struct PlantedThing {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
    fs::file_type type;
    friend void PrintTo(const PlantedThing& thing, std::ostream* out) { *out << thing.name; }
};

class HostileThemePath : public RunningProgram, public ::testing::WithParamInterface<PlantedThing> {
  protected:
    fs::path themeFile() const {
        return fake.fakeFiles().specialFolder(11) / "kavrel" / "pixos.she";
    }
};

TEST_P(HostileThemePath, NeitherStopsNorStallsStartUpAndStaysAsItWas) {
    const fs::path elsewhere = env.programDir() / "planted-target";
    fs::create_directories(themeFile().parent_path());
    // The thing has to be in place before start(), and the parent folders before that, because the
    // plant functions make only the last path component.
    GetParam().plant(themeFile(), elsewhere);
    start();
    EXPECT_FALSE(fake.theme().main.background);
    EXPECT_EQ(fake.caption(WindowId::Main), "Spotwise");
    // symlink_status looks at the link itself; following it would report /dev/zero as a character
    // device and the dangling link as not found.
    EXPECT_EQ(fs::symlink_status(themeFile()).type(), GetParam().type);
    // Writing through the dangling link would create its target, so the target must still be
    // absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
}

// A plain read would wait on the FIFO for a writer that never comes, and would never reach an end
// in /dev/zero.
INSTANTIATE_TEST_SUITE_P(
    Skin, HostileThemePath,
    ::testing::Values(
        PlantedThing{"Directory",
                     [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
                     fs::file_type::directory},
        PlantedThing{"Fifo",
                     [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); },
                     fs::file_type::fifo},
        PlantedThing{
            "LinkToEndlessDevice",
            [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
            fs::file_type::symlink},
        PlantedThing{"DanglingLink",
                     [](const fs::path& at, const fs::path& elsewhere) {
                         fs::create_symlink(elsewhere, at);
                     },
                     fs::file_type::symlink}),
    [](const ::testing::TestParamInfo<PlantedThing>& planted) { return planted.param.name; });

}  // namespace
}  // namespace spotwise
#endif
