// Connect, first stretch: the slot, the user ID check, the logon properties
// and the chain of Oracle interfaces.
#include "connect_fixture.hpp"

namespace nuvra::connect::test {
namespace {

class AttemptTest : public ConnectFixture {
  protected:
    // Runs only the attempt, so a connected slot stays as it is.
    bool attempt(const std::string& user, const std::string& password = "secret",
                 const std::string& server = "orcl") {
        auto& w = window ? *window : open_window();
        w.sle_server.set_text(server);
        w.sle_usrid.set_text(user);
        w.sle_passwd.set_text(password);
        return ConnectSequence(w).attempt().has_value();
    }
    // Slots left connected (true), freed again (false) or with a mark the
    // host set to null.
    void slots(std::initializer_list<std::optional<bool>> marks) {
        auto& array = g.g_connection_array;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const int n =
                nuvra::test::hold_slot(array, std::make_shared<db::Transaction>(*g.db_interfaces));
            array.at(n).s_userid = "kept";
        }
        int n = 0;
        for (auto mark : marks) {
            ++n;
            if (mark == false) array.release(n, 0);
            if (!mark.has_value()) array.at(n).b_connected = std::nullopt;
        }
    }
};

struct SlotCase {
    const char* name;
    std::initializer_list<std::optional<bool>> marks;
    int opened_index;
    int expected_slot;
    long expected_upper_bound;
};

TEST_F(AttemptTest, ChoosesTheLowestFreeSlotOrAppendsOne) {
    const SlotCase cases[] = {
        {"middle slot free", {true, false, true}, 0, 2, 3},
        {"all connected, nothing opened", {true, true}, 0, 3, 3},
        {"all connected, slot 2 opened", {true, true, true}, 2, 2, 3},
        {"empty array", {}, 0, 1, 1},
        {"null mark counts as in use", {std::nullopt, false}, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.g_connection_array = {};
        window.reset();
        slots(c.marks);
        open_window().ii_trans_index = c.opened_index;
        ASSERT_TRUE(attempt("tuner"));
        EXPECT_EQ(window->ii_trans_index, c.expected_slot);
        EXPECT_EQ(g.g_connection_array.UpperBound(), c.expected_upper_bound);
        EXPECT_TRUE(slot(c.expected_slot).t_sqlca->IsConnected());
        for (long i = 1; i <= g.g_connection_array.UpperBound(); ++i) {
            if (i != c.expected_slot && i <= static_cast<long>(c.marks.size())) {
                EXPECT_EQ(slot(i).s_userid, "kept") << "slot " << i << " was touched";
            }
        }
        if (c.expected_slot <= static_cast<long>(c.marks.size()) &&
            slot(c.expected_slot).b_connected == false) {
            EXPECT_EQ(slot(c.expected_slot).s_userid, "") << "the reused slot is cleared";
        }
    }
}

TEST_F(AttemptTest, ReusedSlotIsClearedAndGetsANewTransaction) {
    // An earlier attempt on slot 1 failed: its transaction stays in the slot.
    const auto previous = std::make_shared<db::Transaction>(*g.db_interfaces);
    g.g_connection_array.restore(g.g_connection_array.claim(0, previous));
    auto& old = g.g_connection_array.at(1);
    old.s_database_name = "OLD";
    old.l_block_size = 16;
    old.s_isdba = "YES";
    old.b_batch_install_enabled = true;
    old.t_sqlca->LogPass = "old password";

    ASSERT_TRUE(attempt("tuner"));
    const auto s = slot(1);
    EXPECT_NE(s.t_sqlca, previous);
    EXPECT_EQ(previous->LogPass, "") << "the replaced transaction is cleared too";
    EXPECT_EQ(s.s_database_name, std::optional<std::string>(""));
    EXPECT_EQ(s.l_block_size, std::optional<long>(0));
    EXPECT_EQ(s.s_isdba, "");
    EXPECT_EQ(s.b_batch_install_enabled, std::optional<bool>(false));
}

TEST_F(AttemptTest, AConnectedTransactionReplacedOnItsSlotStaysConnected) {
    ASSERT_TRUE(logon("tuner").closed());
    const auto first = slot(1).t_sqlca;
    window.reset();
    open_window().ii_trans_index = 1;
    ASSERT_TRUE(attempt("tuner"));
    EXPECT_NE(slot(1).t_sqlca, first);
    EXPECT_TRUE(first->IsConnected());
    // Kept until the attempt has finished: a refusal now gives it back.
    window->wf_disconnect(1);
    EXPECT_EQ(slot(1).t_sqlca, first);
    EXPECT_TRUE(first->IsConnected());
    EXPECT_EQ(g.gi_connections(), 1);
}

TEST_F(AttemptTest, ASlotNumberBeyondTheNextSlotIsNotFollowed) {
    slots({true});
    open_window().ii_trans_index = 2000000000;
    ASSERT_TRUE(attempt("tuner"));
    EXPECT_EQ(window->ii_trans_index, 2);
    EXPECT_EQ(g.g_connection_array.UpperBound(), 2);
}

TEST_F(AttemptTest, EmptyUserIdIsRefusedAfterTheSlotIsTaken) {
    slots({true});
    EXPECT_FALSE(attempt(""));
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Connect Error");
    EXPECT_EQ(services.message_boxes[0].text, "Enter a valid username");
    EXPECT_EQ(g.g_connection_array.UpperBound(), 2) << "the array grew by one";
    EXPECT_NE(slot(2).t_sqlca, nullptr);
    EXPECT_FALSE(slot(2).t_sqlca->IsConnected());
    EXPECT_TRUE(services.pointer_history.empty()) << "the pointer is not changed";
    EXPECT_EQ(services.micro_help, std::vector<std::string>{"Connecting..."});
}

TEST_F(AttemptTest, ConnectStringGetsALeadingAt) {
    const std::pair<const char*, const char*> cases[] = {
        {"orcl", "@orcl"}, {"@orcl", "@orcl"}, {"", "@"}};
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed);
        window.reset();
        g.g_connection_array = {};
        attempt("tuner", "secret", typed);
        const auto t = slot(1).t_sqlca;
        EXPECT_EQ(t->ServerName, sent);
        EXPECT_EQ(t->LogID, "tuner");
        EXPECT_EQ(t->LogPass, "secret");
        EXPECT_EQ(t->DBParm, "");
    }
}

