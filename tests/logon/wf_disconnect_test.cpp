#include <gtest/gtest.h>

#include <algorithm>

#include "logon_fixture.hpp"

namespace nuvra::logon::test {
namespace {

using nuvra::test::hold_slot;
using nuvra::test::Sequence;

class DisconnectTest : public LogonFixture {
  protected:
    DisconnectTest() {
        write_ini("[Logon]\nDatabase=None\n");
        make_window().open();
        host.calls.clear();
        host.switch_connection_open = true;
    }

    // A slot that holds a live connection; a running sequence's is not counted yet.
    std::shared_ptr<db::Transaction> connect_slot(Sequence sequence = Sequence::finished) {
        auto t = connected_transaction();
        hold_slot(g.g_connection_array, t, sequence);
        return t;
    }
};

TEST_F(DisconnectTest, LastConnectionPutsTheHostIntoTheDisconnectedState) {
    auto t = connect_slot(Sequence::running);
    ASSERT_EQ(g.gi_connections(), 0);
    g.gb_successful_connect = true;
    window->ii_existing_trans_index = 5;

    window->wf_disconnect(1);

    EXPECT_FALSE(t->IsConnected());
    EXPECT_EQ(g.g_connection_array.get(1).t_sqlca, nullptr);
    EXPECT_EQ(g.g_connection_array.get(1).b_connected, false);
    EXPECT_FALSE(g.gb_successful_connect);
    EXPECT_EQ(g.gi_default_trans_index(), 5);
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"f_set_menu_status disconnected",
                                                    "w_switch_connection.close"}));
    EXPECT_FALSE(window->closed());
}

TEST_F(DisconnectTest, OtherConnectionsMoveTheDefaultToTheHighestConnectedSlot) {
    auto t1 = connect_slot();
    connect_slot();
    auto t3 = connect_slot();
    // Slot 4's attempt got a transaction but never reached the server; slot 2
    // has been disconnected meanwhile.
    hold_slot(g.g_connection_array, std::make_shared<db::Transaction>(*g.db_interfaces),
              Sequence::running);
    ASSERT_TRUE(g.g_connection_array.disconnect(2));
    ASSERT_EQ(g.g_connection_array.UpperBound(), 4);
    ASSERT_EQ(g.gi_connections(), 2);
    window->ii_existing_trans_index = 1;

    window->wf_disconnect(4);

    EXPECT_EQ(g.gi_default_trans_index(), 3);
    EXPECT_EQ(g.g_connection_array.UpperBound(), 4);
    EXPECT_EQ(g.g_connection_array.get(4).b_connected, false);
    EXPECT_EQ(g.g_connection_array.get(4).t_sqlca, nullptr);
    EXPECT_TRUE(t1->IsConnected());
    EXPECT_TRUE(t3->IsConnected());
    EXPECT_EQ(g.gi_connections(), 2);
    EXPECT_EQ(host.calls, std::vector<std::string>{"w_switch_connection.ue_build_instance_list"});
}

TEST_F(DisconnectTest, ANumberThatNamesNoSlotNeverGrowsTheArray) {
    auto t = connect_slot();
    for (int number : {5, 0, -3}) {
        SCOPED_TRACE(number);
        window->wf_disconnect(number);
        EXPECT_EQ(g.g_connection_array.UpperBound(), 1);
        EXPECT_TRUE(t->IsConnected());
        EXPECT_EQ(g.g_connection_array.get(1).b_connected, true);
        EXPECT_EQ(g.gi_default_trans_index(), 1);
    }
}

// With no other connection the disconnected state comes; with one, the
// default moves to it. Either way a closed switch window stays closed.
TEST_F(DisconnectTest, ClosedSwitchWindowIsLeftAlone) {
    for (int others : {0, 1}) {
        SCOPED_TRACE(others);
        g.g_connection_array = {};
        host.calls.clear();
        host.switch_connection_open = false;
        if (others == 1) connect_slot();
        const int taken_down =
            hold_slot(g.g_connection_array, connected_transaction(), Sequence::running);
        window->wf_disconnect(taken_down);
        EXPECT_EQ(std::count_if(host.calls.begin(), host.calls.end(),
                                [](const std::string& c) { return c.starts_with("w_switch"); }),
                  0);
        if (others == 1) {
            EXPECT_EQ(g.gi_default_trans_index(), 1);
        }
    }
}

}  // namespace
}  // namespace nuvra::logon::test
