// Remembered instances and passwords across starts of the workbench.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using RememberedTest = HostFixture;

TEST_F(RememberedTest, ASavedLogonReadsBackInTheNextStart) {
    Workbench& first = start();
    ASSERT_EQ(first.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string stored =
        runtime::ProfileString(first.g.ini_path(), "instance", "passwrd_1", "");
    EXPECT_TRUE(stored.starts_with("v2:"));
    EXPECT_EQ(stored.find("tiger"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "nuvra.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "nuvra.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Workbench& next = start();
    EXPECT_EQ(next.g.g_user().get(1), "SCOTT");
    EXPECT_EQ(next.g.g_passwrd().get(1), "tiger");
    EXPECT_EQ(next.logon(1, "demo", next.g.g_user().get(1), next.g.g_passwrd().get(1)), 1);
}

TEST_F(RememberedTest, AValueThatDoesNotDecryptIsNoRememberedPassword) {
    Workbench& first = start();
    ASSERT_EQ(first.logon(1, "demo", "SCOTT", "tiger", true), 1);
    std::string stored = runtime::ProfileString(first.g.ini_path(), "instance", "passwrd_1", "");
    stored[stored.size() / 2] = stored[stored.size() / 2] == 'x' ? 'y' : 'x';
    const std::string ini = first.g.ini_path();
    const std::string foreign_values[] = {stored, "scrambled-by-another-program",
                                          "v1:", "v2:", "v2::"};
    for (const auto& value : foreign_values) {
        ASSERT_EQ(runtime::SetProfileString(ini, "instance", "passwrd_1", value), 1);
        Workbench& next = start();
        EXPECT_EQ(next.g.g_user().get(1), "SCOTT") << value;
        EXPECT_EQ(next.g.g_passwrd().get(1), "") << value;
    }
}

TEST_F(RememberedTest, ChangingTheScrambleCodeKeepsRememberedPasswords) {
    Workbench& first = start();
    ASSERT_EQ(first.logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_EQ(runtime::SetProfileString(first.g.ini_path(), "Settings", "scramble_code", "NEWC"),
              1);
    Workbench& next = start();
    EXPECT_EQ(next.g.scramble_code, "NEWC");
    EXPECT_EQ(next.g.g_passwrd().get(1), "tiger");
}

TEST_F(RememberedTest, WithoutTheKeyFileThePasswordIsGone) {
    Workbench& first = start();
    ASSERT_EQ(first.logon(1, "demo", "SCOTT", "tiger", true), 1);
    std::filesystem::remove(dir / "nuvra.key");
    Workbench& next = start();
    EXPECT_EQ(next.g.g_user().get(1), "SCOTT");
    EXPECT_EQ(next.g.g_passwrd().get(1), "");
}

// A key file that cannot be made or read (here a dangling link) leaves the
// password unremembered, and the person is told so by Save and by the set-up.
TEST_F(RememberedTest, APasswordThatCannotBeRememberedIsSaidSo) {
    Workbench& w = start();
    std::filesystem::create_symlink(dir / "elsewhere" / "nuvra.key", dir / "nuvra.key");
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("could not be remembered"), std::string::npos)
        << w.services.message_boxes[0].text;
    EXPECT_EQ(runtime::ProfileString(w.g.ini_path(), "instance", "passwrd_1", "?"), "");

    EXPECT_TRUE(w.host.add_instance({"Prod", "prod", "ops", "s3cret"}));
    ASSERT_EQ(w.services.message_boxes.size(), 2u);
    EXPECT_NE(w.services.message_boxes[1].text.find("could not be remembered"), std::string::npos)
        << w.services.message_boxes[1].text;
}

TEST_F(RememberedTest, TheInstanceSetupAddsChangesAndRemoves) {
    Workbench& w = start();
    w.ui.edit_result = std::vector<RememberedInstance>{{"Demo", "demo", "SCOTT", "tiger"},
                                                       {"Test", "test", "", ""},
                                                       {"Prod", "@prod", "ops", "s3cret"}};
    w.host.open_instance_setup();
    ASSERT_EQ(w.ui.edited_from.size(), 1u);
    EXPECT_EQ(w.ui.saved, true);
    EXPECT_EQ(w.g.g_instance_nbr(), 3);
    EXPECT_TRUE(w.g.gb_instance_list_changed);

    ASSERT_TRUE(w.host.remove_instance(2));
    ASSERT_TRUE(w.host.update_instance(1, {"Demo DB", "demo", "SCOTT", "tiger"}));
    Workbench& next = start();
    ASSERT_EQ(next.g.g_instance_nbr(), 2);
    EXPECT_EQ(next.g.g_instance().get(1), "Demo DB");
    EXPECT_EQ(next.g.g_instance().get(2), "Prod");
    EXPECT_EQ(next.g.g_connect().get(2), "@prod");
    EXPECT_EQ(next.g.g_user().get(2), "ops");
    EXPECT_EQ(next.g.g_passwrd().get(2), "s3cret");
    EXPECT_EQ(runtime::ProfileString(next.g.ini_path(), "Remembered Instances", "name_3", "none"),
              "");
    EXPECT_EQ(runtime::ProfileString(next.g.ini_path(), "instance", "passwrd_3", "none"), "");
}

TEST_F(RememberedTest, TheSetupRefusesAnInstanceWithoutANameAndKeepsTheList) {
    Workbench& w = start();
    EXPECT_FALSE(w.host.add_instance({"", "x", "", ""}));
    EXPECT_FALSE(w.host.add_instance({"Two\nlines", "x", "", ""}));
    EXPECT_EQ(w.services.message_boxes.size(), 2u);
    EXPECT_EQ(w.g.g_instance_nbr(), 1);
    EXPECT_EQ(start().g.g_instance_nbr(), 1);
}

// The Connect window preselects g_instance_index: after the set-up it still
// names the instance chosen before, or none when that one is gone.
TEST_F(RememberedTest, TheChosenInstanceStaysChosenAcrossTheSetup) {
    Workbench& w = start();
    w.ui.edit_result = std::vector<RememberedInstance>{
        {"Demo", "demo", "", ""}, {"Test", "test", "", ""}, {"Prod", "@prod", "", ""}};
    w.host.open_instance_setup();
    w.g.g_instance_index = 3;
    ASSERT_TRUE(w.host.remove_instance(1));
    EXPECT_EQ(w.g.g_instance_index, 2);
    w.ui.edit_result =
        std::vector<RememberedInstance>{{"Prod", "@prod", "", ""}, {"Test", "test", "", ""}};
    w.host.open_instance_setup();
    EXPECT_EQ(w.g.g_instance_index, 1);
    ASSERT_TRUE(w.host.remove_instance(1));
    EXPECT_EQ(w.g.g_instance_index, 0);
}

TEST(InstanceProblem, NamesWhatKeepsAnInstanceFromBeingRemembered) {
    const struct {
        RememberedInstance instance;
        const char* problem;
    } cases[] = {
        {{"Prod", "dbhost.example.com:1521/PROD.example.com", "ops", "pw"}, ""},
        {{"Prod", "", "", ""}, ""},
        {{"", "prod", "", ""}, "Every instance needs a name."},
        {{"   ", "prod", "", ""}, "Every instance needs a name."},
        {{"Two\nlines", "prod", "", ""}, "No entry may span lines."},
        {{"Prod", "prod\r", "", ""}, "No entry may span lines."},
        {{"Prod", "prod", "a\nb", ""}, "No entry may span lines."},
        {{"Prod", "prod", "", "p\nw"}, "No entry may span lines."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instance_problem(c.instance), c.problem) << c.instance.name << c.instance.connect;
}

TEST_F(RememberedTest, ARefusedSetupSaysSoToTheSetup) {
    Workbench& w = start();
    w.ui.edit_result = std::vector<RememberedInstance>{{"Demo", "demo", "", ""}, {"", "x", "", ""}};
    w.host.open_instance_setup();
    EXPECT_EQ(w.ui.saved, false);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_EQ(w.services.message_boxes[0].text, "Every instance needs a name.");
    EXPECT_EQ(start().g.g_instance_nbr(), 1);
}

TEST_F(RememberedTest, CancelledSetupChangesNothing) {
    Workbench& w = start();
    w.host.open_instance_setup();
    EXPECT_EQ(w.g.g_instance_nbr(), 1);
    EXPECT_FALSE(w.g.gb_instance_list_changed);
}

}  // namespace
}  // namespace nuvra::host::test