struct ChainCase {
    const char* name;
    std::optional<std::string> orawin;  // nullopt: no such key
    std::vector<std::string> unloadable;
    long code;                 // SQLDBCode after the attempt
    std::string last_dbms;     // the identifier tried last
    std::string orawin_after;  // "<missing>" when never written
};

TEST_F(AttemptTest, InterfacesAreTriedInTheirOrderWhileTheyCannotBeLoaded) {
    const std::vector<std::string> all = {"O73", "O72", "O71", "OR7"};
    const ChainCase cases[] = {
        {"key missing", std::nullopt, {}, 0, "O73", "<missing>"},
        {"key empty", "", {}, 0, "O73", "O73"},
        {"O71 loads", "O71", {}, 0, "O71", "O71"},
        {"O71 and O72 fail, O73 connects", "O71", {"O71", "O72"}, 0, "O73", "O73"},
        {"O72 connects after O73 fails", std::nullopt, {"O73"}, 0, "O72", "O72"},
        {"nothing loads", "O71", all, 999, "OR7", "O71"},
        {"O72 before O73 when both load", "OR7", {"OR7"}, 0, "O72", "O72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        services.message_boxes.clear();
        g.g_connection_array = {};
        std::filesystem::remove(g.ini_path());
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
        for (const auto& id : c.unloadable)
            g.db_interfaces->mark_unloadable(id, "not on this machine");
        open_window();
        if (c.orawin) runtime::SetProfileString(g.ini_path(), "Logon", "orawin", *c.orawin);

        EXPECT_EQ(attempt("tuner"), c.code == 0);
        const auto t = slot(1).t_sqlca;
        EXPECT_EQ(t->SQLDBCode, c.code);
        EXPECT_EQ(t->DBMS, c.last_dbms);
        EXPECT_EQ(ini("Logon", "orawin"), c.orawin_after);
    }
}

TEST_F(AttemptTest, OracleErrorStopsTheChainAndIsShownWithItsCodeAndText) {
    services.pointer = runtime::Pointer::Cross;
    EXPECT_FALSE(attempt("tuner", "wrong"));
    const auto t = slot(1).t_sqlca;
    EXPECT_EQ(t->DBMS, "O73") << "no other interface is tried";
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Nuvra Database Connect");
    EXPECT_EQ(services.message_boxes[0].text,
              "The following message was returned:\n1017:ORA-01017: invalid username/password; "
              "logon denied");
    EXPECT_EQ(services.pointer, runtime::Pointer::Cross) << "the pointer is put back";
    EXPECT_EQ(window->focused(), &window->sle_usrid);
    EXPECT_FALSE(g.gb_successful_connect);
    EXPECT_EQ(slot(1).b_connected, std::optional<bool>(false));
    EXPECT_EQ(ini("Logon", "orawin"), "<missing>");
}

TEST_F(AttemptTest, UnknownConnectStringReportsTheServersError) {
    EXPECT_FALSE(attempt("tuner", "secret", "nowhere"));
    ASSERT_EQ(services.message_boxes.size(), 1u);
    // The server's own text comes first; what follows says why no Oracle client was asked.
    EXPECT_TRUE(services.message_boxes[0].text.starts_with(
        "The following message was returned:\n12154:ORA-12154: TNS:could not resolve the "
        "connect identifier specified"))
        << services.message_boxes[0].text;
}

}  // namespace
}  // namespace nuvra::connect::test
