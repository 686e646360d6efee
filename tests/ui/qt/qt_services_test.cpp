// The Qt services: message boxes, the wait cursor and posted events.
#include <QCursor>
#include <QTest>

#include "qt_fixture.hpp"

namespace nuvra::ui::qt::test {
namespace {

using runtime::Buttons;
using runtime::Icon;
using B = QMessageBox::StandardButton;

struct BoxCase {
    Icon icon;
    Buttons buttons;
    int default_button;
    QMessageBox::Icon shown_icon;
    B shown_default;
    B pressed;
    int answer;  // the pressed button's number in the platform's order
};

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, NumbersButtonsInThePlatformsOrder) {
    const BoxCase& c = GetParam();
    QtServices services;
    BoxAnswerer person(c.pressed);
    EXPECT_EQ(services.MessageBox("Nuvra Title", "the text", c.icon, c.buttons, c.default_button),
              c.answer);
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].title, "Nuvra Title");
    EXPECT_EQ(person.seen[0].text, "the text");
    EXPECT_EQ(person.seen[0].icon, c.shown_icon);
    EXPECT_EQ(person.seen[0].default_button, c.shown_default);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(
        BoxCase{Icon::Information, Buttons::OK, 1, QMessageBox::Information, B::Ok, B::Ok, 1},
        BoxCase{Icon::StopSign, Buttons::OKCancel, 1, QMessageBox::Critical, B::Ok, B::Cancel, 2},
        BoxCase{Icon::Question, Buttons::YesNo, 2, QMessageBox::Question, B::No, B::Yes, 1},
        BoxCase{Icon::Exclamation, Buttons::YesNoCancel, 3, QMessageBox::Warning, B::Cancel, B::No,
                2},
        BoxCase{Icon::None, Buttons::RetryCancel, 1, QMessageBox::NoIcon, B::Retry, B::Retry, 1},
        BoxCase{Icon::StopSign, Buttons::AbortRetryIgnore, 9, QMessageBox::Critical, B::Abort,
                B::Ignore, 3}));

TEST(QtServicesTest, HourglassIsTheWaitCursorAndGoesBackWithTheModel) {
    QtServices services;
    services.run_event([&] {
        EXPECT_EQ(services.SetPointer(runtime::Pointer::HourGlass), runtime::Pointer::Arrow);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(services.SetPointer(runtime::Pointer::HourGlass), runtime::Pointer::HourGlass);
        EXPECT_EQ(services.SetPointer(runtime::Pointer::Arrow), runtime::Pointer::HourGlass);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        services.SetPointer(runtime::Pointer::HourGlass);
    });
    // An event's pointer lasts only until the event ends.
    EXPECT_EQ(services.pointer(), runtime::Pointer::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtServicesTest, PostedEventsRunAfterTheEventEvenAcrossAMessageBox) {
    QtServices services;
    std::vector<std::string> ran;
    BoxAnswerer person(QMessageBox::Ok);
    services.run_event([&] {
        services.Post([&] {
            ran.push_back("posted");
            services.Post([&] { ran.push_back("posted by posted"); });
        });
        // A message box spins the event loop inside the event: still not yet.
        services.MessageBox("t", "x");
        QApplication::processEvents();
        ran.push_back("event end");
    });
    EXPECT_EQ(ran, std::vector<std::string>{"event end"});
    ASSERT_TRUE(wait_until([&] { return ran.size() == 3u; }));
    EXPECT_EQ(ran[1], "posted");
    EXPECT_EQ(ran[2], "posted by posted");
}

TEST(QtServicesTest, StatusTextReachesTheFrameOnceItExists) {
    QtServices services;
    services.SetMicroHelp("Connecting...");
    std::vector<std::string> shown;
    services.set_status_sink([&](const std::string& text) { shown.push_back(text); });
    services.SetMicroHelp("DEMO demo is now current.");
    EXPECT_EQ(shown, (std::vector<std::string>{"Connecting...", "DEMO demo is now current."}));
}

}  // namespace
}  // namespace nuvra::ui::qt::test
