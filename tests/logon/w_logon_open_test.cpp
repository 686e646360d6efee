#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logon_fixture.hpp"
#include "runtime/profile.hpp"
#include "session/s_logon_params.hpp"

namespace nuvra::logon::test {
namespace {

struct OpenCase {
    const char* label;
    std::optional<std::string> ini;  // nullopt: no INI file yet
    int instances = 3;               // ORCL, TEST, DEV remembered, in that order
    int connect_entries = 3;         // how many of them have a remembered connect string
    std::vector<std::string> users{}, passwords{};
    int instance_index_before = 0;
    std::optional<session::s_logon_params> params{};
    bool slot_connected = false;  // the parameters' slot holds a connection

    std::vector<std::string> items{};
    int selected = 0;
    std::string server{}, user{}, password{};
    bool checked = false;
    std::string focus = "sle_usrid";
    int instance_index_after = 0;
};

const std::vector<std::string> three{"ORCL", "TEST", "DEV"};

session::s_logon_params params(std::string server, std::string instance, std::string user,
                               int slot) {
    return {std::move(server), std::move(instance), std::move(user), "carried", slot};
}

const OpenCase open_cases[] = {
    {.label = "first_start",
     .ini = std::nullopt,
     .instances = 0,
     .connect_entries = 0,
     .instance_index_after = 1},
    {.label = "database_none",
     .ini = "[Logon]\nDatabase=None\n",
     .instance_index_before = 2,
     .items = three,
     .instance_index_after = 2},
    {.label = "database_key_missing", .ini = "[Logon]\nServerString=x\n", .items = three},
    {.label = "remembered_without_user",
     .ini = "[Logon]\nDatabase=TEST\n",
     .users = {"scott", ""},
     .passwords = {"tiger", ""},
     .items = three,
     .selected = 2,
     .server = "test_srv",
     .instance_index_after = 2},
    {.label = "remembered_with_user",
     .ini = "[logon]\ndatabase=TEST\n",
     .users = {"", "system"},
     .passwords = {"", "manager"},
     .items = three,
     .selected = 2,
     .server = "test_srv",
     .user = "system",
     .password = "manager",
     .checked = true,
     .instance_index_after = 2},
    {.label = "earlier_index_wins",
     .ini = "[Logon]\nDatabase=TEST\n",
     .users = {"", "", "sys"},
     .passwords = {"", "", "change_on_install"},
     .instance_index_before = 3,
     .items = three,
     .selected = 3,
     .server = "dev_srv",
     .user = "sys",
     .password = "change_on_install",
     .checked = true,
     .instance_index_after = 3},
    {.label = "arrays_shorter_than_list",
     .ini = "[Logon]\nDatabase=DEV\n",
     .connect_entries = 2,
     .users = {"scott"},
     .passwords = {"tiger"},
     .items = three,
     .selected = 3,
     .instance_index_after = 3},
    {.label = "remembered_password_missing",
     .ini = "[Logon]\nDatabase=ORCL\n",
     .users = {"scott"},
     .items = three,
     .selected = 1,
     .server = "orcl_srv",
     .user = "scott",
     .checked = true,
     .instance_index_after = 1},
    {.label = "remembered_instance_gone",
     .ini = "[Logon]\nDatabase=GONE\n",
     .items = three,
     .instance_index_after = 1},
    {.label = "params_with_at",
     .ini = "[Logon]\nDatabase=None\n",
     .params = params("@remote", "TEST", "scott", 1),
     .items = three,
     .selected = 2,
     .server = "remote",
     .user = "scott",
     .focus = "sle_passwd"},
    {.label = "params_unknown_instance",
     .ini = "[Logon]\nDatabase=None\n",
     .params = params("remote@x", "NEW", "", 2),
     .items = {"ORCL", "TEST", "DEV", "NEW"},
     .server = "remote@x",
     .focus = "sle_passwd"},
    {.label = "params_disconnected_slot",
     .ini = "[Logon]\nDatabase=ORCL\n",
     .users = {"u1"},
     .passwords = {"p1"},
     .params = params("srv", "ORCL", "", 1),
     .items = three,
     .selected = 1,
     .server = "srv",
     .user = "u1",
     .password = "p1",
     .checked = true,
     .focus = "sle_passwd",
     .instance_index_after = 1},
    {.label = "params_connected_slot",
     .ini = "[Logon]\nDatabase=None\n",
     .params = params("@orcl", "ORCL", "scott", 2),
     .slot_connected = true,
     .items = three,
     .selected = 1,
     .server = "orcl",
     .user = "scott",
     .password = "tiger"},
};

class OpenEvent : public LogonFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenEvent, FillsTheDialog) {
    const OpenCase& c = GetParam();
    if (c.ini) write_ini(*c.ini);
    const char* connects[] = {"orcl_srv", "test_srv", "dev_srv"};
    for (std::size_t i = 0; i < static_cast<std::size_t>(c.instances); ++i)
        g.remembered.add(
            {three[i], i < static_cast<std::size_t>(c.connect_entries) ? connects[i] : "",
             i < c.users.size() ? c.users[i] : "", i < c.passwords.size() ? c.passwords[i] : ""});
    const auto remembered_before = g.remembered.entries();
    g.g_instance_index = c.instance_index_before;
    if (c.params) {
        g.message.PowerObjectParm = *c.params;
        // The slots before the parameters' one hold connections of their own.
        while (c.slot_connected && g.g_connection_array.UpperBound() < c.params->i_trans_index)
            nuvra::test::hold_slot(g.g_connection_array, connected_transaction());
    }

