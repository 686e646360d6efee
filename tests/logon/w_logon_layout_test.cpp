#include "logon/w_logon_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logon_fixture.hpp"

namespace nuvra::logon::test {
namespace {

using runtime::ControlKind;
using runtime::rgb;

TEST_F(LogonFixture, WindowTakesTitlePositionSizeAndColourFromTheLayout) {
    w_logon& w = make_window();
    EXPECT_EQ(w.title, "Connect");
    EXPECT_EQ(w.geometry.x, 673);
    EXPECT_EQ(w.geometry.y, 437);
    EXPECT_EQ(w.geometry.width, 1459);
    EXPECT_EQ(w.geometry.height, 1401);
    EXPECT_EQ(w.background_color, rgb(160, 160, 164));
}

TEST_F(LogonFixture, ControlsAreRegisteredInCreateOrder) {
    w_logon& w = make_window();
    std::vector<std::string> names;
    for (const runtime::Control* c : w.controls()) names.push_back(c->name());
    const std::vector<std::string> expected{"cb_define",
                                            "st_product_version",
                                            "cbx_1",
                                            "cb_1",
                                            "ddlb_instance",
                                            "sle_passwd",
                                            "sle_server",
                                            "sle_usrid",
                                            "st_4",
                                            "st_3",
                                            "st_2",
                                            "st_1",
                                            "cb_cancel",
                                            "cb_ok",
                                            "st_product_name",
                                            "st_6",
                                            "st_7"};
    EXPECT_EQ(names, expected);
    for (const runtime::Control* c : w.controls()) EXPECT_EQ(c->window(), &w) << c->name();
}

struct Expected {
    const char* name;
    ControlKind kind;
    int x, y, width, height, tab_order;
    const char* text;
    const char* face;
    int points;
    bool bold;
    bool enabled;
    bool border;
};

// Geometry, tab order, initial text, font, enabled and border of every control.
TEST_F(LogonFixture, EveryControlHasItsLayout) {
    const Expected table[] = {
        {"st_product_name", ControlKind::StaticText, 60, 61, 1308, 273, 0, "Nuvra", "Arial", 18,
         true, true, true},
        {"st_product_version", ControlKind::StaticText, 151, 181, 1121, 69, 0, "Version", "Arial",
         12, false, true, false},
        {"st_6", ControlKind::StaticText, 60, 337, 1308, 689, 0, "", "Arial", 10, true, false,
         true},
        {"st_1", ControlKind::StaticText, 165, 409, 298, 69, 0, "Instance", "Arial", 10, true,
         false, false},
        {"ddlb_instance", ControlKind::DropDownListBox, 481, 397, 705, 645, 10, "", "MS Sans Serif",
         8, true, true, true},
        {"st_2", ControlKind::StaticText, 165, 565, 298, 69, 0, "Connect String", "Arial", 10, true,
         false, false},
        {"sle_server", ControlKind::SingleLineEdit, 481, 557, 705, 85, 20, "", "MS Sans Serif", 8,
         true, true, true},
        {"st_3", ControlKind::StaticText, 165, 729, 298, 69, 0, "User ID", "Arial", 10, true, false,
         false},
        {"sle_usrid", ControlKind::SingleLineEdit, 481, 721, 705, 85, 30, "", "MS Sans Serif", 8,
         true, true, true},
        {"st_4", ControlKind::StaticText, 165, 889, 298, 69, 0, "Password", "Arial", 10, true,
         false, false},
        {"sle_passwd", ControlKind::SingleLineEdit, 481, 881, 705, 85, 40, "", "MS Sans Serif", 8,
         true, true, true},
        {"st_7", ControlKind::StaticText, 60, 1025, 1308, 113, 0, "", "Arial", 10, true, false,
         true},
        {"cbx_1", ControlKind::CheckBox, 220, 1041, 1025, 69, 50, "Sa&ve User ID and Password",
         "Arial", 10, true, true, false},
        {"cb_ok", ControlKind::CommandButton, 87, 1165, 289, 97, 60, "Co&nnect", "Arial", 10, true,
         true, false},
        {"cb_define", ControlKind::CommandButton, 407, 1165, 289, 97, 70, "&Setup...", "Arial", 10,
         true, true, false},
        {"cb_1", ControlKind::CommandButton, 727, 1165, 289, 97, 80, "Hel&p", "Arial", 10, true,
         true, false},
        {"cb_cancel", ControlKind::CommandButton, 1047, 1165, 289, 97, 90, "Cancel", "Arial", 10,
         true, true, false},
    };
    ASSERT_EQ(logon_control_layout().size(), std::size(table));
    w_logon& w = make_window();
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const Expected& e = table[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(logon_control_layout()[i].name, e.name);  // top to bottom
        const runtime::Control* c = w.find(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind(), e.kind);
        EXPECT_EQ(c->geometry.x, e.x);
        EXPECT_EQ(c->geometry.y, e.y);
        EXPECT_EQ(c->geometry.width, e.width);
        EXPECT_EQ(c->geometry.height, e.height);
        EXPECT_EQ(c->tab_order, e.tab_order);
        EXPECT_EQ(c->text(), e.text);
        EXPECT_EQ(c->font.face, e.face);
        EXPECT_EQ(c->font.points, e.points);
        EXPECT_EQ(c->font.bold, e.bold);
        EXPECT_EQ(c->enabled(), e.enabled);
        EXPECT_EQ(c->border, e.border);
        EXPECT_FALSE(c->checked());
    }
}

TEST_F(LogonFixture, FlagsAndColoursFollowTheControlsRoles) {
    w_logon& w = make_window();
    for (const runtime::Control* c : w.controls()) {
        EXPECT_EQ(c->default_button, c == &w.cb_ok) << c->name();
        EXPECT_EQ(c->cancel_button, c == &w.cb_cancel) << c->name();
        EXPECT_EQ(c->password, c == &w.sle_passwd) << c->name();
    }
    EXPECT_FALSE(w.sle_passwd.auto_hscroll);
    EXPECT_FALSE(w.sle_usrid.auto_hscroll);
    EXPECT_TRUE(w.sle_server.auto_hscroll);
    EXPECT_FALSE(w.ddlb_instance.allow_edit);
    EXPECT_FALSE(w.ddlb_instance.sorted);
    EXPECT_TRUE(w.ddlb_instance.vscroll);

    EXPECT_EQ(w.st_product_version.text_color, rgb(128, 0, 128));
    for (const runtime::Control* c : {&w.st_1, &w.st_2, &w.st_3, &w.st_4, &w.st_6, &w.st_7})
        EXPECT_EQ(c->background_color, rgb(192, 192, 192)) << c->name();
    for (const runtime::Control* c : {&w.ddlb_instance, &w.sle_server, &w.sle_usrid, &w.sle_passwd})
        EXPECT_EQ(c->background_color, rgb(255, 255, 255)) << c->name();
}

}  // namespace
}  // namespace nuvra::logon::test
