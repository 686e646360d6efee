#include <gtest/gtest.h>

#include <algorithm>

#include "logon_fixture.hpp"

namespace nuvra::logon::test {
namespace {

class DisconnectTest : public LogonFixture {
  protected:
    DisconnectTest() {
        write_ini("[Logon]\nDatabase=None\n");
        make_window().open();
        host.calls.clear();
        host.switch_connection_open = true;
    }

    // A slot that holds a live connection.
    std::shared_ptr<db::Transaction> connect_slot(int index) {
        auto t = connected_transaction();
        g.g_connection_array.at(index).t_sqlca = t;
        g.g_connection_array.at(index).b_connected = true;
        return t;
    }
};

TEST_F(DisconnectTest, LastConnectionPutsTheHostIntoTheDisconnectedState) {
    auto t = connect_slot(1);
    g.gi_connections = 0;
    g.gb_successful_connect = true;
    g.gi_default_trans_index = 1;
    window->ii_existing_trans_index = 5;

    window->wf_disconnect(1);

    EXPECT_FALSE(t->IsConnected());
    EXPECT_EQ(g.g_connection_array.get(1).t_sqlca, nullptr);
    EXPECT_EQ(g.g_connection_array.get(1).b_connected, false);
    EXPECT_FALSE(g.gb_successful_connect);
    EXPECT_EQ(g.gi_default_trans_index, 5);
    EXPECT_EQ(g.gi_connections, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"f_set_menu_status disconnected",
                                                    "w_switch_connection.close"}));
    EXPECT_FALSE(window->closed());
}

TEST_F(DisconnectTest, OtherConnectionsMoveTheDefaultToTheHighestConnectedSlot) {
    auto t1 = connect_slot(1);
    auto t3 = connect_slot(3);
    // Slot 4's attempt got a transaction but never reached the server.
    g.g_connection_array.at(4).t_sqlca = std::make_shared<db::Transaction>(*g.db_interfaces);
    g.g_connection_array.at(4).b_connected = true;
    g.gi_connections = 2;
    g.gi_default_trans_index = 4;
    window->ii_existing_trans_index = 1;

    window->wf_disconnect(4);

    EXPECT_EQ(g.gi_default_trans_index, 3);
    EXPECT_EQ(g.g_connection_array.UpperBound(), 4);
    EXPECT_EQ(g.g_connection_array.get(4).b_connected, false);
    EXPECT_EQ(g.g_connection_array.get(4).t_sqlca, nullptr);
    EXPECT_TRUE(t1->IsConnected());
    EXPECT_TRUE(t3->IsConnected());
    EXPECT_EQ(g.gi_connections, 2);
    EXPECT_EQ(host.calls, std::vector<std::string>{"w_switch_connection.ue_build_instance_list"});
}

TEST_F(DisconnectTest, ANumberThatNamesNoSlotNeverGrowsTheArray) {
    auto t = connect_slot(1);
    g.gi_connections = 1;
    for (int number : {5, 0, -3}) {
        SCOPED_TRACE(number);
        window->wf_disconnect(number);
        EXPECT_EQ(g.g_connection_array.UpperBound(), 1);
        EXPECT_TRUE(t->IsConnected());
        EXPECT_EQ(g.g_connection_array.get(1).b_connected, true);
        EXPECT_EQ(g.gi_default_trans_index, 1);
    }
}

TEST_F(DisconnectTest, ClosedSwitchWindowIsLeftAlone) {
    for (int connections : {0, 1}) {
        SCOPED_TRACE(connections);
        host.calls.clear();
        host.switch_connection_open = false;
        connect_slot(1);
        g.gi_connections = connections;
        window->wf_disconnect(1);
        EXPECT_EQ(std::count_if(host.calls.begin(), host.calls.end(),
                                [](const std::string& c) { return c.starts_with("w_switch"); }),
                  0);
        // No slot is connected any more: the default is the upper bound.
        if (connections == 1) {
            EXPECT_EQ(g.gi_default_trans_index, 1);
        }
    }
}

}  // namespace
}  // namespace nuvra::logon::test
