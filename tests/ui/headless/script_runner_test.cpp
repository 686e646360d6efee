#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "connect_as.hpp"
#include "headless_fixture.hpp"
#include "hold_slot.hpp"
#include "runtime/profile.hpp"

namespace nuvra::ui::headless::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(HeadlessFixture, WholeLogonOpensPicksTypesAndCancels) {
    const Lines printed = run(R"(# a first start with two remembered instances
remember ORCL orcl_srv scott
remember TEST test_srv
open
pick TEST
type sle_usrid system
type sle_passwd man ager
show
click cb_cancel
)");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(printed, (Lines{
                           "opened Connect",
                           "host fn_move_to_center Connect",
                           "title Connect",
                           "text st_product_name Nuvra",
                           "text st_product_version Version 3.1 R1",
                           "list ddlb_instance ORCL | TEST",
                           "selected ddlb_instance 2 TEST",
                           "text sle_server test_srv",
                           "text sle_usrid system",
                           "text sle_passwd ****",
                           "check cbx_1 on",
                           "focus sle_passwd selected none",
                           "menu disconnected",
                           "closed -1",
                       }));
    EXPECT_EQ(g.message.DoubleParm, -1);
    EXPECT_EQ(g.g_instance_index, 2);
    EXPECT_EQ(runner.window(), nullptr);
    EXPECT_TRUE(runtime::FileExists(g.ini_path()));
}

// Neither the mask nor the selection in the password field tells its length.
TEST_F(HeadlessFixture, ShowNeverTellsAPasswordsLength) {
    for (const char* password : {"x", "tiger", "a much longer pass phrase of 40 letters"}) {
        SCOPED_TRACE(password);
        const Lines printed = run("remember ORCL orcl_srv scott \"" + std::string(password) +
                                  "\"\nopen\nfocus sle_passwd\nshow\nclick cb_cancel\n");
        EXPECT_EQ(status, 0) << err.str();
        ASSERT_GE(printed.size(), 13u);
        EXPECT_EQ(printed[9], "text sle_passwd ****");
        EXPECT_EQ(printed[11], "focus sle_passwd selected all");
        g.remembered = {};
    }
}

TEST_F(HeadlessFixture, SetupClosesBeforeTheInstanceSetupRuns) {
    EXPECT_EQ(
        run("open\nclick cb_define\n"),
        (Lines{"opened Connect", "host fn_move_to_center Connect", "menu disconnected", "closed -1",
               "host m_instance_clicked", "instances 0 (set-up cancelled: no input in a script)"}));
    EXPECT_EQ(status, 0) << err.str();
}

TEST_F(HeadlessFixture, HelpAndFocusLeaveTheWindowOpen) {
    make_server({"scott"});
    nuvra::test::hold_slot(g.g_connection_array,
                           nuvra::test::connect_as(*g.db_interfaces, "orcl", "scott", "secret"));
    const Lines printed =
        run("open\ntype sle_server \"  far away \"\nfocus sle_usrid\nfocus sle_server\nshow\n"
            "click cb_1\nclick cb_cancel\n");
    EXPECT_EQ(status, 0) << err.str();
    ASSERT_EQ(printed.size(), 15u);
    EXPECT_EQ(printed[7], "text sle_server   far away ");
    // The field selects its whole text when it gets the focus.
    EXPECT_EQ(printed[11], "focus sle_server selected 1 11");
    EXPECT_EQ(printed[12], "help " + g.g_directory_name + "Nuvra3.hlp 1 2105");
    // This directory has no help file: the workbench says so.
    EXPECT_EQ(printed[13], "message-box Nuvra Help | The help file " + g.g_directory_name +
                               "Nuvra3.hlp cannot be found or read.");
    EXPECT_EQ(printed[14], "closed -1");  // connections open: menus untouched
}

