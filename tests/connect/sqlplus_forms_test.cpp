// SQL*Plus's user/password@connect_identifier typed as the user ID: read when
// Connect is pressed, the parts put into their fields, and the parts are what
// the local server and the Oracle client get and what is remembered.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "connect_fixture.hpp"

namespace nuvra::connect::test {
namespace {

struct FormCase {
    const char* user_id;         // typed in User ID
    const char* password_field;  // typed in Password
    const char* server_field;    // typed in Connect String
    const char* user;            // the fields after Connect
    const char* password;
    const char* server;
};

class SqlplusFormsTest : public ConnectFixture {
  protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        ASSERT_TRUE(admin->add_account("slash", "se/cr@t", db::HashStrength::minimum));
        ASSERT_TRUE(admin->grant_role("slash", "DBA"));
        ASSERT_TRUE(admin->grant_privilege("tuner_dba", "SYSDBA"));
    }
    logon::w_logon& press_connect(const FormCase& c) {
        window.reset();
        g.g_connection_array = {};
        services.message_boxes.clear();
        auto& w = open_window();
        w.sle_usrid.set_text(c.user_id);
        w.sle_passwd.set_text(c.password_field);
        w.sle_server.set_text(c.server_field);
        w.cb_ok_clicked();
        return w;
    }
};

TEST_F(SqlplusFormsTest, TheLocalServerGetsThePartsAndTheFieldsShowThem) {
    const FormCase logons[] = {
        {"tuner/secret@orcl", "", "", "tuner", "secret", "orcl"},
        {"TUNER/secret@ORCL", "", "elsewhere", "TUNER", "secret", "ORCL"},
        // A password typed in its field wins over none in the user ID.
        {"tuner@orcl", "secret", "elsewhere", "tuner", "secret", "orcl"},
        {"tuner/secret", "", "orcl", "tuner", "secret", "orcl"},
        // One in the user ID goes into the field.
        {"tuner/secret@orcl", "typed", "", "tuner", "secret", "orcl"},
        {"tuner_dba/secret@orcl as sysdba", "", "", "tuner_dba as sysdba", "secret", "orcl"},
        {"slash/\"se/cr@t\"@orcl", "", "", "slash", "se/cr@t", "orcl"},
        // Nothing changes for a user ID without "/" or "@".
        {"tuner", "secret", "orcl", "tuner", "secret", "orcl"},
    };
    for (const auto& c : logons) {
        SCOPED_TRACE(c.user_id);
        auto& w = press_connect(c);
        EXPECT_EQ(w.sle_usrid.text(), c.user);
        EXPECT_EQ(w.sle_passwd.text(), c.password);
        EXPECT_EQ(w.sle_server.text(), c.server);
        ASSERT_TRUE(w.closed()) << (services.message_boxes.empty()
                                        ? std::string("no message")
                                        : services.message_boxes.back().text);
        const auto t = slot(1).t_sqlca;
        EXPECT_EQ(t->LogID, c.user);
        EXPECT_EQ(t->LogPass, c.password);
        EXPECT_EQ(t->ServerName, std::string("@") + c.server);
        EXPECT_EQ(slot(1).s_userid, c.user);
    }

    // Refused by the server as these logons are refused typed field by field.
    const struct {
        FormCase form;
        const char* returned;
    } refusals[] = {
        {{"/@orcl", "", "", "/", "", "orcl"}, "1017:ORA-01017"},
        {{"/ as sysdba", "", "orcl", "/ as sysdba", "", "orcl"}, "1031:ORA-01031"},
        {{"tuner/wrong@orcl", "secret", "", "tuner", "wrong", "orcl"}, "1017:ORA-01017"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.form.user_id);
        auto& w = press_connect(r.form);
        EXPECT_FALSE(w.closed());
        EXPECT_EQ(w.sle_usrid.text(), r.form.user);
        EXPECT_EQ(w.sle_passwd.text(), r.form.password);
        EXPECT_EQ(w.sle_server.text(), r.form.server);
        ASSERT_EQ(services.message_boxes.size(), 1u);
        EXPECT_EQ(services.message_boxes[0].title, "Nuvra Database Connect");
        EXPECT_NE(services.message_boxes[0].text.find(r.returned), std::string::npos)
            << services.message_boxes[0].text;
    }
}

TEST_F(SqlplusFormsTest, AUserIdThatCannotBeReadIsNamedAndChangesNothing) {
    auto& w = press_connect({"tuner/\"secret@orcl", "typed", "elsewhere", "", "", ""});
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Connect Error");
    EXPECT_EQ(services.message_boxes[0].text,
              "The user ID cannot be read: the quotation mark before the password is not closed.");
    EXPECT_EQ(w.sle_usrid.text(), "tuner/\"secret@orcl") << "nothing typed is lost";
    EXPECT_EQ(w.sle_passwd.text(), "typed");
    EXPECT_EQ(w.sle_server.text(), "elsewhere");
    EXPECT_EQ(w.focused(), &w.sle_usrid);
    EXPECT_EQ(g.g_connection_array.UpperBound(), 0) << "no slot taken";
    EXPECT_EQ(std::ranges::count(services.micro_help, "Connecting..."), 0);
    EXPECT_FALSE(w.closed());
}

// What is remembered is the parsed user and connect string; the password goes
// only to its own, encrypted entry, never as part of a user ID.
TEST_F(SqlplusFormsTest, RememberedAreThePartsNeverThePasswordInTheUserId) {
    g.remembered = {{"ORCL", "orcl", "", ""}};
    ASSERT_EQ(
        runtime::SetProfileStrings(g.ini_path(), {{"Remembered Instances", "count", "1"},
                                                  {"Remembered Instances", "name_1", "ORCL"},
                                                  {"Remembered Instances", "connect_1", "orcl"}}),
        1);
    auto& w = open_window();
    w.ddlb_instance.SelectItem(1);
    w.ddlb_instance_selectionchanged(1);
    w.cbx_1.set_checked(true);
    w.sle_server.set_text("");
    w.sle_usrid.set_text("tuner/secret@orcl");
    w.cb_ok_clicked();
    ASSERT_TRUE(w.closed());

    EXPECT_EQ(ini("instance", "user_1"), "tuner");
    EXPECT_EQ(ini("instance", "passwrd_1"), "S:terces");
    EXPECT_EQ(ini("Logon", "ServerString"), "orcl");
    EXPECT_EQ(g.g_user().get(1), "tuner");
    std::stringstream text;
    text << std::ifstream(g.ini_path()).rdbuf();
    EXPECT_EQ(text.str().find("tuner/"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("secret"), std::string::npos) << text.str();
}

// The same forms through the stand-in Oracle client: what it was asked for.
class SqlplusFormsClientTest : public ConnectFixture {
  protected:
    void SetUp() override {
        ::setenv("NUVRA_OCI_STUB", script.c_str(), 1);
        std::ofstream(script) << "database ORCL\n"
                                 "database WALLET_ALIAS\n"
                                 "database dbhost:1521/svc\n"
                                 "account SCOTT tiger open\n"
                                 "account SYS change_on_install open sysdba\n"
                                 "account QUOTED ti/g@r open\n"
                                 "account / - open sysdba\n";
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(
            dir / "servers", db::OracleClientSettings{NUVRA_OCI_STUB_DIR, {}});
    }
    void TearDown() override { ::unsetenv("NUVRA_OCI_STUB"); }

    std::vector<std::string> client_log() const {
        std::ifstream in(script.string() + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("OCIServerAttach ") || line.starts_with("OCISessionBegin "))
                lines.push_back(line);
        return lines;
    }

    std::filesystem::path script = dir / "server.txt";
};

TEST_F(SqlplusFormsClientTest, TheClientGetsTheParts) {
    const struct {
        const char* user_id;
        const char* server_field;
        const char* user;
        const char* server;
        std::vector<std::string> asked;
    } cases[] = {
        {"scott/tiger@orcl",
         "",
         "scott",
         "orcl",
         {"OCIServerAttach orcl", "OCISessionBegin user=scott cred=RDBMS mode=DEFAULT"}},
        {"sys/change_on_install@orcl as sysdba",
         "",
         "sys as sysdba",
         "orcl",
         {"OCIServerAttach orcl", "OCISessionBegin user=sys cred=RDBMS mode=SYSDBA"}},
        {"quoted/\"ti/g@r\"@dbhost:1521/svc",
         "",
         "quoted",
         "dbhost:1521/svc",
         {"OCIServerAttach dbhost:1521/svc",
          "OCISessionBegin user=quoted cred=RDBMS mode=DEFAULT"}},
        {"/@wallet_alias",
         "orcl",
         "/",
         "wallet_alias",
         {"OCIServerAttach wallet_alias", "OCISessionBegin user=/ cred=EXT mode=DEFAULT"}},
        {"/ as sysdba",
         "orcl",
         "/ as sysdba",
         "orcl",
         {"OCIServerAttach orcl", "OCISessionBegin user=/ cred=EXT mode=SYSDBA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user_id);
        std::filesystem::remove(script.string() + ".log");
        window.reset();
        g.g_connection_array = {};
        services.message_boxes.clear();
        auto& w = open_window();
        w.sle_server.set_text(c.server_field);
        w.sle_usrid.set_text(c.user_id);
        w.cb_ok_clicked();
        EXPECT_EQ(w.sle_usrid.text(), c.user);
        EXPECT_EQ(w.sle_server.text(), c.server);
        EXPECT_EQ(client_log(), c.asked);
        // The logon stood: whatever the stand-in's dictionary then refuses,
        // the client did not.
        for (const auto& box : services.message_boxes)
            EXPECT_NE(box.title, "Nuvra Database Connect") << box.text;
    }
}

}  // namespace
}  // namespace nuvra::connect::test
