// The whole Connect event: authorization, finalization and closing with 1,
// on a local server.
#include "connect_fixture.hpp"

namespace nuvra::connect::test {
namespace {

class LogonTest : public ConnectFixture {};

TEST_F(LogonTest, AcceptedUsersCloseTheDialogWithOne) {
    struct Case {
        const char* user;
        long internal_id;
        bool role_query;
    };
    const Case cases[] = {{"tuner_dba", 0, false}, {"tuner", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        window.reset();
        g.g_connection_array = {};
        g.message = {};
        auto& w = logon(c.user);
        EXPECT_TRUE(services.message_boxes.empty());
        ASSERT_TRUE(w.closed());
        EXPECT_EQ(w.result(), 1.0);
        EXPECT_EQ(g.message.DoubleParm, 1.0);
        const auto s = slot(1);
        EXPECT_EQ(s.l_internal_user_id, std::optional<long>(c.internal_id));
        EXPECT_NE(s.ul_oraclelda, 0u);
        EXPECT_EQ(s.ul_oraclelda, s.t_sqlca->DBHandle());
        EXPECT_EQ(g.gi_connections(), 1);
        EXPECT_EQ(g.gi_default_trans_index(), 1);
        EXPECT_EQ(g.gi_active_trans_index(), 1);
        EXPECT_TRUE(g.gb_instance_list_changed);
        EXPECT_TRUE(host.called("fn_get_preferences 1"));
        EXPECT_EQ(host.menu_status, "hidebatch");
    }
}

TEST_F(LogonTest, RefusedUsersLeaveTheDialogOpenAndTheSlotDown) {
    struct Case {
        const char* user;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "This user account lacks the proper privileges to use Nuvra!"},
        {"norole",
         "This user account must be granted the \nNUVRA_USER role in order to use Nuvra."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        window.reset();
        services.message_boxes.clear();
        g.g_connection_array = {};
        services.pointer = runtime::Pointer::Cross;
        auto& w = logon(c.user);
        EXPECT_FALSE(w.closed());
        ASSERT_EQ(services.message_boxes.size(), 1u);
        EXPECT_EQ(services.message_boxes[0].title, "Unauthorized User Account");
        EXPECT_EQ(services.message_boxes[0].text, c.text);
        EXPECT_EQ(slot(1).b_connected, std::optional<bool>(false));
        EXPECT_EQ(slot(1).t_sqlca, nullptr);
        EXPECT_EQ(g.gi_connections(), 0);
        EXPECT_EQ(services.pointer, runtime::Pointer::Cross);
        EXPECT_EQ(w.focused(), &w.sle_usrid);
    }
}

TEST_F(LogonTest, RefusedAttemptThenASuccessfulOneOnTheSameDialog) {
    auto& w = logon("tuner", "wrong");
    EXPECT_FALSE(w.closed());
    logon("tuner");
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.ii_trans_index, 1) << "the failed slot is used again";
    EXPECT_EQ(g.g_connection_array.UpperBound(), 1);
}

TEST_F(LogonTest, SecondConnectionLeavesTheActiveSlotAndTheAdvisorAlone) {
    logon("tuner");
    ASSERT_TRUE(window->closed());
    const auto advisor = g.gnv_orbil;
    ASSERT_EQ(g.gi_active_trans_index(), 1);
    g.gs_orbil_version = "kept";
    window.reset();
    logon("tuner_dba");
    ASSERT_TRUE(window->closed());
    EXPECT_EQ(g.gi_connections(), 2);
    EXPECT_EQ(g.gi_default_trans_index(), 2);
    EXPECT_EQ(g.gnv_orbil, advisor);
    EXPECT_EQ(g.gs_orbil_version, "kept");
}

TEST_F(LogonTest, ConnectionListIsRebuiltOnlyAfterTheEvent) {
    host.switch_connection_open = true;
    logon("tuner");
    ASSERT_TRUE(window->closed());
    EXPECT_FALSE(host.called("w_switch_connection.ue_build_instance_list"));
    services.run_posted();
    EXPECT_TRUE(host.called("w_switch_connection.ue_build_instance_list"));
}

TEST_F(LogonTest, BatchMenusFollowThePreference) {
    const std::pair<std::optional<bool>, const char*> cases[] = {
        {true, "showbatch"}, {false, "hidebatch"}, {std::nullopt, "hidebatch"}};
    for (const auto& [enabled, status] : cases) {
        window.reset();
        g.g_connection_array = {};
        host.preferences = [enabled](session::Globals& globals, int slot) {
            globals.g_connection_array.at(slot).b_batch_install_enabled = enabled;
        };
        logon("tuner");
        EXPECT_TRUE(host.called(std::string("f_set_menu_status ") + status));
        host.calls.clear();
    }
}

TEST_F(LogonTest, AdvisorVersionIsCutFromVUpToCreated) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<long> first_length;
        std::string expected;
        long last_length;  // the length passed to the last call
    };
    const Case cases[] = {
        {"fits the first buffer", "ADVISOR v2.4.1 created 1998-03-01", std::nullopt, "v2.4.1", 33},
        {"1003 with a negative length",
         "NUVRA TUNING ADVISOR, A LONG NAME THAT NEEDS MORE THAN FIFTY CHARACTERS v9.9 created "
         "today",
         -91, "v9.9", 91},
        {"no created", "ADVISOR v2.4.1", std::nullopt, "", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        g.g_connection_array = {};
        host.orbil = {c.text, c.first_length};
        logon("tuner");
        ASSERT_TRUE(window->closed());
        EXPECT_EQ(g.gs_orbil_version, c.expected);
        ASSERT_NE(host.created_orbil, nullptr);
        EXPECT_EQ(host.created_orbil->lengths_passed.front(), 0);
        EXPECT_EQ(host.created_orbil->lengths_passed.back(), c.last_length)
            << "the absolute value sizes the retry";
    }
}

TEST_F(LogonTest, AdvisorThatDoesNotStartLeavesItsVersionAlone) {
    host.orbil_startup_result = 5;
    g.gs_orbil_version = "previous";
    logon("tuner");
    EXPECT_TRUE(window->closed());
    EXPECT_EQ(g.gs_orbil_version, "previous");
}

TEST_F(LogonTest, DisconnectedSlotIsReusedByTheNextLogon) {
    logon("tuner");
    window.reset();
    logon("tuner_dba");
    ASSERT_EQ(g.g_connection_array.UpperBound(), 2);
    window.reset();
    open_window().wf_disconnect(1);
    window.reset();
    logon("tuner");
    EXPECT_EQ(window->ii_trans_index, 1);
    EXPECT_EQ(g.g_connection_array.UpperBound(), 2);
}

}  // namespace
}  // namespace nuvra::connect::test
