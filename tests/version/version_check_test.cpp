// The Connect button's own form of the version check, given what the session
// step found as it hands it on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "connect/connect_sequence.hpp"
#include "version_server.hpp"

namespace nuvra::version {
namespace {

using runtime::Pointer;
constexpr Pointer HG = Pointer::HourGlass;
constexpr Pointer OLD = Pointer::Beam;  // the pointer saved before connecting
const std::string kRefused = "f_set_menu_status disconnected";  // wf_disconnect of the only slot

struct Box {
    std::string title;
    std::string text;  // empty: not compared
    bool operator==(const Box&) const = default;
};

struct Scenario {
    const char* what;
    const char* version_name;
    const char* base_name;
    bool dba;
    char separator;
    int answer;
    const char* upgrade_choice;
    const char* install_result;  // "failed", or the installation is done
    int upgrade_result;          // negative: the upgrade failed
    bool goes_on;
    bool disconnected;
    std::vector<Box> boxes;
    std::vector<std::string> host_calls;
    std::vector<Pointer> pointers;
};

const std::string kNonDba =
    "Non DBA account!\nInstallation (or an upgrade) on a new instance can only be done from a DBA "
    "account";
const std::string kOlder =
    "An older version of Nuvra has been detected!\nPreviously collected data will be lost. "
    "\nContinue anyway ?";
const std::string kTooOldShort =
    "The installed Tuner database objects are from a more recent\r\n"
    "version than that which is currently running on your PC.\r\n";

const Scenario scenarios[] = {
    {"same version",
     "nuvra_version_3.1",
     "nuvra_base_version_2.0",
     false,
     '.',
     0,
     "",
     "ok",
     0,
     true,
     false,
     {},
     {},
     {}},
    {"too old: refuse and end",
     "nuvra_version_3.2",
     "Not Found",
     true,
     '.',
     0,
     "",
     "ok",
     0,
     false,
     true,
     {{"Tuner Version Mismatch", kTooOldShort}},
     {kRefused},
     {OLD}},
    {"not DBA",
     "Not Found",
     "Not Found",
     false,
     '.',
     0,
     "",
     "ok",
     0,
     false,
     true,
     {{"Installation Error", kNonDba}},
     {kRefused},
     {OLD}},
    {"1.41 declined",
     "nuvra_version_1.41",
     "Not Found",
     true,
     '.',
     2,
     "",
     "ok",
     0,
     false,
     true,
     {{"Tuner Version MisMatch", kOlder}},
     {kRefused},
     {OLD}},
    {"1.41 accepted: no pointer change",
     "nuvra_version_1.41",
     "Not Found",
     true,
     '.',
     1,
     "",
     "ok",
     0,
     true,
     false,
     {{"Tuner Version MisMatch", kOlder}},
     {"w_install tuner_dba 1"},
     {}},
    {"no objects: install",
     "Not Found",
     "Not Found",
     true,
     '.',
     0,
     "",
     "ok",
     0,
     true,
     false,
     {},
     {"w_install tuner_dba 1"},
     {HG, OLD}},
    {"installation failed: ends connected",
     "Not Found",
     "Not Found",
     true,
     '.',
     0,
     "",
     "failed",
     0,
     false,
     false,
     {},
     {"w_install tuner_dba 1"},
     {HG}},
    {"3.1 over 3.05: no re-point, upgrade window",
     "nuvra_version_3.05",
     "nuvra_base_version_2.0",
     true,
     '.',
     0,
     "UPGRADE",
     "ok",
     0,
     true,
     false,
     {},
     {"w_upgrade", "fn_upgrade_server 3.05 1"},
     {HG, OLD}},
    {"upgrade converts the name again under a comma",
     "nuvra_version_3.0",
     "nuvra_base_version_2.0",
     true,
     ',',
     0,
     "UPGRADE",
     "ok",
     0,
     true,
     false,
     {},
     {"w_upgrade", "fn_upgrade_server 3 1"},
     {HG, OLD}},
    {"upgrade failed",
     "nuvra_version_3.0",
     "nuvra_base_version_2.0",
     true,
     '.',
     0,
     "UPGRADE",
     "ok",
     -1,
     false,
     true,
     {},
     {"w_upgrade", "fn_upgrade_server 3 1", kRefused},
     {HG, OLD, OLD}},
    {"install chosen",
     "nuvra_version_3.0",
     "nuvra_base_version_2.0",
     true,
     '.',
     0,
     "INSTALL",
     "ok",
     0,
     true,
     false,
     {},
     {"w_upgrade", "w_install tuner_dba 1"},
     {HG, OLD}},
    {"install chosen, failed",
     "nuvra_version_3.0",
     "nuvra_base_version_2.0",
     true,
     '.',
     0,
     "INSTALL",
     "failed",
     0,
     false,
     false,
     {},
     {"w_upgrade", "w_install tuner_dba 1"},
     {HG}},
    {"nothing chosen",
     "nuvra_version_3.0",
     "nuvra_base_version_2.0",
     true,
     '.',
     0,
     "",
     "ok",
     0,
     false,
     true,
     {},
     {"w_upgrade", kRefused},
     {OLD}},
    {"newer objects",
     "nuvra_version_3.2",
     "nuvra_base_version_3.0",
     false,
     '.',
     0,
     "",
     "ok",
     0,
     true,
     false,
     {{"Tuner Version Compatibility", ""}},
     {},
     {}},
    // The "R" goes after the separator steps: the base loses its comma too,
    // so 3.5 refuses the client (the global function would install).
    {"comma name ending in R",
     "nuvra_version_2,5R",
     "nuvra_base_version_3,5",
     true,
     '.',
     0,
     "",
     "ok",
     0,
     false,
     true,
     {{"Tuner Version Mismatch",
       kTooOldShort + "\r\nYou need to run a Tuner release between version 3.5 and 0 \r\nin order "
                      "to access this database."}},
     {kRefused},
     {OLD}},
};

class ConnectVersionCheck : public testing::VersionServer {};

TEST_F(ConnectVersionCheck, Scenarios) {
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        TearDown();
        SetUp();
        connect(s.dba ? "tuner_dba" : "tuner_user", s.dba);
        g.decimal_separator = s.separator;
        g.message.StringParm = "before";
        services.pointer = HG;  // as the attempt left it
        if (s.answer) services.answer(s.answer);
        host.upgrade_choice = s.upgrade_choice;
        host.install_result = std::string(s.install_result) == "failed"
                                  ? session::ObjectsResult::failed
                                  : session::ObjectsResult::done;
        host.upgrade_result =
            s.upgrade_result < 0 ? session::ObjectsResult::failed : session::ObjectsResult::done;
        w->sle_passwd.SetFocus();

        EXPECT_EQ(connect::ConnectSequence(*w).check_version(
                      {.slot = 1, .oldpointer = OLD},
                      {.dba = s.dba, .versions = {s.version_name, s.base_name}}),
                  s.goes_on);

        std::vector<Box> boxes;
        for (const auto& box : services.message_boxes) {
            boxes.push_back({box.title, std::string()});
        }
        for (std::size_t i = 0; i < boxes.size() && i < s.boxes.size(); ++i) {
            if (!s.boxes[i].text.empty()) boxes[i].text = services.message_boxes[i].text;
        }
        EXPECT_EQ(boxes, s.boxes);
        EXPECT_EQ(host.calls, s.host_calls);
        EXPECT_EQ(services.pointer_history, s.pointers);
        EXPECT_FALSE(services.answers_left());

        const auto& slot = g.g_connection_array.get(1);
        if (s.disconnected) {
            EXPECT_EQ(slot.b_connected, false);
            EXPECT_EQ(slot.t_sqlca, nullptr);
            EXPECT_EQ(w->focused(), &w->sle_usrid);
        } else {
            EXPECT_EQ(slot.b_connected, true);
            ASSERT_NE(slot.t_sqlca, nullptr);
            EXPECT_TRUE(slot.t_sqlca->IsConnected());
            EXPECT_EQ(w->focused(), &w->sle_passwd);
        }
        // The installation's outcome comes back as its result, not through the
        // message object.
        EXPECT_EQ(g.message.StringParm, "before");
    }
}

TEST_F(ConnectVersionCheck, AsksWithAConfirmationBoxWhoseFirstButtonGoesOn) {
    connect("tuner_dba", true);
    services.answer(1);
    EXPECT_TRUE(connect::ConnectSequence(*w).check_version(
        {.slot = 1}, {.dba = true, .versions = {"nuvra_version_1.0", "Not Found"}}));
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].icon, runtime::Icon::Question);
    EXPECT_EQ(services.message_boxes[0].buttons, runtime::Buttons::OKCancel);
    EXPECT_EQ(services.message_boxes[0].default_button, 1);
    // Version 1.0 is older than 1.42: the first button installs.
    EXPECT_TRUE(host.called("w_install tuner_dba 1"));
}

TEST_F(ConnectVersionCheck, NeverRepointsTheSynonym) {
    install("3.05", "2.0");
    connect("tuner_dba", true);
    host.upgrade_choice = "";
    EXPECT_FALSE(connect::ConnectSequence(*w).check_version(
        {.slot = 1}, {.dba = true, .versions = {"nuvra_version_3.05", "nuvra_base_version_2.0"}}));
    EXPECT_EQ(designated_version(), "nuvra_version_3.05");
}

}  // namespace
}  // namespace nuvra::version
