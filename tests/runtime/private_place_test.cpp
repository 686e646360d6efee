// Places another user of the machine controls are never trusted with secrets.
#include "runtime/private_place.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "other_user.hpp"
#include "temp_dir.hpp"

namespace nuvra::runtime {
namespace {

namespace fs = std::filesystem;

class PrivatePlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        user = test::other_user();
        if (!user) GTEST_SKIP() << test::kNoOtherUser;
        // The other user may pass through, as through a home directory, and
        // make files in the sticky shared directory, as in /tmp.
        ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    }
    // A directory or file made by the other user in the shared directory.
    fs::path planted_dir(const std::string& name, mode_t mode) {
        const fs::path dir = shared / name;
        EXPECT_TRUE(test::as_other_user(*user, [&] {
            return ::mkdir(dir.c_str(), 0700) == 0 && ::chmod(dir.c_str(), mode) == 0;
        }));
        return dir;
    }
    fs::path own_dir(const fs::path& dir, mode_t mode) {
        fs::create_directories(dir);
        EXPECT_EQ(::chmod(dir.c_str(), mode), 0);
        return dir;
    }

    test::TempDir temp{"private"};
    fs::path root = temp.path();
    fs::path shared = root / "shared";
    std::optional<test::OtherUser> user;
};

TEST_F(PrivatePlaceTest, ADirectoryIsPrivateWhenOnlyItsOwnerCanChangeIt) {
    struct Case {
        const char* what;
        fs::path dir;
        const char* problem;  // a part of the message; "" for none
    };
    const fs::path open_parent = own_dir(root / "open", 0777);
    const fs::path others_parent = planted_dir("theirs", 0755);
    ASSERT_TRUE(test::as_other_user(*user, [&] {
        return ::mkdir((others_parent / "mine").c_str(), 0777) == 0;  // made for the victim
    }));
    ASSERT_EQ(::chown((others_parent / "mine").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((others_parent / "mine").c_str(), 0700), 0);
    const Case cases[] = {
        {"own, 0700", own_dir(root / "a", 0700), ""},
        {"own, readable by all", own_dir(root / "b", 0755), ""},
        {"own, in the sticky shared directory", own_dir(shared / "c", 0700), ""},
        {"own, writable by the group", own_dir(root / "d", 0770),
         "can be changed by other users (mode 0770)"},
        {"own, writable by all", own_dir(root / "e", 0777),
         "can be changed by other users (mode 0777)"},
        {"own, sticky and writable by all", own_dir(root / "f", 01777), "mode 1777"},
        {"another user's", planted_dir("g", 0700), "belongs to another user"},
        {"another user's, writable by all", planted_dir("h", 0777), "belongs to another user"},
        {"own, under a directory all can write", own_dir(open_parent / "i", 0700),
         "The directory " /* the parent */},
        {"own, under another user's directory", others_parent / "mine", "belongs to another user"},
    };
    for (const auto& c : cases) {
        const std::string problem = private_directory_problem(c.dir);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.what;
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find("passwords are not kept there"), std::string::npos) << c.what;
    }
    // The parent is named where the parent is at fault.
    EXPECT_NE(private_directory_problem(open_parent / "i").find(open_parent.string() + " can be"),
              std::string::npos);
    EXPECT_NE(
        private_directory_problem(others_parent / "mine").find(others_parent.string() + " belongs"),
        std::string::npos);
}

TEST_F(PrivatePlaceTest, AFileOrALinkOfAnotherUserIsNamed) {
    const fs::path mine = own_dir(root / "mine", 0700);
    std::ofstream(mine / "own.ini") << "";
    const fs::path theirs = planted_dir("theirs", 0755);
    ASSERT_TRUE(test::as_other_user(*user, [&] {
        const bool made = static_cast<bool>(std::ofstream(theirs / "their.ini") << "[Logon]\n");
        return made && ::chmod((theirs / "their.ini").c_str(), 0666) == 0;
    }));
    // Planted in the victim's directory by one who could once write there.
    std::ofstream(mine / "given.ini") << "";
    ASSERT_EQ(::chown((mine / "given.ini").c_str(), user->uid, user->gid), 0);
    fs::create_symlink(mine / "own.ini", mine / "their-link.ini");
    ASSERT_EQ(::lchown((mine / "their-link.ini").c_str(), user->uid, user->gid), 0);
    fs::create_symlink(mine / "own.ini", mine / "own-link.ini");
    fs::create_symlink(theirs / "their.ini", mine / "link-out.ini");

    EXPECT_EQ(private_file_problem(mine / "own.ini"), "");
    EXPECT_EQ(private_file_problem(mine / "missing.ini"), "");
    EXPECT_EQ(private_file_problem(mine / "own-link.ini"), "");
    const std::pair<fs::path, const char*> refused[] = {
        {mine / "given.ini", "given.ini belongs to another user"},
        {mine / "their-link.ini", "their-link.ini is a link that belongs to another user"},
        {mine / "link-out.ini", "their.ini belongs to another user"},
        {theirs / "missing.ini", "belongs to another user"},
    };
    for (const auto& [file, problem] : refused) {
        const std::string said = private_file_problem(file);
        EXPECT_NE(said.find(problem), std::string::npos) << file << ": " << said;
    }
}

}  // namespace
}  // namespace nuvra::runtime
