#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logon_fixture.hpp"
#include "session/s_logon_params.hpp"

namespace nuvra::logon::test {
namespace {

// Three remembered instances; DEV has no connect string, TEST no user or password.
class EventsTest : public LogonFixture {
  protected:
    EventsTest() {
        write_ini("[Logon]\nDatabase=None\n");
        g.remembered = {{"ORCL", "orcl_srv", "scott", "tiger"},
                        {"TEST", "test_srv", "", ""},
                        {"DEV", "", "", ""}};
        g.g_instance_index = 0;
        make_window().open();
    }

    void type_fields(const std::string& server, const std::string& user,
                     const std::string& password) {
        window->sle_server.set_text(server);
        window->sle_usrid.set_text(user);
        window->sle_passwd.set_text(password);
    }

    void pick(int position) {
        window->ddlb_instance.SelectItem(position);
        window->ddlb_instance_selectionchanged(position);
    }

    long count(const std::string& call) const {
        return std::count(host.calls.begin(), host.calls.end(), call);
    }
};

struct SelectionCase {
    int pick;
    const char* server;
    const char* user;
    const char* password;
    int instance_index;
};

TEST_F(EventsTest, SelectingAnInstanceFillsWhatIsRemembered) {
    const SelectionCase cases[] = {
        {1, "orcl_srv", "scott", "tiger", 1},    // everything remembered
        {2, "test_srv", "typed", "typedpw", 2},  // empty user keeps what was typed
        {3, "", "typed", "typedpw", 3},          // no connect string remembered
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.pick);
        type_fields("typed_srv", "typed", "typedpw");
        g.g_instance_index = 7;
        pick(c.pick);
        EXPECT_EQ(window->sle_server.text(), c.server);
        EXPECT_EQ(window->sle_usrid.text(), c.user);
        EXPECT_EQ(window->sle_passwd.text(), c.password);
        EXPECT_EQ(g.g_instance_index, c.instance_index);
        EXPECT_FALSE(window->cbx_1.checked());
    }
}

TEST_F(LogonFixture, AnExactNameWinsOverAnEarlierEntryThatBeginsWithIt) {
    write_ini("[Logon]\nDatabase=Demo\n");
    remember("Demo2", "demo2_srv");
    remember("Demo", "demo_srv");
    w_logon& w = make_window();
    w.open();
    EXPECT_EQ(w.ddlb_instance.selected_index(), 2) << "the remembered instance";
    EXPECT_EQ(w.sle_server.text(), "demo_srv");
    EXPECT_EQ(g.g_instance_index, 2);

    for (int position : {1, 2}) {
        w.ddlb_instance.SelectItem(position);
        w.ddlb_instance_selectionchanged(position);
        EXPECT_EQ(g.g_instance_index, position);
    }
    EXPECT_EQ(w.sle_server.text(), "demo_srv") << "picked";

    // Named by the host, in other letters.
    g.g_instance_index = 0;
    g.message.PowerObjectParm = session::s_logon_params{"demo_srv", "DEMO", "scott", "", 1};
    w_logon& again = make_window();
    again.open();
    EXPECT_EQ(again.ddlb_instance.selected_index(), 2);
    EXPECT_EQ(again.ddlb_instance.items().size(), 2u);
}

// Which entry a name reaches, from the INI file at opening and by a pick:
// the name with its case, then one differing only in case, then the first
// entry that begins with it.
TEST_F(LogonFixture, ANameReachesItsOwnEntryBeforeOneInOtherLetters) {
    struct Case {
        std::vector<std::string> list;
        std::string name;
        int expected;
    };
    const Case cases[] = {
        {{"Demo", "DEMO"}, "DEMO", 2},  {{"Demo", "DEMO"}, "Demo", 1},
        {{"DEMO", "Demo"}, "Demo", 2},  {{"Demo2", "demo"}, "DEMO", 2},
        {{"Demo2", "Demo"}, "Demo", 2}, {{"Demo2", "Prod"}, "demo", 1},
        {{"Prod", "Test"}, "Demo", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.list[0] + ", " + c.list[1]);
        g = session::Globals();
        g.g_directory_name = dir.string() + "/";
        g.g_ini_file = "nuvra.ini";
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
        for (std::size_t i = 0; i < c.list.size(); ++i)
            remember(c.list[i], "srv_" + std::to_string(i + 1));
        write_ini("[Logon]\nDatabase=" + c.name + "\n");

        w_logon& w = make_window();
        w.open();
        EXPECT_EQ(w.ddlb_instance.selected_index(), std::max(c.expected, 0));
        if (c.expected < 1) continue;
        EXPECT_EQ(w.sle_server.text(), "srv_" + std::to_string(c.expected));

        // Picked by a person: the entry holding the name, wherever the other stands.
        const int exact = 1 + static_cast<int>(std::ranges::find(c.list, c.name) - c.list.begin());
        if (exact > static_cast<int>(c.list.size())) continue;
        const int other = exact == 1 ? 2 : 1;
        w.ddlb_instance.SelectItem(other);
        w.ddlb_instance_selectionchanged(other);
        w.ddlb_instance.SelectItem(exact);
        w.ddlb_instance_selectionchanged(exact);
        EXPECT_EQ(w.sle_server.text(), "srv_" + std::to_string(exact));
        EXPECT_EQ(g.g_instance_index, exact);
    }
}

// Another program may leave a password under an instance with no user.
TEST_F(EventsTest, APasswordRememberedWithoutUserFillsOnlyThePassword) {
    g.remembered = {{"ORCL", "orcl_srv", "scott", "tiger"}, {"TEST", "test_srv", "", "secret"}};
    type_fields("typed_srv", "typed", "typedpw");
    pick(2);
    EXPECT_EQ(window->sle_server.text(), "test_srv");
    EXPECT_EQ(window->sle_usrid.text(), "typed");
    EXPECT_EQ(window->sle_passwd.text(), "secret");
    EXPECT_EQ(g.g_instance_index, 2);
}

TEST_F(EventsTest, EntryFieldsSelectTheirWholeTextOnFocus) {
    type_fields("server_text", "user", "pw");
    for (runtime::Control* field : {&window->sle_server, &window->sle_usrid, &window->sle_passwd}) {
        SCOPED_TRACE(field->name());
        field->SetFocus();
        EXPECT_EQ(field->selected_start(), 1);
        EXPECT_EQ(field->selected_length(), static_cast<int>(field->text().size()));
    }
    window->cbx_1.SetFocus();  // other controls leave selections alone
    EXPECT_EQ(window->cbx_1.selected_length(), 0);
}

TEST_F(EventsTest, HelpOpensTheHelpFileAtItsTopic) {
    window->click(window->cb_1);
    ASSERT_EQ(services.help_calls.size(), 1u);
    const nuvra::test::HelpCall& call = services.help_calls.front();
    EXPECT_EQ(call.owner, host.main_handle);
    EXPECT_EQ(call.file, host.help_path);  // where the host says its help file is
    EXPECT_EQ(call.command, 1);
    EXPECT_EQ(call.data, 2105);
    EXPECT_FALSE(window->closed());
}

TEST_F(EventsTest, CancelClosesWithMinusOne) {
    for (int connections : {0, 2}) {
        SCOPED_TRACE(connections);
        make_window().open();
        host.calls.clear();
        while (g.gi_connections() < connections)
            nuvra::test::hold_slot(g.g_connection_array, connected_transaction());
        g.message.DoubleParm.reset();
        window->click(window->cb_cancel);
        EXPECT_TRUE(window->closed());
        EXPECT_EQ(window->result(), -1);
        EXPECT_EQ(g.message.DoubleParm, -1);
        EXPECT_EQ(count("f_set_menu_status disconnected"), connections == 0 ? 1 : 0);
        EXPECT_EQ(host.calls.size(), connections == 0 ? 1u : 0u);  // no slot is touched
    }
}

TEST_F(EventsTest, SetupClosesTheWindowBeforeTheInstanceSetupOpens) {
    bool closed_when_setup_opened = false;
    window->close_observer = [&](double) {
        closed_when_setup_opened = count("m_instance.clicked") == 0;
    };
    window->click(window->cb_define);
    EXPECT_TRUE(window->closed());
    EXPECT_EQ(window->result(), -1);
    EXPECT_TRUE(closed_when_setup_opened);
    EXPECT_EQ(count("m_instance.clicked"), 0);
    EXPECT_EQ(services.run_posted(), 1);
    EXPECT_EQ(count("m_instance.clicked"), 1);
    EXPECT_EQ(host.calls.back(), "m_instance.clicked");
}

}  // namespace
}  // namespace nuvra::logon::test
