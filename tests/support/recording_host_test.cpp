#include "recording_host.hpp"

#include <gtest/gtest.h>

#include "runtime/window.hpp"

namespace nuvra::test {
namespace {

class RecordingHostTest : public ::testing::Test {
  protected:
    session::Globals g;
    RecordingHost host{g};
};

TEST_F(RecordingHostTest, RecordsCallsInOrderWithTheirArguments) {
    runtime::Window window;
    host.centre_window(window);
    host.set_menu_status("connected");
    host.open_instance_setup();
    host.upgrade_objects(3.1, 2);
    host.load_preferences(2);
    host.start_advisor();
    const std::vector<std::string> expected = {
        "fn_move_to_center",       "f_set_menu_status connected", "m_instance.clicked",
        "fn_upgrade_server 3.1 2", "fn_get_preferences 2",        "fn_orbil_startup",
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(host.menu_status, "connected");
}

TEST_F(RecordingHostTest, InstallAnswersTheSetResult) {
    host.install_result = session::ObjectsResult::failed;
    EXPECT_EQ(host.install_objects("scott", 2), session::ObjectsResult::failed);
    host.install_result = session::ObjectsResult::done;
    EXPECT_EQ(host.install_objects("scott", 2), session::ObjectsResult::done);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"w_install scott 2", "w_install scott 2"}));
}

TEST_F(RecordingHostTest, ScrambleRecordsTheCodeButNeverThePassword) {
    const std::string scrambled = host.remember_password("tiger");
    EXPECT_EQ(scrambled, "S:regit");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "fn_scramble VKMP");
    EXPECT_EQ(host.calls[0].find("tiger"), std::string::npos);
}

TEST_F(RecordingHostTest, SwitchConnectionClosesAndPreferencesReachTheGlobals) {
    host.switch_connection_open = true;
    EXPECT_TRUE(host.connection_list_open());
    host.close_connection_list();
    EXPECT_FALSE(host.connection_list_open());

    host.preferences = [](session::Globals& globals, int slot) {
        globals.g_connection_array.at(slot).b_batch_install_enabled = true;
    };
    ASSERT_EQ(g.g_connection_array.claim(0, nullptr), 1);
    host.load_preferences(1);
    EXPECT_EQ(g.g_connection_array.get(1).b_batch_install_enabled, true);
}

struct OrbilCase {
    std::optional<long> first_reply_length;
    long initial_length;
    std::vector<long> replies;  // what each call returns until 0
};

TEST_F(RecordingHostTest, OrbilAnswersTooSmallBuffersWithTheNeededLength) {
    host.orbil.version = "ORBIL 2.1";  // 9 characters
    const OrbilCase cases[] = {
        {std::nullopt, 100, {0}},
        {std::nullopt, 3, {1003, 0}},
        {-9, 100, {1003, 0}},  // a negative length: the caller uses its absolute value
    };
    for (const auto& c : cases) {
        host.orbil.first_reply_length = c.first_reply_length;
        auto orbil = host.create_advisor();
        long length = c.initial_length;
        std::string buffer;
        for (long expected : c.replies) {
            EXPECT_EQ(orbil->orbilgetversion(length, buffer), expected);
            if (expected == 1003) length = std::labs(length);
        }
        EXPECT_EQ(buffer, "ORBIL 2.1");
    }
    EXPECT_EQ(host.created_orbil->lengths_passed, (std::vector<long>{100, 9}));
}

TEST_F(RecordingHostTest, UpgradeAnswersTheSetChoiceAndResult) {
    host.upgrade_choice = "UPGRADE";
    host.upgrade_result = session::ObjectsResult::failed;
    EXPECT_EQ(host.choose_upgrade(), "UPGRADE");
    EXPECT_EQ(host.upgrade_objects(2.5, 1), session::ObjectsResult::failed);
    EXPECT_TRUE(host.called("w_upgrade"));
    EXPECT_TRUE(host.called("fn_upgrade_server 2.5 1"));
    EXPECT_EQ(host.main_window_handle(), host.main_handle);
}

}  // namespace
}  // namespace nuvra::test
