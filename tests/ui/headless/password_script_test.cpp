// Expired and expiring passwords and administrative logons as scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "db/local/local_server_admin.hpp"
#include "headless_fixture.hpp"

namespace nuvra::ui::headless::test {
namespace {

using Lines = std::vector<std::string>;

class PasswordScript : public HeadlessFixture {
  protected:
    void SetUp() override {
        make_server({"tuner"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(admin->grant_role("tuner", "NUVRA_USER"));
        ASSERT_TRUE(admin->register_user("TUNER", std::nullopt, 3));
        ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
    }
    static std::string logon(const std::string& user, const std::string& password,
                             const std::string& server = "orcl") {
        return "open\ntype sle_server \"" + server + "\"\ntype sle_usrid \"" + user +
               "\"\ntype sle_passwd " + password + "\nclick cb_ok\n";
    }
    static bool has(const Lines& lines, const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    }
};

TEST_F(PasswordScript, AnExpiredPasswordIsAnsweredFromTheScript) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    const Lines printed = run("respond n3w n3w\n" + logon("tuner", "secret") + "slots\n" +
                              "disconnect 1\n" + logon("tuner", "n3w"));
    EXPECT_EQ(status, 0) << err.str();
    const auto change = std::ranges::find(printed, "opened Change Password");
    ASSERT_NE(change, printed.end());
    EXPECT_EQ(*(change + 1), "closed Change Password 1");
    EXPECT_EQ(std::ranges::count(printed, "closed 1"), 2) << "both logons stand";
    EXPECT_EQ(std::ranges::count(printed, "opened Change Password"), 1);
    for (const auto& line : printed) EXPECT_EQ(line.find("n3w"), std::string::npos) << line;
}

TEST_F(PasswordScript, WithoutAnAnswerTheChangeIsCancelled) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    const Lines printed = run(logon("tuner", "secret"));
    EXPECT_TRUE(has(printed, "closed Change Password -1"));
    EXPECT_TRUE(has(printed,
                    "message-box Nuvra Database Connect | The following message was "
                    "returned:\\n28001:ORA-28001: the password has expired"));
    EXPECT_FALSE(has(printed, "closed 1"));
}

TEST_F(PasswordScript, GraceWarningAndConnectStringsAsPeopleTypeThem) {
    ASSERT_TRUE(admin->expire_password("tuner", 3));
    ASSERT_TRUE(admin->grant_privilege("tuner", "SYSDBA"));
    const Lines printed = run(logon("tuner", "secret", " ORCL ") +
                              logon("Tuner as SysDba", "secret", "Orcl") + "slots\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(std::ranges::count(printed,
                                 "message-box Nuvra Connect Warning | ORA-28002: the "
                                 "password will expire within 3 days"),
              2);
    EXPECT_EQ(std::ranges::count(printed, "closed 1"), 2);
    EXPECT_TRUE(has(printed,
                    "slot 2 connected user=Tuner as SysDba database=LOCAL release=7.3 "
                    "transaction=yes"));
}

}  // namespace
}  // namespace nuvra::ui::headless::test
