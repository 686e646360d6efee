// Preferences, help, centring and the advisor as the host hands them out.
#include <gtest/gtest.h>

#include <fstream>

#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using HostServicesTest = HostFixture;

TEST_F(HostServicesTest, PreferencesFromTheIniFileWithDefaults) {
    Workbench& w = start();
    const std::string ini = w.g.ini_path();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    w.host.load_preferences(2);
    auto slot = w.g.g_connection_array.get(2);
    EXPECT_EQ(slot.b_batch_install_enabled, false);
    EXPECT_FALSE(slot.b_use_spacer_stats);
    EXPECT_EQ(slot.l_full_table_scan_warning_threshold, 0);
    EXPECT_EQ(slot.s_show_stats, "");
    EXPECT_EQ(slot.i_repository_instance, 0);

    runtime::SetProfileString(ini, "Preferences", "batch_install_enabled", "1");
    runtime::SetProfileString(ini, "Preferences", "use_spacer_stats", "1");
    runtime::SetProfileString(ini, "Preferences", "full_table_scan_warning_threshold", "5000");
    runtime::SetProfileString(ini, "Preferences", "show_stats", "ALL");
    runtime::SetProfileString(ini, "Preferences", "repository_instance", "not a number");
    w.host.load_preferences(2);
    slot = w.g.g_connection_array.get(2);
    EXPECT_EQ(slot.b_batch_install_enabled, true);
    EXPECT_TRUE(slot.b_use_spacer_stats);
    EXPECT_EQ(slot.l_full_table_scan_warning_threshold, 5000);
    EXPECT_EQ(slot.s_show_stats, "ALL");
    EXPECT_EQ(slot.i_repository_instance, 0);
}

TEST_F(HostServicesTest, BatchPreferenceShowsTheBatchMenusAfterALogon) {
    Workbench& w = start();
    runtime::SetProfileString(w.g.ini_path(), "Preferences", "batch_install_enabled", "1");
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    EXPECT_TRUE(w.host.menu_state().batch_shown);
    EXPECT_EQ(w.g.gs_orbil_version, "v3.1") << "the advisor's version after its 1003 retry";
}

TEST_F(HostServicesTest, HelpShowsTheConnectTopic) {
    Workbench& w = start();
    w.host.show_help(1, w.host.help_file(), 1, 2105);
    EXPECT_EQ(w.ui.help_title, "Connecting to a database");
    EXPECT_NE(w.ui.help_text.find("Save User ID and Password"), std::string::npos);
    EXPECT_NE(w.ui.help_text.find("Setup..."), std::string::npos);
    EXPECT_TRUE(w.services.message_boxes.empty());
}

// The help says what the logon really does: a fresh server is installed
// without a question, and the connect string takes every form the client does.
TEST_F(HostServicesTest, HelpTellsWhatTheConnectWindowDoes) {
    Workbench& w = start();
    w.host.show_help(1, w.host.help_file(), 1, 2105);
    EXPECT_EQ(w.ui.help_text.find("offers to install"), std::string::npos);
    for (const char* said : {"installs them at once, without a question", "dbhost:1521/ORCL",
                             "(DESCRIPTION=...)", "TWO_TASK", "SYS AS SYSDBA"})
        EXPECT_NE(w.ui.help_text.find(said), std::string::npos) << said;
}

TEST_F(HostServicesTest, HelpContentsShowsEveryTopic) {
    Workbench& w = start();
    constexpr int kHelpContents = 3;
    w.host.show_help(1, w.host.help_file(), kHelpContents, 0);
    EXPECT_EQ(w.ui.help_title, "Nuvra Help");
    EXPECT_TRUE(w.ui.help_text.starts_with("The workbench window\n\n")) << w.ui.help_text;
    EXPECT_NE(w.ui.help_text.find("\n\n\nConnecting to a database\n\n"), std::string::npos);
    EXPECT_TRUE(w.services.message_boxes.empty());

    std::ofstream(dir / "empty.hlp") << "no topic here\n";
    w.host.show_help(1, (dir / "empty.hlp").string(), kHelpContents, 0);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("has no topics."), std::string::npos);
}

TEST_F(HostServicesTest, HelpWithoutFileOrTopicSaysSo) {
    Workbench& w = start();
    w.host.show_help(1, w.g.g_directory_name + "missing.hlp", 1, 2105);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("cannot be found"), std::string::npos);
    std::ofstream(dir / "other.hlp") << "[1]\nOne\n\ntext\n[21050]\nNot this\n";
    w.host.show_help(1, (dir / "other.hlp").string(), 1, 2105);
    ASSERT_EQ(w.services.message_boxes.size(), 2u);
    EXPECT_NE(w.services.message_boxes[1].text.find("has no topic 2105"), std::string::npos);
    EXPECT_TRUE(w.ui.help_text.empty());
}

TEST_F(HostServicesTest, MoveToCenterUsesTheScreenInLayoutUnits) {
    Workbench& w = start();
    runtime::Window window;
    window.geometry = {673, 437, 1459, 1401};
    w.host.centre_window(window);
    EXPECT_EQ(window.geometry.x, (6000 - 1459) / 2);
    EXPECT_EQ(window.geometry.y, (3600 - 1401) / 2);
    w.host.set_screen_units(1000, 1000);
    w.host.centre_window(window);
    EXPECT_EQ(window.geometry.x, 0) << "never off the screen's left edge";
    EXPECT_EQ(window.geometry.width, 1459);
}

}  // namespace
}  // namespace nuvra::host::test
