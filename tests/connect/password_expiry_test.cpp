// Expired and expiring passwords, and administrative logons, through the
// whole Connect event on a local server.
#include "connect_fixture.hpp"
#include "logon/w_change_password.hpp"

namespace nuvra::connect::test {
namespace {

class PasswordExpiryTest : public ConnectFixture {
  protected:
    // A person types into the Change Password window and presses OK.
    void respond(const std::string& new_password, const std::string& confirmation) {
        services.respond([=](runtime::Window& w) {
            auto& dialog = dynamic_cast<logon::w_change_password&>(w);
            dialog.sle_new_passwd.set_text(new_password);
            dialog.sle_confirm_passwd.set_text(confirmation);
            dialog.cb_ok_clicked();
        });
    }
    // Chooses remembered instance 1 ("ORCL", listed in the INI file as the
    // host lists it) and asks to remember the logon.
    void remember_instance() {
        g.remembered = {{"ORCL", "orcl", "", ""}};
        ASSERT_EQ(runtime::SetProfileStrings(g.ini_path(),
                                             {{"Remembered Instances", "count", "1"},
                                              {"Remembered Instances", "name_1", "ORCL"},
                                              {"Remembered Instances", "connect_1", "orcl"}}),
                  1);
        open_window();
        window->ddlb_instance.SelectItem(1);
        window->ddlb_instance_selectionchanged(1);
        window->cbx_1.set_checked(true);
    }
};

TEST_F(PasswordExpiryTest, AnExpiredPasswordIsChangedAndTheLogonGoesOnWithTheNewOne) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    remember_instance();
    respond("n3w-secret", "n3w-secret");

    auto& w = logon("tuner", "secret");

    EXPECT_EQ(services.response_windows, std::vector<std::string>{"Change Password"});
    EXPECT_TRUE(services.message_boxes.empty()) << services.message_boxes[0].text;
    ASSERT_TRUE(w.closed());
    EXPECT_EQ(w.result(), 1.0);
    EXPECT_EQ(w.sle_passwd.text(), "n3w-secret");
    EXPECT_EQ(g.g_passwrd().get(1), "n3w-secret") << "the new password is the one remembered";
    EXPECT_EQ(ini("instance", "passwrd_1"), "S:terces-w3n");
    const auto t = slot(1).t_sqlca;
    EXPECT_EQ(t->LogPass, "n3w-secret");
    EXPECT_EQ(t->NewLogPass, "") << "sent once, with the logon that changed it";

    // Next time the new password logs on at once, the old one no longer.
    window.reset();
    services.message_boxes.clear();
    g.g_connection_array = {};
    EXPECT_TRUE(logon("tuner", "n3w-secret").closed());
    EXPECT_EQ(services.response_windows.size(), 1u) << "not asked again";
    window.reset();
    EXPECT_FALSE(logon("tuner", "secret").closed());
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_NE(services.message_boxes[0].text.find("1017:"), std::string::npos);
}

TEST_F(PasswordExpiryTest, DifferingEntriesAreAskedForAgain) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    respond("one", "other");
    respond("", "");
    respond("n3w", "n3w");

    auto& w = logon("tuner", "secret");

    ASSERT_EQ(services.message_boxes.size(), 2u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Change Password");
    EXPECT_EQ(services.message_boxes[0].text,
              "The two passwords differ. Type the new password twice.");
    EXPECT_EQ(services.message_boxes[1].text, "Enter the new password.");
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.sle_passwd.text(), "n3w");
}

// After "differ" both entries start afresh with the focus in the first, so
// typing the password again does not add to what was there.
TEST_F(PasswordExpiryTest, DifferingEntriesAreBothClearedAndNewHasTheFocus) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    respond("lion1", "lion2");
    std::string new_text, confirm_text, focused;
    services.respond([&](runtime::Window& w) {
        auto& dialog = dynamic_cast<logon::w_change_password&>(w);
        new_text = dialog.sle_new_passwd.text();
        confirm_text = dialog.sle_confirm_passwd.text();
        focused = dialog.focused() ? dialog.focused()->name() : "none";
        dialog.cb_cancel_clicked();
    });

    logon("tuner", "secret");

    ASSERT_EQ(services.message_boxes.size(), 2u);
    EXPECT_EQ(services.message_boxes[0].text,
              "The two passwords differ. Type the new password twice.");
    EXPECT_EQ(new_text, "");
    EXPECT_EQ(confirm_text, "");
    EXPECT_EQ(focused, "sle_new_passwd");
}

