// Another user of the machine plants directories, keys and links where the
// workbench keeps its files: no password goes where that user can read or
// replace it, and no file of the person's is written through a planted link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "host_fixture.hpp"
#include "other_user.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

namespace fs = std::filesystem;

class PlantedDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        user = nuvra::test::other_user();
        if (!user) GTEST_SKIP() << nuvra::test::kNoOtherUser;
        ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
        std::ofstream(victim) << "the person's own file\n";
    }
    bool as_other(const std::function<bool()>& act) {
        return nuvra::test::as_other_user(*user, act);
    }
    static bool plant(const fs::path& file, const std::string& text, mode_t mode) {
        std::ofstream(file, std::ios::binary) << text;
        return ::chmod(file.c_str(), mode) == 0;
    }

    nuvra::test::TempDir temp{"planted"};
    fs::path root = temp.path();
    fs::path shared = root / "shared";
    fs::path victim = root / "victim.txt";
    std::optional<nuvra::test::OtherUser> user;
};

// The attack as it was tried: the other user made the directory, open to
// all, with a key of their own, the INI file a link to a file of theirs, and
// the help file's old temporary name a link to the person's file.
TEST_F(PlantedDirectoryTest, ADirectoryAnotherUserMadeGetsNoPassword) {
    const fs::path wb = shared / "wb";
    ASSERT_TRUE(as_other([&] {
        std::error_code ec;
        return ::mkdir(wb.c_str(), 0777) == 0 && ::chmod(wb.c_str(), 0777) == 0 &&
               plant(wb / "nuvra.key", std::string(32, 'k'), 0666) &&
               plant(wb / "theirs.ini", "", 0666) &&
               (fs::create_symlink(wb / "theirs.ini", wb / "nuvra.ini", ec), !ec) &&
               (fs::create_symlink(victim, wb / "Nuvra3.hlp.new", ec), !ec);
    }));
    Workbench w(wb);
    ASSERT_FALSE(w.report.notices.empty());
    EXPECT_NE(w.report.notices[0].find(wb.string()), std::string::npos) << w.report.notices[0];
    EXPECT_NE(w.report.notices[0].find("passwords are not kept there"), std::string::npos);

    // The INI file is another user's link: nothing is written through it.
    w.g.remembered = {{"Demo", "demo", "", ""}};
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_NE(w.services.micro_help.back().find("Not saved: "), std::string::npos)
        << w.services.micro_help.back();
    EXPECT_EQ(file_text(wb / "theirs.ini"), "");
    EXPECT_EQ(file_text(victim), "the person's own file\n");
    struct stat st {};
    ASSERT_EQ(::stat((wb / "Nuvra3.hlp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

struct PlantCase {
    const char* what;
    std::function<void(const fs::path& dir, const nuvra::test::OtherUser& user)> plant;
    const char* named;  // in the reason the person is given
};

// The person's own directory, in which one file or link was given to the
// other user (who could once write there); the demo is listed and Save is
// ticked: no password is stored and the status line says why.
TEST_F(PlantedDirectoryTest, AKeyOrIniOfAnotherUserIsNeverGivenAPassword) {
    const PlantCase cases[] = {
        {"the INI file is the other user's",
         [](const fs::path& dir, const nuvra::test::OtherUser& u) {
             ASSERT_EQ(::chown((dir / "nuvra.ini").c_str(), u.uid, u.gid), 0);
         },
         "nuvra.ini belongs to another user"},
        {"the INI file is a link of the other user's to the person's INI file",
         [](const fs::path& dir, const nuvra::test::OtherUser& u) {
             fs::rename(dir / "nuvra.ini", dir / "real.ini");
             fs::create_symlink(dir / "real.ini", dir / "nuvra.ini");
             ASSERT_EQ(::lchown((dir / "nuvra.ini").c_str(), u.uid, u.gid), 0);
         },
         "nuvra.ini is a link that belongs to another user"},
        {"the key file is the other user's",
         [](const fs::path& dir, const nuvra::test::OtherUser& u) {
             std::ofstream(dir / "nuvra.key") << std::string(32, 'k');
             ASSERT_EQ(::chown((dir / "nuvra.key").c_str(), u.uid, u.gid), 0);
         },
         "nuvra.key belongs to another user"},
        {"the directory is open to the group",
         [](const fs::path& dir, const nuvra::test::OtherUser&) {
             ASSERT_EQ(::chmod(dir.c_str(), 0770), 0);
         },
         "can be changed by other users (mode 0770)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root / ("wb" + std::to_string(++n));
        fs::create_directory(dir);
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
        { Workbench made(dir); }
        c.plant(dir, *user);
        Workbench w(dir);
        ASSERT_EQ(w.g.g_instance_nbr(), 1);
        ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
        // Said on the status line, or by the box that says the password could
        // not be remembered.
        std::string told = w.services.micro_help.back();
        for (const auto& box : w.services.message_boxes) told += "\n" + box.text;
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        EXPECT_NE(w.services.micro_help.back().find("Not saved: "), std::string::npos)
            << w.services.micro_help.back();
        EXPECT_EQ(runtime::ProfileString(w.g.ini_path(), "instance", "passwrd_1", ""), "");
        EXPECT_EQ(file_text(dir / "nuvra.ini").find("v2:"), std::string::npos);
    }
}

}  // namespace
}  // namespace nuvra::host::test