TEST_F(HeadlessFixture, ChosenUpgradeOptionReachesTheHost) {
    run("choose INSTALL\nchoose \"\"\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(host.choose_upgrade(), "INSTALL");
    EXPECT_EQ(host.choose_upgrade(), "");
}

TEST_F(HeadlessFixture, OpenWithParametersFillsFromThem) {
    std::ofstream(g.ini_path()) << "[Logon]\nDatabase=None\n";
    const Lines printed = run(
        "remember ORCL orcl_srv\nremember TEST test_srv\nopen 1 @remote TEST scott \"\"\nshow\n");
    EXPECT_EQ(status, 0) << err.str();
    const Lines expected_tail{"selected ddlb_instance 2 TEST",
                              "text sle_server remote",
                              "text sle_usrid scott",
                              "text sle_passwd ",
                              "check cbx_1 off",
                              "focus sle_passwd selected none"};
    ASSERT_GE(printed.size(), 10u);
    EXPECT_EQ(Lines(printed.begin() + 6, printed.begin() + 12), expected_tail);
    ASSERT_NE(runner.window(), nullptr);
    EXPECT_EQ(runner.window()->ii_trans_index, 1);
}

TEST_F(HeadlessFixture, SlotsListTheSlotArray) {
    auto& slots = g.g_connection_array;
    // Slot 1 was taken down again and its mark set null by the host; slot 2
    // holds the host's only connection.
    const auto fresh = [&] { return std::make_shared<db::Transaction>(*g.db_interfaces); };
    slots.release(nuvra::test::hold_slot(slots, fresh(), nuvra::test::Sequence::running), 0);
    slots.at(1).b_connected = std::nullopt;
    ASSERT_EQ(nuvra::test::hold_slot(slots, fresh()), 2);
    slots.at(2).s_userid = "SCOTT";
    slots.at(2).s_database_name = "ORCL";
    slots.at(2).dbl_version_number = 7.3;
    EXPECT_EQ(run("slots\n"),
              (Lines{"slots default=2 active=2 connections=1",
                     "slot 1 null user= database= release=0 transaction=no",
                     "slot 2 connected user=SCOTT database=ORCL release=7.3 transaction=yes"}));
}

TEST_F(HeadlessFixture, PointerGoesBackToTheArrowWhenALineEnds) {
    services.SetPointer(runtime::Pointer::HourGlass);
    run("slots\n");
    EXPECT_EQ(services.pointer(), runtime::Pointer::Arrow);
}

struct BadScript {
    const char* script;
    const char* error;
};

TEST_F(HeadlessFixture, BadLineIsNamedAndStopsTheRun) {
    const BadScript cases[] = {
        {"open\nfrobnicate\nclick cb_cancel\n", "line 2: unknown command \"frobnicate\""},
        {"show\n", "line 1: show: no window is open"},
        {"# c\n\nopen\npick NOPE\n", "line 4: pick: the instance list has no entry \"NOPE\""},
        {"open\ntype st_1 x\n", "line 2: type: st_1 is no entry field"},
        {"open\nfocus st_1\n", "line 2: focus: st_1 cannot take the focus"},
        {"open\nclick sle_usrid\n", "line 2: click: sle_usrid is no button"},
        {"open\ncheck maybe\n", "line 2: check needs on or off"},
        {"answer 7\n", "line 1: answer needs a button number from 1 to 3"},
        {"open \"1\n", "line 1: open: unterminated quote"},
        {"open x\n", "line 1: open: the slot must be a number from 1"},
        {"open\nopen\n", "line 2: open: the Connect window is already open"},
        {"remember ORCL\n", "line 1: remember needs NAME CONNECT [USER [PASSWORD]]"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.script);
        err.str("");
        const Lines printed = run(c.script);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err.str(), std::string(c.error) + "\n");
        for (const std::string& line : printed) EXPECT_NE(line, "closed -1");
        if (runner.window()) runner.execute("click cb_cancel");
        out.str("");
    }
}

}  // namespace
}  // namespace nuvra::ui::headless::test