// Cancel after a new password was typed (both entries alike) changes nothing:
// no logon, the old password still the one the server holds.
TEST_F(PasswordExpiryTest, CancelAfterTypingANewPasswordNeitherChangesItNorLogsOn) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    services.respond([](runtime::Window& w) {
        auto& dialog = dynamic_cast<logon::w_change_password&>(w);
        dialog.sle_new_passwd.set_text("n3w-secret");
        dialog.sle_confirm_passwd.set_text("n3w-secret");
        dialog.cb_cancel_clicked();
    });

    auto& w = logon("tuner", "secret");

    EXPECT_FALSE(w.closed());
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_EQ(slot(1).b_connected, std::optional<bool>(false));
    EXPECT_EQ(w.sle_passwd.text(), "secret");
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text,
              "The following message was returned:\n28001:ORA-28001: the password has expired");

    // The server still holds the old, expired password; the new one is unknown.
    services.message_boxes.clear();
    logon("tuner", "n3w-secret");
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_NE(services.message_boxes[0].text.find("1017:"), std::string::npos)
        << services.message_boxes[0].text;
    services.message_boxes.clear();
    logon("tuner", "secret");
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_NE(services.message_boxes[0].text.find("28001:"), std::string::npos)
        << services.message_boxes[0].text;
    EXPECT_FALSE(w.closed());
}

TEST_F(PasswordExpiryTest, CancellingTheChangeShowsTheExpiryAsAFailure) {
    ASSERT_TRUE(admin->expire_password("tuner"));
    services.pointer = runtime::Pointer::Cross;

    auto& w = logon("tuner", "secret");  // no response: Cancel is pressed

    EXPECT_EQ(services.response_windows.size(), 1u);
    EXPECT_FALSE(w.closed());
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Database Connect");
    EXPECT_EQ(services.message_boxes[0].text,
              "The following message was returned:\n28001:ORA-28001: the password has expired");
    EXPECT_EQ(w.sle_passwd.text(), "secret");
    EXPECT_EQ(services.pointer, runtime::Pointer::Cross);
    EXPECT_EQ(slot(1).b_connected, std::optional<bool>(false));
}

TEST_F(PasswordExpiryTest, AnExpiringPasswordWarnsUnderItsOwnTitleAndTheLogonGoesOn) {
    ASSERT_TRUE(admin->expire_password("tuner", 5));

    auto& w = logon("tuner", "secret");

    ASSERT_EQ(services.message_boxes.size(), 1u);
    const auto& box = services.message_boxes[0];
    EXPECT_EQ(box.title, "Nuvra Connect Warning");
    EXPECT_NE(box.title, "Nuvra Database Connect");
    EXPECT_EQ(box.text, "ORA-28002: the password will expire within 5 days");
    EXPECT_EQ(box.icon, runtime::Icon::Exclamation);
    EXPECT_TRUE(services.response_windows.empty());
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.result(), 1.0);
}

TEST_F(PasswordExpiryTest, SysdbaLogonCountsAsDbaAndTheUserIdStaysAsTyped) {
    ASSERT_TRUE(admin->grant_privilege("plain", "SYSDBA"));
    remember_instance();

    auto& w = logon("plain  as sysdba", "secret");

    EXPECT_TRUE(services.message_boxes.empty()) << services.message_boxes[0].text;
    ASSERT_TRUE(w.closed());
    EXPECT_EQ(slot(1).s_isdba, "YES");
    EXPECT_EQ(slot(1).s_userid, "plain  as sysdba");
    EXPECT_EQ(g.g_user().get(1), "plain  as sysdba");
    EXPECT_EQ(ini("instance", "user_1"), "plain  as sysdba");
}

TEST_F(PasswordExpiryTest, SysdbaWithoutThePrivilegeIsRefusedWithOraclesError) {
    for (const char* user : {"plain AS SYSDBA", "tuner_dba as sysdba", "/ as sysdba"}) {
        SCOPED_TRACE(user);
        window.reset();
        services.message_boxes.clear();
        auto& w = logon(user, "secret");
        EXPECT_FALSE(w.closed());
        ASSERT_EQ(services.message_boxes.size(), 1u);
        EXPECT_EQ(services.message_boxes[0].text,
                  "The following message was returned:\n1031:ORA-01031: insufficient privileges");
    }
}

}  // namespace
}  // namespace nuvra::connect::test
