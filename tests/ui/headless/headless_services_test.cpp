#include <gtest/gtest.h>

#include <sstream>

#include "session/globals.hpp"
#include "ui/headless/headless_host.hpp"
#include "ui/headless/headless_services.hpp"

namespace nuvra::ui::headless::test {
namespace {

TEST(HeadlessServices, MessageBoxIsOneLineAndTakesTheScriptedAnswer) {
    std::ostringstream out;
    HeadlessServices services(out);
    services.answers().buttons = {2, 5};
    EXPECT_EQ(services.MessageBox("Nuvra Connect Error", "first\r\nsecond\n", runtime::Icon::StopSign,
                                  runtime::Buttons::YesNo, 1),
              2);
    // An answer that names no button of the box falls back to its default.
    EXPECT_EQ(services.MessageBox("Nuvra", "ok?", runtime::Icon::Question,
                                  runtime::Buttons::OKCancel, 2),
              2);
    EXPECT_EQ(services.MessageBox("Nuvra", "again"), 1);
    services.SetMicroHelp("Connecting...");
    EXPECT_EQ(out.str(),
              "message-box Nuvra Connect Error | first\\r\\nsecond\\n\n"
              "message-box Nuvra | ok?\n"
              "message-box Nuvra | again\n"
              "status Connecting...\n");
}

TEST(HeadlessServices, PostedEventsWaitForTheRunner) {
    std::ostringstream out;
    HeadlessServices services(out);
    int ran = 0;
    services.Post([&] { ++ran; services.Post([&] { ++ran; }); });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(services.run_posted(), 2);
    EXPECT_EQ(ran, 2);
}

TEST(HeadlessHost, NeverPrintsOrStoresThePassword) {
    session::Globals g;
    std::ostringstream out;
    ScriptAnswers answers;
    HeadlessHost host(g, out, answers);
    const std::string stored = host.fn_scramble("s3cret!", "VKMP");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(out.str(), "host fn_scramble\n");
}

TEST(HeadlessHost, UpgradeChoicesComeFromTheScriptInTurn) {
    session::Globals g;
    std::ostringstream out;
    ScriptAnswers answers;
    answers.choices = {"UPGRADE"};
    HeadlessHost host(g, out, answers);
    EXPECT_EQ(host.open_w_upgrade(), "UPGRADE");
    EXPECT_EQ(host.open_w_upgrade(), "");
    host.install_result = "failed";
    host.open_w_install("SCOTT");
    EXPECT_EQ(g.message.StringParm, "failed");
    EXPECT_EQ(out.str(), "host open_w_upgrade UPGRADE\nhost open_w_upgrade \nhost open_w_install SCOTT\n");
}

}  // namespace
}  // namespace nuvra::ui::headless::test
