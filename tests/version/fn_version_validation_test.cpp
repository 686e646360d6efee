#include "version/fn_version_validation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "version_server.hpp"

namespace nuvra::version {
namespace {

using runtime::Pointer;

struct Scenario {
    const char* what;
    std::optional<std::string> installed;  // number text of the version table
    std::optional<std::string> base;
    bool dba;
    int answer;                                 // to the confirmation box, 0 for none
    const char* upgrade_choice;                 // what w_upgrade leaves in i_option
    std::optional<std::string> install_result;  // "failed", or the installation is done
    int upgrade_result;                         // negative: the upgrade failed
    int result;
    std::vector<std::string> host_calls;
    std::vector<std::string> box_titles;
};

const Scenario scenarios[] = {
    {"same version", "3.1", "2.0", false, 0, "", "ok", 0, 1, {}, {}},
    {"no objects, installation succeeds",
     std::nullopt,
     std::nullopt,
     true,
     0,
     "",
     "ok",
     0,
     1,
     {"w_install tuner_dba 1"},
     {}},
    {"no objects, installation failed",
     std::nullopt,
     std::nullopt,
     true,
     0,
     "",
     "failed",
     0,
     -1,
     {"w_install tuner_dba 1"},
     {}},
    {"no objects, not DBA",
     std::nullopt,
     std::nullopt,
     false,
     0,
     "",
     "ok",
     0,
     0,
     {},
     {"Tuner Installation Error"}},
    {"objects 1.41, go on",
     "1.41",
     std::nullopt,
     true,
     1,
     "",
     "ok",
     0,
     1,
     {"w_install tuner_dba 1"},
     {"Tuner Version MisMatch Detected"}},
    {"objects 1.41, declined",
     "1.41",
     std::nullopt,
     true,
     2,
     "",
     "ok",
     0,
     0,
     {},
     {"Tuner Version MisMatch Detected"}},
    {"objects exactly 1.42",
     "1.42",
     std::nullopt,
     true,
     0,
     "",
     "ok",
     0,
     1,
     {"w_install tuner_dba 1"},
     {}},
    {"upgrade chosen",
     "3.0",
     "2.0",
     true,
     0,
     "UPGRADE",
     "ok",
     0,
     1,
     {"w_upgrade", "fn_upgrade_server 3 1"},
     {}},
    {"upgrade failed",
     "3.0",
     "2.0",
     true,
     0,
     "UPGRADE",
     "ok",
     -1,
     0,
     {"w_upgrade", "fn_upgrade_server 3 1"},
     {}},
    {"install chosen",
     "3.0",
     "2.0",
     true,
     0,
     "INSTALL",
     "ok",
     0,
     1,
     {"w_upgrade", "w_install tuner_dba 1"},
     {}},
    {"install chosen, failed",
     "3.0",
     "2.0",
     true,
     0,
     "INSTALL",
     "failed",
     0,
     -1,
     {"w_upgrade", "w_install tuner_dba 1"},
     {}},
    {"nothing chosen", "3.0", "2.0", true, 0, "", "ok", 0, 0, {"w_upgrade"}, {}},
    {"too old", "3.2", std::nullopt, true, 0, "", "ok", 0, 0, {}, {"Tuner Version Mismatch"}},
    {"newer objects", "3.2", "3.0", false, 0, "", "ok", 0, 1, {}, {"Tuner Version Compatibility"}},
    // The "R" goes before the separator steps: the base keeps its comma and reads as 0.
    {"comma name ending in R",
     "2,5R",
     "3,5",
     true,
     0,
     "",
     "ok",
     0,
     1,
     {"w_install tuner_dba 1"},
     {}},
};

class FnVersionValidation : public testing::VersionServer {};

TEST_F(FnVersionValidation, Scenarios) {
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        TearDown();
        SetUp();
        install(s.installed, s.base);
        connect(s.dba ? "tuner_dba" : "tuner_user", s.dba);
        if (s.answer) services.answer(s.answer);
        host.upgrade_choice = s.upgrade_choice;
        host.install_result = s.install_result == "failed" ? session::ObjectsResult::failed
                                                           : session::ObjectsResult::done;
        host.upgrade_result =
            s.upgrade_result < 0 ? session::ObjectsResult::failed : session::ObjectsResult::done;
        g.message.StringParm = "before";

        EXPECT_EQ(fn_version_validation(*w), s.result);
        EXPECT_EQ(host.calls, s.host_calls);
        std::vector<std::string> titles;
        for (const auto& box : services.message_boxes) titles.push_back(box.title);
        EXPECT_EQ(titles, s.box_titles);
        EXPECT_FALSE(services.answers_left());
        // The installation's outcome comes back as its result, not through the
        // message object.
        EXPECT_EQ(g.message.StringParm, "before");
        // The global function never disconnects.
        EXPECT_TRUE(g.g_connection_array.get(1).t_sqlca->IsConnected());
    }
}

TEST_F(FnVersionValidation, UpgradeAndInstallShowTheHourglassAndLeaveIt) {
    install("3.0", "2.0");
    connect("tuner_dba", true);
    host.upgrade_choice = "UPGRADE";
    EXPECT_EQ(fn_version_validation(*w), 1);
    EXPECT_EQ(services.pointer_history, std::vector<Pointer>{Pointer::HourGlass});
    EXPECT_EQ(w->i_option, "UPGRADE");
}

TEST_F(FnVersionValidation, TextsAsWritten) {
    install("3.5", "3.2");
    connect("tuner_dba", true);
    EXPECT_EQ(fn_version_validation(*w), 0);
    install("1.41", "0");
    services.answer(2);
    EXPECT_EQ(fn_version_validation(*w), 0);
    install("3.2", "3.0");
    EXPECT_EQ(fn_version_validation(*w), 1);
    g.g_connection_array.at(1).s_isdba = "";
    install("3.0", "3.0");
    EXPECT_EQ(fn_version_validation(*w), 0);

    ASSERT_EQ(services.message_boxes.size(), 4u);
    const auto& too_old = services.message_boxes[0];
    EXPECT_EQ(too_old.text,
              "The installed Tuner database objects are from a more recent\r\n"
              "version than that which is currently running on your PC.\r\n"
              "\r\nYou need to run a Tuner release between version 3.2 and 3.5 \r\n"
              "in order to access this database.");
    EXPECT_EQ(too_old.icon, runtime::Icon::Information);
    EXPECT_EQ(too_old.buttons, runtime::Buttons::OK);
    const auto& ask = services.message_boxes[1];
    EXPECT_EQ(ask.text,
              "An older version of Tuner has been detected!\n"
              "Previously collected data will be lost. \nContinue anyway ?");
    EXPECT_EQ(ask.icon, runtime::Icon::Question);
    EXPECT_EQ(ask.buttons, runtime::Buttons::OKCancel);
    EXPECT_EQ(ask.default_button, 1);
    EXPECT_EQ(services.message_boxes[2].text,
              "This version will run, but a more recent version of Tuner objects are installed "
              "on the database. \r\n\r\nThe latest version of Tuner should be acquired to take "
              "advantage of all new features.");
    EXPECT_EQ(services.message_boxes[3].text,
              "Non DBA account !\nInstallation (or an upgrade) on a new instance can only be "
              "done from a DBA account");
}

TEST_F(FnVersionValidation, TooOldWithoutBaseGivesTheShortText) {
    install("3.2", std::nullopt);
    connect("tuner_user", false);
    EXPECT_EQ(fn_version_validation(*w), 0);
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text,
              "The installed Tuner database objects are from a more recent\r\n"
              "version than that which is currently running on your PC.\r\n");
}

