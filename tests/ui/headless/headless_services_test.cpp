#include "ui/headless/headless_services.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "recording_host.hpp"
#include "session/globals.hpp"
#include "ui/headless/headless_host.hpp"

namespace nuvra::ui::headless::test {
namespace {

TEST(HeadlessServices, MessageBoxIsOneLineAndTakesTheScriptedAnswer) {
    std::ostringstream out;
    HeadlessServices services(out);
    services.answers().buttons = {2, 5};
    EXPECT_EQ(services.MessageBox("Nuvra Connect Error", "first\r\nsecond\n",
                                  runtime::Icon::StopSign, runtime::Buttons::YesNo, 1),
              2);
    // An answer that names no button of the box falls back to its default.
    EXPECT_EQ(
        services.MessageBox("Nuvra", "ok?", runtime::Icon::Question, runtime::Buttons::OKCancel, 2),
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
    services.Post([&] {
        ++ran;
        services.Post([&] { ++ran; });
    });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(services.run_posted(), 2);
    EXPECT_EQ(ran, 2);
}

TEST(HeadlessHost, PrintsEachOperationButNeverThePassword) {
    session::Globals g;
    nuvra::test::RecordingHost inner(g);
    inner.upgrade_choice = "UPGRADE";
    inner.install_result = session::ObjectsResult::failed;
    std::ostringstream out;
    HeadlessHost host(inner, out);
    host.remember_password("s3cret!");
    EXPECT_EQ(host.choose_upgrade(), "UPGRADE");
    EXPECT_EQ(host.install_objects("SCOTT", 1), session::ObjectsResult::failed);
    EXPECT_EQ(out.str(),
              "host fn_scramble\nhost open_w_upgrade UPGRADE\nhost open_w_install SCOTT 1\n");
    EXPECT_EQ(inner.calls,
              (std::vector<std::string>{"fn_scramble VKMP", "w_upgrade", "w_install SCOTT 1"}));
}

}  // namespace
}  // namespace nuvra::ui::headless::test
