// The connection list, switching and disconnecting, and the menu state.
#include <gtest/gtest.h>

#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

using ConnectionsTest = HostFixture;

TEST_F(ConnectionsTest, ListFollowsTwoLogonsAndADisconnect) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    EXPECT_TRUE(w.host.menu_state().connected);
    w.host.open_connection_list();
    ASSERT_TRUE(w.host.connection_list_open());
    ASSERT_EQ(w.ui.shown_rows.size(), 1u);

    ASSERT_EQ(w.logon(1, "demo", "SYSTEM", "manager"), 1);
    ASSERT_EQ(w.ui.shown_rows.size(), 2u) << "rebuilt after the logon";
    const ConnectionRow& first = w.ui.shown_rows[0];
    EXPECT_EQ(first.slot, 1);
    EXPECT_EQ(first.database, "DEMO");
    EXPECT_EQ(first.user, "SCOTT");
    EXPECT_EQ(first.release, "ORACLE7 7.3");
    EXPECT_EQ(first.block_size, 8);
    EXPECT_EQ(first.multiblock_read_count, 8);
    EXPECT_EQ(first.dba, "");
    EXPECT_EQ(w.ui.shown_rows[1].user, "SYSTEM");
    EXPECT_EQ(w.ui.shown_rows[1].dba, "YES");

    ASSERT_TRUE(w.host.disconnect(1));
    EXPECT_EQ(w.g.gi_connections(), 1);
    EXPECT_EQ(w.g.gi_default_trans_index(), 2);
    EXPECT_EQ(w.g.gi_active_trans_index(), 2);
    ASSERT_EQ(w.ui.shown_rows.size(), 1u);
    EXPECT_EQ(w.ui.shown_rows[0].slot, 2);
    EXPECT_TRUE(w.ui.shown_rows[0].active);
    EXPECT_TRUE(w.host.menu_state().connected);
    EXPECT_FALSE(w.host.disconnect(1)) << "already disconnected";

    ASSERT_TRUE(w.host.disconnect(2));
    EXPECT_EQ(w.g.gi_connections(), 0);
    EXPECT_FALSE(w.host.menu_state().connected);
    EXPECT_FALSE(w.host.connection_list_open());
    EXPECT_FALSE(w.ui.list_shown);
}

TEST_F(ConnectionsTest, SwitchMakesAConnectedSlotActive) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    ASSERT_EQ(w.logon(1, "demo", "SYSTEM", "manager"), 1);
    ASSERT_TRUE(w.host.switch_connection(1));
    EXPECT_EQ(w.g.gi_active_trans_index(), 1);
    EXPECT_EQ(w.g.gi_default_trans_index(), 1);
    EXPECT_EQ(w.services.micro_help.back(), "DEMO demo is now current.");
    EXPECT_FALSE(w.host.switch_connection(3));
    EXPECT_FALSE(w.host.switch_connection(0));
}

TEST_F(ConnectionsTest, TheLibraryDisconnectClosesTheList) {
    Workbench& w = start();
    w.host.open_connection_list();
    logon::w_logon dialog(session::Environment{w.g, w.host, w.services},
                          connect::run_connect_sequence);
    dialog.ii_existing_trans_index = 0;
    // The host's only logon: its connection stands and the menus show it,
    // but it is refused before it was counted.
    const int refused = nuvra::test::hold_slot(
        w.g.g_connection_array,
        nuvra::test::connect_as(*w.g.db_interfaces, "demo", "SCOTT", "tiger"),
        nuvra::test::Sequence::running);
    w.host.set_menu_status("connected");
    ASSERT_TRUE(w.host.menu_state().connected);
    dialog.wf_disconnect(refused);
    EXPECT_FALSE(w.host.menu_state().connected);
    EXPECT_FALSE(w.host.connection_list_open());
}

TEST_F(ConnectionsTest, MenuStatesAndUnknownStatus) {
    Workbench& w = start();
    const struct {
        const char* status;
        bool connected, batch;
    } steps[] = {{"connected", true, false}, {"showbatch", true, true},
                 {"whatever", true, true},   {"hidebatch", true, false},
                 {"showbatch", true, true},  {"disconnected", false, false}};
    for (const auto& s : steps) {
        w.host.set_menu_status(s.status);
        EXPECT_EQ(w.host.menu_state().connected, s.connected) << s.status;
        EXPECT_EQ(w.host.menu_state().batch_shown, s.batch) << s.status;
    }
    EXPECT_EQ(w.ui.menus.size(), 5u) << "an unknown status tells the front end nothing";
}

}  // namespace
}  // namespace nuvra::host::test
