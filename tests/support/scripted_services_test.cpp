#include "scripted_services.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra::test {
namespace {

using runtime::Buttons;
using runtime::Icon;
using runtime::Pointer;

}  // namespace

namespace {

TEST(ScriptedServices, MessageBoxesTakeScriptedAnswersThenTheirDefault) {
    ScriptedServices s;
    s.answer(2);
    EXPECT_EQ(s.MessageBox("Nuvra Version Mismatch", "Install?", Icon::Question, Buttons::YesNo, 1),
              2);
    EXPECT_EQ(
        s.MessageBox("Nuvra Version Mismatch", "Again?", Icon::Question, Buttons::YesNoCancel, 3),
        3);
    EXPECT_EQ(s.MessageBox("Nuvra Logon Error", "Enter a user ID"), 1);
    ASSERT_EQ(s.message_boxes.size(), 3u);
    EXPECT_EQ(s.message_boxes[2].icon, Icon::Information);
    EXPECT_EQ(s.message_boxes[2].buttons, Buttons::OK);
    EXPECT_EQ(s.message_boxes[0].answer, 2);
    EXPECT_FALSE(s.answers_left());
}

TEST(ScriptedServices, SetPointerReturnsThePreviousOne) {
    ScriptedServices s;
    EXPECT_EQ(s.SetPointer(Pointer::HourGlass), Pointer::Arrow);
    EXPECT_EQ(s.SetPointer(Pointer::Arrow), Pointer::HourGlass);
    EXPECT_EQ(s.pointer_history, (std::vector<Pointer>{Pointer::HourGlass, Pointer::Arrow}));
    EXPECT_STREQ(to_string(Pointer::HourGlass), "hourglass");
    EXPECT_STREQ(to_string(Icon::StopSign), "stopsign");
    EXPECT_STREQ(to_string(Buttons::OKCancel), "okcancel");
}

TEST(ScriptedServices, PostedEventsRunAfterTheCurrentEventOnly) {
    ScriptedServices s;
    std::vector<std::string> order;
    auto event = [&] {
        s.Post([&] {
            order.push_back("posted");
            s.Post([&] { order.push_back("posted by posted"); });
        });
        order.push_back("event ends");
    };
    event();
    EXPECT_EQ(order, (std::vector<std::string>{"event ends"}));
    EXPECT_EQ(s.run_posted(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"event ends", "posted", "posted by posted"}));
}

TEST(ScriptedServices, RecordsHelpAndMicroHelp) {
    ScriptedServices s;
    s.ShowHelp(4711, "/opt/nuvra/Nuvra3.hlp", 1, 2105);
    s.SetMicroHelp("Connecting...");
    ASSERT_EQ(s.help_calls.size(), 1u);
    EXPECT_EQ(s.help_calls[0].file, "/opt/nuvra/Nuvra3.hlp");
    EXPECT_EQ(s.help_calls[0].data, 2105);
    EXPECT_EQ(s.micro_help, (std::vector<std::string>{"Connecting..."}));
}

}  // namespace
}  // namespace nuvra::test
