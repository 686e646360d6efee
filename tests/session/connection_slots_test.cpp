// The host's connection slots: which slot a connect attempt takes, what the
// slot numbers become, and that no number from outside grows the array or
// reads before its first slot.
#include "session/connection_slots.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "connect_as.hpp"
#include "db/interface_registry.hpp"
#include "db/local/local_server_admin.hpp"
#include "temp_dir.hpp"

namespace nuvra::session {
namespace {

enum Mark { connected, free_again, null_mark };

class ConnectionSlotsTest : public ::testing::Test {
  protected:
    ConnectionSlotsTest() {
        auto admin = db::LocalServerAdmin::create(dir, "orcl");
        EXPECT_TRUE(admin.has_value());
        if (admin) {
            EXPECT_TRUE(admin->add_account("scott", "tiger", db::HashStrength::minimum));
        }
    }
    ~ConnectionSlotsTest() override { slots = {}; }

    std::shared_ptr<db::Transaction> live() {
        auto t = nuvra::test::connect_as(registry, "orcl", "scott", "tiger");
        EXPECT_TRUE(t->IsConnected()) << t->SQLErrText;
        return t;
    }
    std::shared_ptr<db::Transaction> fresh() { return std::make_shared<db::Transaction>(registry); }

    // A connection as a finished connect sequence leaves it.
    int finished(std::shared_ptr<db::Transaction> t) {
        const int n = slots.claim(0, std::move(t));
        slots.mark_connected(n);
        slots.commit(n);
        return n;
    }
    // One slot per mark, each with a live connection of its own at first.
    std::vector<std::shared_ptr<db::Transaction>> build(const std::vector<Mark>& marks) {
        std::vector<std::shared_ptr<db::Transaction>> held;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            held.push_back(live());
            finished(held.back());
        }
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const int n = static_cast<int>(i + 1);
            if (marks[i] != connected) slots.release(n, 0);
            if (marks[i] == null_mark) slots.at(n).b_connected = std::nullopt;
        }
        return held;
    }

    nuvra::test::TempDir temp{"slots"};
    std::filesystem::path dir = temp.path();
    db::InterfaceRegistry registry{dir};
    ConnectionSlots slots;
};

struct ClaimCase {
    const char* name;
    std::vector<Mark> marks;
    int requested;
    int taken;
    long upper_bound;
    bool kept;  // the slot's connection comes back when the attempt fails
};

