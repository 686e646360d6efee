#include "runtime/window.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nuvra::runtime {
namespace {

// A window with one list, one edit and a got-focus event that selects the edit's text.
class TestWindow : public Window {
  public:
    TestWindow() {
        register_control(ddlb_instance);
        register_control(sle_usrid);
    }
    Control ddlb_instance{"ddlb_instance", ControlKind::DropDownListBox};
    Control sle_usrid{"sle_usrid", ControlKind::SingleLineEdit};
    std::vector<std::string> got_focus;

  protected:
    void getfocus(Control& control) override {
        got_focus.push_back(control.name());
        if (&control == &sle_usrid)
            sle_usrid.SelectText(1, static_cast<int>(sle_usrid.text().size()));
    }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* item : {"PROD", "prod2", "Test", "dev"}) w.ddlb_instance.AddItem(item);
        w.ddlb_instance.observer = [this](Control&, Property p) { heard.push_back(p); };
    }
    TestWindow w;
    std::vector<Property> heard;
};

TEST_F(WindowTest, FindItemSearchesAfterStartWithoutRegardToCase) {
    struct Case {
        const char* text;
        int start;
        int expected;
    } const cases[] = {
        {"prod", 0, 1}, {"PROD", 1, 2}, {"prod", 2, -1}, {"te", 0, 3},    {"x", 0, -1},
        {"", 0, 1},     {"dev", 4, -1}, {"prod", -3, 1}, {"PROD2", 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.ddlb_instance.FindItem(c.text, c.start), c.expected)
            << c.text << " after " << c.start;
    }
}

TEST_F(WindowTest, SelectItemShowsTheEntryAndTellsTheObserver) {
    EXPECT_EQ(w.ddlb_instance.SelectItem(3), 3);
    EXPECT_EQ(w.ddlb_instance.selected_index(), 3);
    EXPECT_EQ(w.ddlb_instance.text(), "Test");
    EXPECT_EQ(heard, (std::vector<Property>{Property::Selection, Property::Text}));

    EXPECT_EQ(w.ddlb_instance.SelectItem(5), -1);  // no such entry: nothing changes
    EXPECT_EQ(w.ddlb_instance.selected_index(), 3);
    EXPECT_EQ(w.ddlb_instance.SelectItem(0), 0);
    EXPECT_EQ(w.ddlb_instance.selected_index(), 0);
    EXPECT_EQ(w.ddlb_instance.text(), "");
}

TEST_F(WindowTest, SortedListKeepsTheSelectionOnItsEntry) {
    Control list{"ddlb", ControlKind::DropDownListBox};
    list.sorted = true;
    EXPECT_EQ(list.AddItem("beta"), 1);
    EXPECT_EQ(list.AddItem("delta"), 2);
    list.SelectItem(2);
    EXPECT_EQ(list.AddItem("Alpha"), 1);
    EXPECT_EQ(std::vector<std::string>(list.items().begin(), list.items().end()),
              (std::vector<std::string>{"Alpha", "beta", "delta"}));
    EXPECT_EQ(list.selected_index(), 3);
}

TEST_F(WindowTest, ObserverHearsOnlyRealChanges) {
    w.ddlb_instance.set_enabled(true);  // already enabled
    w.ddlb_instance.set_enabled(false);
    w.ddlb_instance.set_visible(false);
    w.ddlb_instance.set_checked(true);
    w.ddlb_instance.set_text("x");
    w.ddlb_instance.set_text("x");
    EXPECT_EQ(heard, (std::vector<Property>{Property::Enabled, Property::Visible, Property::Checked,
                                            Property::Text}));
}

TEST_F(WindowTest, SetFocusRunsTheGotFocusEventAndMovesTheFocus) {
    std::vector<Control*> focus_moves;
    w.focus_observer = [&](Control* c) { focus_moves.push_back(c); };
    w.sle_usrid.set_text("scott");
    EXPECT_EQ(w.find("sle_usrid"), &w.sle_usrid);
    EXPECT_EQ(w.find("nothing"), nullptr);
    EXPECT_EQ(w.sle_usrid.SetFocus(), 1);
    EXPECT_EQ(w.focused(), &w.sle_usrid);
    EXPECT_EQ(w.got_focus, (std::vector<std::string>{"sle_usrid"}));
    EXPECT_EQ(std::pair(w.sle_usrid.selected_start(), w.sle_usrid.selected_length()),
              std::pair(1, 5));
    EXPECT_EQ(focus_moves, (std::vector<Control*>{&w.sle_usrid}));

    Control loose{"loose", ControlKind::CommandButton};
    EXPECT_EQ(loose.SetFocus(), -1);
}

TEST_F(WindowTest, CloseWithReturnLeavesTheResultInTheMessageObject) {
    Message message;
    std::optional<double> heard_result;
    w.close_observer = [&](double r) { heard_result = r; };
    EXPECT_FALSE(w.closed());
    w.CloseWithReturn(message, -1);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.result(), -1.0);
    EXPECT_EQ(message.DoubleParm, -1.0);
    EXPECT_EQ(heard_result, -1.0);
}

}  // namespace
}  // namespace nuvra::runtime