TEST_F(FnVersionValidation, RepointsTheSynonymToTheClientsTable) {
    install("3.05", "2.0");
    connect("tuner_dba", true);
    EXPECT_EQ(fn_version_validation(*w), 1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(services.message_boxes.empty());
    EXPECT_EQ(designated_version(), "nuvra_version_3.1");
}

TEST_F(FnVersionValidation, RepointsUnderADecimalComma) {
    install("3,05", "2,0");
    connect("tuner_dba", true);
    g.decimal_separator = ',';
    EXPECT_EQ(fn_version_validation(*w), 1);
    EXPECT_EQ(designated_version(), "nuvra_version_3,1");
}

TEST_F(FnVersionValidation, RepointWhoseDropFailsChangesNothing) {
    // The slot claims DBA, but the server refuses the account the drop.
    install("3.05", "2.0");
    connect("tuner_user", true);
    EXPECT_EQ(fn_version_validation(*w), 0);
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].title, "Tuner Version Mismatch");
    EXPECT_NE(services.message_boxes[0].text.find("1031:ORA-01031: insufficient privileges"),
              std::string::npos)
        << services.message_boxes[0].text;
    EXPECT_EQ(designated_version(), "nuvra_version_3.05");
}

TEST_F(FnVersionValidation, RepointWhoseCreateFailsPutsTheOldSynonymBack) {
    // A decimal separator that cannot stand in a quoted name makes the
    // create fail after the drop; 305e-2 reads as 3.05 under it.
    point("NUVRA_VERSION", "nuvra_version_305e-2");
    connect("tuner_dba", true);
    g.decimal_separator = '"';
    EXPECT_EQ(fn_version_validation(*w), 0);
    ASSERT_EQ(services.message_boxes.size(), 1u);
    const std::string& text = services.message_boxes[0].text;
    EXPECT_NE(text.find("It still designates nuvra_version_305e-2."), std::string::npos) << text;
    EXPECT_EQ(designated_version(), "nuvra_version_305e-2");
}

TEST_F(FnVersionValidation, RepointThatCannotRestoreSaysSo) {
    // The old name itself holds the separator, so it cannot be quoted back.
    point("NUVRA_VERSION", "nuvra_version_3\"05");
    connect("tuner_dba", true);
    g.decimal_separator = '"';
    EXPECT_EQ(fn_version_validation(*w), 0);
    ASSERT_EQ(services.message_boxes.size(), 1u);
    const std::string& text = services.message_boxes[0].text;
    EXPECT_NE(text.find("could not be restored"), std::string::npos) << text;
    EXPECT_EQ(designated_version(), std::string(kNotFound));
}

}  // namespace
}  // namespace nuvra::version