TEST_F(ConnectionSlotsTest, ClaimTakesTheLowestFreeSlotTheKeptOneOrTheNext) {
    const ClaimCase cases[] = {
        {"empty array", {}, 0, 1, 1, false},
        {"empty array, slot 1 requested", {}, 1, 1, 1, false},
        {"all connected, slot 0", {connected, connected}, 0, 3, 3, false},
        {"all connected, slot -1", {connected, connected}, -1, 3, 3, false},
        {"all connected, slot 1", {connected, connected}, 1, 1, 2, true},
        {"all connected, the last slot", {connected, connected}, 2, 2, 2, true},
        {"all connected, the next slot", {connected, connected}, 3, 3, 3, false},
        {"all connected, one past the next", {connected, connected}, 4, 3, 3, false},
        {"a free slot wins over the requested one",
         {connected, free_again, connected},
         3,
         2,
         3,
         false},
        {"a null mark counts as in use", {null_mark, free_again}, 0, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slots = {};
        const auto held = build(c.marks);
        const int connections = slots.connections();
        const auto t = fresh();

        ASSERT_EQ(slots.claim(c.requested, t), c.taken);
        EXPECT_EQ(slots.UpperBound(), c.upper_bound);
        EXPECT_EQ(slots.get(c.taken).t_sqlca, t);
        for (std::size_t i = 0; i < held.size(); ++i) {
            const int n = static_cast<int>(i + 1);
            if (n != c.taken && c.marks[i] == connected) {
                EXPECT_EQ(slots.get(n).t_sqlca, held[i]) << "slot " << n << " was touched";
            }
        }

        // The attempt fails: a kept slot is back as it was and counts as before.
        slots.restore(c.taken);
        if (c.kept) {
            const auto& before = held[static_cast<std::size_t>(c.taken - 1)];
            EXPECT_EQ(slots.get(c.taken).t_sqlca, before);
            EXPECT_TRUE(before->IsConnected());
            EXPECT_TRUE(slots.is_connected(c.taken));
        } else {
            EXPECT_EQ(slots.get(c.taken).b_connected, std::optional<bool>(false));
        }
        EXPECT_EQ(slots.connections(), connections);
    }
}

TEST_F(ConnectionSlotsTest, NumbersThatNameNoSlotAreRefusedEverywhere) {
    finished(live());
    finished(live());
    ASSERT_EQ(slots.default_index(), 2);
    ASSERT_EQ(slots.active_index(), 1);
    for (int n : {0, -1, 3, 4}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(slots.names_slot(n));
        EXPECT_THROW(slots.at(n), std::out_of_range);
        EXPECT_EQ(slots.get(n).t_sqlca, nullptr);
        EXPECT_FALSE(slots.is_connected(n));
        slots.restore(n);
        slots.mark_connected(n);
        slots.make_current(n);
        EXPECT_FALSE(slots.commit(n));
        EXPECT_FALSE(slots.disconnect(n));
        EXPECT_EQ(slots.UpperBound(), 2);
        EXPECT_EQ(slots.connections(), 2);
        EXPECT_EQ(slots.default_index(), 2);
        EXPECT_EQ(slots.active_index(), 1);
    }
    for (int n : {1, 2}) EXPECT_TRUE(slots.is_connected(n));
    // The connect sequence's release still settles the default slot.
    EXPECT_TRUE(slots.release(0, 7));
    EXPECT_EQ(slots.default_index(), 2);
    EXPECT_EQ(slots.connections(), 2);
}

TEST_F(ConnectionSlotsTest, TheFirstFinishedConnectionIsAlsoTheActiveOne) {
    EXPECT_EQ(slots.connections(), 0);
    const int first = slots.claim(0, live());
    slots.mark_connected(first);
    EXPECT_EQ(slots.connections(), 0) << "counted only when its sequence has finished";
    EXPECT_TRUE(slots.commit(first));
    EXPECT_EQ(slots.connections(), 1);
    EXPECT_EQ(slots.default_index(), 1);
    EXPECT_EQ(slots.active_index(), 1);

    const int second = slots.claim(0, live());
    slots.mark_connected(second);
    EXPECT_FALSE(slots.commit(second));
    EXPECT_EQ(slots.connections(), 2);
    EXPECT_EQ(slots.default_index(), 2);
    EXPECT_EQ(slots.active_index(), 1);
}

TEST_F(ConnectionSlotsTest, ARelogonOnAKeptSlotIsCountedOnceAndKeepsTheOldSessionBeside) {
    const auto before = live();
    finished(before);
    const int n = slots.claim(1, live());
    ASSERT_EQ(n, 1);
    EXPECT_EQ(slots.connections(), 1) << "the kept slot counts while its attempt runs";
    slots.mark_connected(n);
    EXPECT_FALSE(slots.commit(n)) << "not the host's first connection";
    EXPECT_EQ(slots.connections(), 1);
    EXPECT_EQ(slots.active_index(), 1);
    EXPECT_TRUE(before->IsConnected());
    EXPECT_EQ(slots.replaced(1), 1u);

    ASSERT_TRUE(slots.disconnect(1));
    EXPECT_FALSE(before->IsConnected()) << "it ends with its slot";
    EXPECT_EQ(slots.replaced(1), 0u);
    EXPECT_EQ(slots.connections(), 0);
}

TEST_F(ConnectionSlotsTest, ReleaseGivesTheDefaultBackOrToTheHighestConnectedSlot) {
    // Nothing else connected: the default from before the logon comes back.
    const int refused = slots.claim(0, live());
    slots.mark_connected(refused);
    EXPECT_FALSE(slots.release(refused, 5));
    EXPECT_EQ(slots.default_index(), 5);
    EXPECT_EQ(slots.get(refused).t_sqlca, nullptr);
    EXPECT_EQ(slots.get(refused).b_connected, std::optional<bool>(false));

    // Slots 1 and 3 connected, 2 free, 4 refused: the default is 3.
    slots = {};
    finished(live());
    finished(live());
    finished(live());
    const int fourth = slots.claim(0, live());
    slots.mark_connected(fourth);
    ASSERT_TRUE(slots.disconnect(2));
    EXPECT_TRUE(slots.release(fourth, 1));
    EXPECT_EQ(slots.default_index(), 3);
    EXPECT_EQ(slots.connections(), 2);

    // A refused re-logon on a kept slot gives the slot its connection back.
    slots = {};
    const auto before = live();
    finished(before);
    ASSERT_EQ(slots.claim(1, live()), 1);
    slots.mark_connected(1);
    EXPECT_TRUE(slots.release(1, 0));
    EXPECT_EQ(slots.get(1).t_sqlca, before);
    EXPECT_TRUE(slots.is_connected(1));
    EXPECT_EQ(slots.connections(), 1);
    EXPECT_EQ(slots.default_index(), 1);
}

TEST_F(ConnectionSlotsTest, DisconnectMovesTheNumbersOffTheSlotAndSettleFindsAConnection) {
    finished(live());
    finished(live());
    finished(live());
    slots.make_current(2);
    slots.at(2).ul_oraclelda = 42;
    ASSERT_TRUE(slots.disconnect(2));
    EXPECT_EQ(slots.default_index(), 3);
    EXPECT_EQ(slots.active_index(), 3);
    EXPECT_EQ(slots.get(2).ul_oraclelda, 0u);
    EXPECT_FALSE(slots.disconnect(2)) << "already down";

    slots.make_current(1);
    ASSERT_TRUE(slots.disconnect(3));
    EXPECT_EQ(slots.default_index(), 1) << "the numbers that named another slot stay";
    EXPECT_EQ(slots.active_index(), 1);

    // A connection lost under the slot: settle finds the default one, or none.
    slots.at(1).t_sqlca->Disconnect();
    EXPECT_EQ(slots.settle_active(), 0);
    EXPECT_EQ(slots.active_index(), 0);
}

}  // namespace
}  // namespace nuvra::session
