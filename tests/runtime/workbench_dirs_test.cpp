#include "runtime/workbench_dirs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "temp_dir.hpp"

namespace nuvra::runtime {
namespace {

namespace fs = std::filesystem;

Environment environment(const std::map<std::string, std::string>& vars) {
    return [vars](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

struct DirsCase {
    std::map<std::string, std::string> env;
    std::string config, data, servers;
};

TEST(WorkbenchDirs, FollowTheXdgBaseDirectories) {
    const DirsCase cases[] = {
        {{{"HOME", "/h"}},
         "/h/.config/nuvra",
         "/h/.local/share/nuvra",
         "/h/.local/share/nuvra/servers"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}},
         "/c/nuvra",
         "/d/nuvra",
         "/d/nuvra/servers"},
        // Relative XDG paths are to be ignored.
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_DATA_HOME", ""}},
         "/h/.config/nuvra",
         "/h/.local/share/nuvra",
         "/h/.local/share/nuvra/servers"},
        {{}, ".", ".", "./servers"},
    };
    for (const auto& c : cases) {
        const WorkbenchDirs dirs = user_directories(environment(c.env));
        EXPECT_EQ(dirs.config, fs::path(c.config));
        EXPECT_EQ(dirs.data, fs::path(c.data));
        EXPECT_EQ(dirs.servers, fs::path(c.servers));
    }
}

TEST(WorkbenchDirs, AnExistingDotNuvraKeepsEverything) {
    test::TempDir home("dirs");
    fs::create_directory(home.path() / ".nuvra");
    const auto dirs =
        user_directories(environment({{"HOME", home.path().string()}, {"XDG_CONFIG_HOME", "/c"}}));
    EXPECT_EQ(dirs.config, home.path() / ".nuvra");
    EXPECT_EQ(dirs.data, home.path() / ".nuvra");
    EXPECT_EQ(dirs.servers, home.path() / ".nuvra" / "servers");
}

TEST(WorkbenchDirs, MadeForTheOwnerOnlyWhenMissing) {
    test::TempDir root("dirs");
    const WorkbenchDirs dirs{root.path() / "c" / "nuvra", root.path() / "d" / "nuvra",
                             root.path() / "d" / "nuvra" / "servers"};
    ASSERT_TRUE(make_directories(dirs));
    for (const auto& dir : {dirs.config, dirs.data, dirs.servers})
        EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all) << dir;

    // A directory that is there keeps its mode; a file in the way is an error.
    fs::permissions(dirs.config, fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(make_directories(dirs));
    EXPECT_EQ(fs::status(dirs.config).permissions(), fs::perms::owner_all | fs::perms::group_read);
    std::ofstream(root.path() / "file") << "x";
    const auto blocked = make_directories(single_directory(root.path() / "file"));
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("cannot be made"), std::string::npos);

    // Only the settings directory is needed to start; start-up names the rest.
    const WorkbenchDirs no_servers{root.path() / "c2", root.path() / "c2", root.path() / "file"};
    EXPECT_TRUE(make_directories(no_servers));
    EXPECT_TRUE(fs::is_directory(root.path() / "c2"));
}

// Under any umask, every directory made (the missing parents too) is 0700.
TEST(WorkbenchDirs, MadeDirectoriesAndTheirParentsAre0700UnderAnyUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}, mode_t{0277}}) {
        test::TempDir root("dirs");
        const mode_t old = ::umask(mask);
        const auto made =
            make_directories({root.path() / "a" / "b" / "nuvra", root.path() / "c" / "nuvra",
                              root.path() / "c" / "nuvra" / "servers"});
        ::umask(old);
        ASSERT_TRUE(made) << made.error();
        for (const auto& dir :
             {root.path() / "a", root.path() / "a" / "b", root.path() / "a" / "b" / "nuvra",
              root.path() / "c", root.path() / "c" / "nuvra",
              root.path() / "c" / "nuvra" / "servers"})
            EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all)
                << dir << " umask " << std::oct << mask;
    }
}

}  // namespace
}  // namespace nuvra::runtime
