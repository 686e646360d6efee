// Connect, second stretch: the new session described, the logon remembered,
// and the refusal of a user who cannot read the version view.
#include "connect_as.hpp"
#include "connect_fixture.hpp"

namespace nuvra::connect::test {
namespace {

class SessionEnvironmentTest : public ConnectFixture {
  protected:
    // Runs the attempt and the session environment; what the session told
    // the later steps is in facts.
    bool describe(const std::string& user = "tuner") {
        auto& w = window ? *window : open_window();
        w.sle_server.set_text("orcl");
        w.sle_usrid.set_text(user);
        w.sle_passwd.set_text("secret");
        ConnectSequence sequence(w);
        const auto c = sequence.attempt();
        if (!c) return false;
        const auto described = sequence.describe_session(*c);
        if (described) facts = *described;
        return described.has_value();
    }
    void remake_server(const db::ServerOptions& options) {
        admin.reset();
        std::filesystem::remove_all(dir / "servers");
        make_server(options);
    }
    // The remembered list, as the host keeps it in the INI file, from the
    // globals; no instance used last, as in a file the dialog makes.
    void list_in_ini() {
        std::vector<runtime::ProfileEntry> entries{
            {"Logon", "Database", ""},
            {"Remembered Instances", "count", std::to_string(g.g_instance_nbr())}};
        for (int n = 1; n <= g.g_instance_nbr(); ++n) {
            entries.push_back(
                {"Remembered Instances", "name_" + std::to_string(n), g.g_instance().get(n)});
            entries.push_back(
                {"Remembered Instances", "connect_" + std::to_string(n), g.g_connect().get(n)});
        }
        ASSERT_EQ(runtime::SetProfileStrings(g.ini_path(), entries), 1);
    }
    SessionFacts facts;
};

TEST_F(SessionEnvironmentTest, DescribesTheSessionAndMakesItCurrent) {
    // The host's current connection is in slot 1; the new one goes to slot 2.
    auto before = nuvra::test::connect_as(*g.db_interfaces, "orcl", "tuner", "secret");
    ASSERT_EQ(nuvra::test::hold_slot(g.g_connection_array, before), 1);
    open_window().ddlb_instance.AddItem("Production");
    window->ddlb_instance.SelectItem(1);
    ASSERT_TRUE(describe("tuner_dba"));

    const auto s = slot(2);
    EXPECT_EQ(s.s_database_name, std::optional<std::string>("LOCAL"));
    EXPECT_FALSE(s.s_session_audit_id.empty());
    EXPECT_EQ(s.b_connected, std::optional<bool>(true));
    EXPECT_EQ(s.s_userid, "tuner_dba");
    EXPECT_EQ(s.s_isdba, "YES");
    EXPECT_TRUE(facts.dba);
    EXPECT_EQ(s.s_version_name, "ORACLE7");
    EXPECT_DOUBLE_EQ(s.dbl_version_number, 7.3);
    EXPECT_EQ(s.l_block_size, std::optional<long>(8));
    EXPECT_EQ(s.l_multiblock_read_count, std::optional<long>(8));
    EXPECT_EQ(facts.versions.version, "nuvra_version_3.1");
    EXPECT_EQ(facts.versions.base_version, "nuvra_base_version_3.0");

    EXPECT_TRUE(g.gb_successful_connect);
    EXPECT_EQ(window->ii_existing_trans_index, 1);
    EXPECT_EQ(g.gi_default_trans_index(), 2);
    EXPECT_EQ(g.gi_active_trans_index(), 2);
    EXPECT_EQ(g.gi_connections(), 1) << "counted only when the sequence has finished";
    EXPECT_EQ(services.micro_help,
              (std::vector<std::string>{"Connecting...", "Preparing environment...",
                                        "Production @orcl is now current."}));
    EXPECT_EQ(host.menu_status, "connected");
}

TEST_F(SessionEnvironmentTest, UserWithoutTheDbaRoleHasNoDbaMark) {
    ASSERT_TRUE(describe("tuner"));
    EXPECT_EQ(slot(1).s_isdba, "");
    EXPECT_FALSE(facts.dba);
}

TEST_F(SessionEnvironmentTest, DatabaseNameFallsBackToTheDatabaseViewThenToDefault) {
    struct Case {
        const char* name;
        std::optional<std::string> parameter_name;  // db_name in v_$parameter
        bool parameter_view_readable;
        bool database_view_readable;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"name from the parameter", "PARAM", true, true, "PARAM"},
        {"empty parameter, name from v$database", "   ", true, true, "local"},
        {"null parameter, name from v$database", std::nullopt, true, true, "local"},
        {"parameter view unreadable, v$database answers", "PARAM", false, true, "local"},
        {"both fail", "", true, false, "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remake_server({});
        window.reset();
        g.g_connection_array = {};
        ASSERT_TRUE(admin->set_parameter("db_name", c.parameter_name));
        if (!c.parameter_view_readable) {
            ASSERT_TRUE(admin->revoke_view("tuner", "sys.v_$parameter"));
        }
        if (!c.database_view_readable) {
            ASSERT_TRUE(admin->revoke_view("tuner", "v$database"));
        }
        ASSERT_TRUE(describe());
        EXPECT_EQ(slot(1).s_database_name, c.expected);
        if (c.expected != "default") {
            EXPECT_FALSE(slot(1).s_session_audit_id.empty());
        }
    }
}

TEST_F(SessionEnvironmentTest, RemembersTheLogonInTheIniFile) {
    struct Case {
        bool checked;
        const char* user_3;
        const char* password_3;
        const char* g_user_3;
        const char* g_passwrd_3;
    };
    const Case cases[] = {{true, "tuner", "S:terces", "tuner", "secret"}, {false, "", "", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked);
        window.reset();
        g.g_connection_array = {};
        g.remembered = {{"a", "a", "a", "a"},
                        {"b", "b", "b", "b"},
                        {"Test", "orcl", "old user", "old password"}};
        list_in_ini();
        open_window();
        g.g_instance_index = 3;
        window->ddlb_instance.SelectItem(3);
        window->cbx_1.set_checked(c.checked);
        ASSERT_TRUE(describe());
        EXPECT_EQ(ini("Logon", "Database"), "Test");
        EXPECT_EQ(ini("Logon", "ServerString"), "orcl");
        EXPECT_EQ(ini("instance", "user_3"), c.user_3);
        EXPECT_EQ(ini("instance", "passwrd_3"), c.password_3);
        EXPECT_EQ(g.g_user().get(3), c.g_user_3);
        EXPECT_EQ(g.g_passwrd().get(3), c.g_passwrd_3) << "the host's array keeps the plain text";
    }
    EXPECT_TRUE(host.called("fn_scramble VKMP"));
}

// The remembered user goes to the instance only when the logon went where
// the instance points; otherwise the status line says why nothing was saved.
TEST_F(SessionEnvironmentTest, ATypedConnectStringIsNotFiledUnderTheShownInstance) {
    g.remembered = {{"Test", "elsewhere", "old user", "old password"}};
    list_in_ini();
    open_window().cbx_1.set_checked(true);
    ASSERT_EQ(window->ddlb_instance.selected_index(), 1);
    ASSERT_TRUE(describe());
    EXPECT_EQ(services.micro_help.back(),
              "Test @orcl is now current. Not saved: the connect string differs from Test's.");
    EXPECT_EQ(ini("instance", "user_1"), "<missing>");
    EXPECT_EQ(ini("instance", "passwrd_1"), "<missing>");
    EXPECT_EQ(g.g_user().get(1), "old user");
    EXPECT_EQ(g.g_passwrd().get(1), "old password");
    EXPECT_FALSE(host.called("fn_scramble VKMP"));
}

// The same password again keeps its stored form: fn_scramble is not asked
// for a new one, and the file is not written.
TEST_F(SessionEnvironmentTest, TheSamePasswordKeepsItsStoredForm) {
    g.remembered = {{"Test", "orcl", "", ""}};
    list_in_ini();
    open_window().cbx_1.set_checked(true);
    ASSERT_TRUE(describe());
    EXPECT_EQ(ini("instance", "passwrd_1"), "S:terces");
    EXPECT_EQ(g.g_passwrd().stored(1), "S:terces");
    host.calls.clear();
    host.scramble = [](const std::string&, const std::string&) { return std::string("new"); };
    window.reset();
    g.g_connection_array = {};
    open_window().cbx_1.set_checked(true);
    ASSERT_TRUE(describe());
    EXPECT_FALSE(host.called("fn_scramble VKMP"));
    EXPECT_EQ(ini("instance", "passwrd_1"), "S:terces");
    EXPECT_EQ(g.g_passwrd().stored(1), "S:terces");
}

TEST_F(SessionEnvironmentTest, NoChosenInstanceRemembersNoUser) {
    open_window();
    g.g_instance_index = 0;
    window->cbx_1.set_checked(true);
    ASSERT_TRUE(describe());
    EXPECT_EQ(ini("instance", "user_0"), "<missing>");
    EXPECT_EQ(g.g_instance_nbr(), 0) << "nothing is added to the remembered list";
    EXPECT_EQ(ini("Logon", "ServerString"), "orcl");
}

TEST_F(SessionEnvironmentTest, OracleReleaseFromTheBanner) {
    const std::pair<std::vector<std::string>, double> cases[] = {
        {{"Oracle7 Server Release 7.1.6.2.0 - Production"}, 7.1},
        {{"Oracle8 Enterprise Edition Release 8.0.5.0.0 - Production"}, 8.0},
        {{"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"}, 7.3},
        {{}, 7.3},
    };
    for (const auto& [banner, release] : cases) {
        SCOPED_TRACE(banner.empty() ? "no banner" : banner[0]);
        remake_server({.banner = banner});
        window.reset();
        g.g_connection_array = {};
        ASSERT_TRUE(describe());
        EXPECT_DOUBLE_EQ(slot(1).dbl_version_number, release);
        EXPECT_EQ(slot(1).s_version_name, banner.empty() ? "" : "ORACLE" + banner[0].substr(6, 1));
    }
}

TEST_F(SessionEnvironmentTest, UnreadableVersionViewRefusesTheLogon) {
    ASSERT_TRUE(admin->revoke_view("tuner", "sys.v_$version"));
    services.pointer = runtime::Pointer::Cross;
    g.remembered = {{"ORCL", "orcl", "", ""}};
    list_in_ini();
    open_window().cbx_1.set_checked(true);
    ASSERT_EQ(g.g_instance_index, 1);
    EXPECT_FALSE(describe());

    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Logon Error");
    EXPECT_EQ(services.message_boxes[0].text,
              "Insufficient Privilege !\nEither the user is not defined as a Nuvra user,\nor lacks "
              "the required privileges.");
    const auto s = slot(1);
    EXPECT_EQ(s.b_connected, std::optional<bool>(false));
    EXPECT_EQ(s.t_sqlca, nullptr) << "the transaction is taken down";
    EXPECT_EQ(s.s_version_name, "ORACLE6");
    EXPECT_EQ(s.l_block_size, std::optional<long>(0)) << "no block-size query ran";
    EXPECT_EQ(services.pointer, runtime::Pointer::Cross);
    EXPECT_EQ(window->focused(), &window->sle_usrid);
    EXPECT_EQ(host.menu_status, "disconnected");
    EXPECT_EQ(ini("instance", "user_1"), "tuner") << "what was remembered stays";
    EXPECT_EQ(ini("Logon", "DataBase"), "ORCL");
    EXPECT_EQ(ini("Logon", "ServerString"), "orcl");
}

TEST_F(SessionEnvironmentTest, ATypedLogonLeavesAnotherInstancesRememberedLogonAlone) {
    // The instance remembered last is gone from the list: the open event
    // leaves g_instance_index at 1 with nothing selected.
    runtime::SetProfileString(g.ini_path(), "Logon", "Database", "Gone");
    runtime::SetProfileString(g.ini_path(), "instance", "user_1", "first");
    runtime::SetProfileString(g.ini_path(), "instance", "passwrd_1", "S:tsrif");
    g.remembered = {{"First", "first_srv", "first", "firstpw"}};
    open_window().cbx_1.set_checked(true);
    ASSERT_EQ(g.g_instance_index, 1);
    ASSERT_EQ(window->ddlb_instance.selected_index(), 0);

    ASSERT_TRUE(describe());
    EXPECT_EQ(ini("instance", "user_1"), "first");
    EXPECT_EQ(ini("instance", "passwrd_1"), "S:tsrif");
    EXPECT_EQ(g.g_user().get(1), "first");
    EXPECT_EQ(g.g_passwrd().get(1), "firstpw");
    EXPECT_EQ(ini("Logon", "DataBase"), "");
    EXPECT_EQ(ini("Logon", "ServerString"), "orcl");
}

TEST_F(SessionEnvironmentTest, BlockSizeAndMultiblockCountWithTheirFallbacks) {
    struct Case {
        const char* name;
        std::optional<std::string> block_size;
        std::optional<std::string> multiblock;
        std::optional<long> expected_block;
        std::optional<long> expected_multiblock;
    };
    const Case cases[] = {
        {"plain values", "8192", "16", 8, 16},
        {"zeros", "0", "0", 2, 8},
        {"not numbers", "big", "many", 2, 8},
        {"nulls", std::nullopt, std::nullopt, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remake_server({});
        window.reset();
        g.g_connection_array = {};
        ASSERT_TRUE(admin->set_parameter("db_block_size", c.block_size));
        ASSERT_TRUE(admin->set_parameter("db_file_multiblock_read_count", c.multiblock));
        ASSERT_TRUE(describe());
        EXPECT_EQ(slot(1).l_block_size, c.expected_block);
        EXPECT_EQ(slot(1).l_multiblock_read_count, c.expected_multiblock);
    }
}

}  // namespace
}  // namespace nuvra::connect::test
