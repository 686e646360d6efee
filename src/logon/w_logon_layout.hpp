#pragma once
// The Connect dialog's layout as data: the window and every control, in layout
// units. The model window and every front end read this one table.
#include <span>
#include <string_view>

#include "runtime/control.hpp"

namespace nuvra::logon {

struct WindowLayout {
    std::string_view title;
    int x, y, width, height;
    runtime::Rgb background_color;
};

struct ControlLayout {
    std::string_view name;
    runtime::ControlKind kind;
    int x = 0, y = 0, width = 0, height = 0;
    int tab_order = 0;  // 0: never takes the focus by tabbing
    std::string_view text = "";
    std::string_view font_face = "Arial";
    int font_points = 10;
    bool bold = true;
    runtime::Rgb text_color = runtime::rgb(0, 0, 0);
    runtime::Rgb background_color = runtime::rgb(192, 192, 192);
    bool border = false;
    bool enabled = true;
    bool password = false;
    bool auto_hscroll = true;
    bool allow_edit = false;
    bool sorted = false;
    bool vscroll = false;
    bool default_button = false;
    bool cancel_button = false;
};

const WindowLayout& logon_window_layout();
// Top to bottom, as a person reads the dialog.
std::span<const ControlLayout> logon_control_layout();
// The entry of one control; nullptr for a name the table does not hold.
const ControlLayout* find_logon_layout(std::string_view name);

// Copies an entry's layout and initial state into a control.
void apply_layout(const ControlLayout& layout, runtime::Control& control);

}  // namespace nuvra::logon
