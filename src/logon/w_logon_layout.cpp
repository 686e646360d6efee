#include "logon/w_logon_layout.hpp"

#include <array>

namespace nuvra::logon {

namespace {

using runtime::ControlKind;
using runtime::rgb;

constexpr runtime::Rgb white = rgb(255, 255, 255);

constexpr WindowLayout window{"Connect", 673, 437, 1459, 1401, rgb(160, 160, 164)};

// Labels and frames never take the focus.
constexpr ControlLayout label(std::string_view name, int x, int y, int w, int h,
                              std::string_view text, bool border) {
    return {.name = name,
            .kind = ControlKind::StaticText,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .text = text,
            .border = border,
            .enabled = false};
}

constexpr ControlLayout entry(std::string_view name, int y, int tab, bool password,
                              bool auto_hscroll) {
    return {.name = name,
            .kind = ControlKind::SingleLineEdit,
            .x = 481,
            .y = y,
            .width = 705,
            .height = 85,
            .tab_order = tab,
            .font_face = "MS Sans Serif",
            .font_points = 8,
            .background_color = white,
            .border = true,
            .password = password,
            .auto_hscroll = auto_hscroll};
}

constexpr ControlLayout button(std::string_view name, int x, int tab, std::string_view text) {
    return {.name = name,
            .kind = ControlKind::CommandButton,
            .x = x,
            .y = 1165,
            .width = 289,
            .height = 97,
            .tab_order = tab,
            .text = text};
}

constexpr ControlLayout with_default(ControlLayout c) {
    c.default_button = true;
    return c;
}
constexpr ControlLayout with_cancel(ControlLayout c) {
    c.cancel_button = true;
    return c;
}

constexpr std::array controls{
    ControlLayout{.name = "st_product_name",
                  .kind = ControlKind::StaticText,
                  .x = 60,
                  .y = 61,
                  .width = 1308,
                  .height = 273,
                  .text = "Nuvra",
                  .font_points = 18,
                  .border = true},
    ControlLayout{.name = "st_product_version",
                  .kind = ControlKind::StaticText,
                  .x = 151,
                  .y = 181,
                  .width = 1121,
                  .height = 69,
                  .text = "Version",
                  .font_points = 12,
                  .bold = false,
                  .text_color = rgb(128, 0, 128)},
    label("st_6", 60, 337, 1308, 689, "", true),
    label("st_1", 165, 409, 298, 69, "Instance", false),
    ControlLayout{.name = "ddlb_instance",
                  .kind = ControlKind::DropDownListBox,
                  .x = 481,
                  .y = 397,
                  .width = 705,
                  .height = 645,
                  .tab_order = 10,
                  .font_face = "MS Sans Serif",
                  .font_points = 8,
                  .background_color = white,
                  .border = true,
                  .allow_edit = false,
                  .sorted = false,
                  .vscroll = true},
    label("st_2", 165, 565, 298, 69, "Connect String", false),
    entry("sle_server", 557, 20, false, true),
    label("st_3", 165, 729, 298, 69, "User ID", false),
    entry("sle_usrid", 721, 30, false, false),
    label("st_4", 165, 889, 298, 69, "Password", false),
    entry("sle_passwd", 881, 40, true, false),
    label("st_7", 60, 1025, 1308, 113, "", true),
    ControlLayout{.name = "cbx_1",
                  .kind = ControlKind::CheckBox,
                  .x = 220,
                  .y = 1041,
                  .width = 1025,
                  .height = 69,
                  .tab_order = 50,
                  .text = "Sa&ve User ID and Password"},
    with_default(button("cb_ok", 87, 60, "Co&nnect")),
    button("cb_define", 407, 70, "&Setup..."),
    button("cb_1", 727, 80, "Hel&p"),
    with_cancel(button("cb_cancel", 1047, 90, "Cancel")),
};

}  // namespace

const WindowLayout& logon_window_layout() { return window; }

std::span<const ControlLayout> logon_control_layout() { return controls; }

const ControlLayout* find_logon_layout(std::string_view name) {
    for (const auto& entry : controls)
        if (entry.name == name) return &entry;
    return nullptr;
}

void apply_layout(const ControlLayout& layout, runtime::Control& control) {
    control.geometry = {layout.x, layout.y, layout.width, layout.height};
    control.font = {std::string(layout.font_face), layout.font_points, layout.bold};
    control.text_color = layout.text_color;
    control.background_color = layout.background_color;
    control.border = layout.border;
    control.tab_order = layout.tab_order;
    control.password = layout.password;
    control.auto_hscroll = layout.auto_hscroll;
    control.allow_edit = layout.allow_edit;
    control.sorted = layout.sorted;
    control.vscroll = layout.vscroll;
    control.default_button = layout.default_button;
    control.cancel_button = layout.cancel_button;
    control.set_text(std::string(layout.text));
    control.set_enabled(layout.enabled);
}

}  // namespace nuvra::logon