    w_logon& w = make_window();
    w.open();

    EXPECT_EQ(host.calls.front(), "fn_move_to_center");
    EXPECT_FALSE(g.message.PowerObjectParm.has_value());
    EXPECT_EQ(std::vector<std::string>(w.ddlb_instance.items().begin(), w.ddlb_instance.items().end()),
              c.items);
    EXPECT_EQ(w.ddlb_instance.selected_index(), c.selected);
    EXPECT_EQ(w.sle_server.text(), c.server);
    EXPECT_EQ(w.sle_usrid.text(), c.user);
    EXPECT_EQ(w.sle_passwd.text(), c.password);
    EXPECT_EQ(w.cbx_1.checked(), c.checked);
    ASSERT_NE(w.focused(), nullptr);
    EXPECT_EQ(w.focused()->name(), c.focus);
    EXPECT_EQ(g.g_instance_index, c.instance_index_after);
    EXPECT_EQ(g.remembered.entries(), remembered_before) << "opening changes no remembered logon";
    EXPECT_EQ(w.ii_trans_index, c.params ? c.params->i_trans_index : 0);
    EXPECT_FALSE(w.closed());
    if (!c.ini) {
        ASSERT_TRUE(runtime::FileExists(g.ini_path()));
        EXPECT_EQ(runtime::ProfileString(g.ini_path(), "Logon", "Database", "absent"), "");
        EXPECT_EQ(runtime::ProfileString(g.ini_path(), "Logon", "ServerString", "absent"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenEvent, ::testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.label); });

struct VersionCase {
    std::optional<double> version;
    const char* status;
    const char* release;
    char separator;
    const char* expected;
};

TEST_F(LogonFixture, VersionLineJoinsStatusVersionAndRelease) {
    const VersionCase cases[] = {
        {3, "", " R2", '.', "Version 3.0 R2"},
        {3.1, "Beta ", " R1", '.', "Beta Version 3.1 R1"},
        {3, "", " R2", ',', "Version 3,0 R2"},
        {12.25, "", "", '.', "Version 12.3"},
        {std::nullopt, "", " R1", '.', "Version  R1"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.expected);
        g.g_product_name = "Nuvra Test";
        g.g_nuvra_version = c.version;
        g.gs_product_status = c.status;
        g.gs_product_release = c.release;
        g.decimal_separator = c.separator;
        w_logon& w = make_window();
        w.open();
        EXPECT_EQ(w.st_product_name.text(), "Nuvra Test");
        EXPECT_EQ(w.st_product_version.text(), c.expected);
    }
}

TEST_F(LogonFixture, ExistingIniFileIsLeftAsItWas) {
    const std::string text = "; kept\r\n[Logon]\r\nDatabase=ORCL\r\n[other]\r\nx=1\r\n";
    write_ini(text);
    make_window().open();
    std::ifstream in(g.ini_path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST_F(LogonFixture, FocusInUserIdSelectsItsWholeText) {
    write_ini("[Logon]\nDatabase=ORCL\n");
    g.remembered = {{"ORCL", "orcl_srv", "scott", "tiger"}};
    w_logon& w = make_window();
    w.open();
    EXPECT_EQ(w.focused(), &w.sle_usrid);
    EXPECT_EQ(w.sle_usrid.selected_start(), 1);
    EXPECT_EQ(w.sle_usrid.selected_length(), 5);
}

}  // namespace
}  // namespace nuvra::logon::test
