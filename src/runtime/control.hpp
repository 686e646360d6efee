#pragma once
// A control of a model window: its kind, layout and state. A front end shows
// it and follows its changes through the observer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/text_list.hpp"

namespace nuvra::runtime {

class Window;

enum class ControlKind { StaticText, SingleLineEdit, DropDownListBox, CheckBox, CommandButton };

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;  // layout units
};

struct Font {
    std::string face = "Arial";
    int points = 10;
    bool bold = false;
};

using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
    return static_cast<Rgb>(r) | static_cast<Rgb>(g) << 8 | static_cast<Rgb>(b) << 16;
}

// The properties an observer hears about. ItemAdded: one entry was added,
// at last_added().
enum class Property {
    Text,
    Enabled,
    Visible,
    Checked,
    ItemAdded,
    Selection,
    SelectedText,
    Completions
};

class Control {
  public:
    Control(std::string name, ControlKind kind) : name_(std::move(name)), kind_(kind) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }

    // Layout, fixed when the window is created.
    Geometry geometry;
    Font font;
    Rgb text_color = rgb(0, 0, 0);
    Rgb background_color = rgb(255, 255, 255);
    bool border = false;
    int tab_order = 0;            // 0: never takes the focus by tabbing
    bool password = false;        // edit: input shown masked
    bool auto_hscroll = true;     // edit
    bool allow_edit = false;      // list: entries can be typed
    bool sorted = false;          // list
    bool vscroll = false;         // list
    bool default_button = false;  // button pressed by Enter
    bool cancel_button = false;   // button pressed by Esc

    // State.
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool visible() const { return visible_; }
    void set_visible(bool visible);
    bool checked() const { return checked_; }
    void set_checked(bool checked);

    // List box: positions count from 1; 0 means no selection.
    const TextList& items() const { return items_; }
    int AddItem(const std::string& item);  // returns the new entry's position
    // The same for an item that lies in kept: the control refers to it there.
    int AddItem(std::string_view item, const KeptText& kept);
    // Room for count entries in all, for a list filled in one go.
    void ReserveItems(std::size_t count) { items_.reserve(count); }
    int last_added() const { return last_added_; }
    // First entry after position start whose text begins with text (not case
    // sensitive); -1 when there is none.
    int FindItem(const std::string& text, int start) const;
    // Selects an entry and shows its text; returns the position or -1.
    int SelectItem(int index);
    int selected_index() const { return selected_; }

    // Edit: texts offered as the person types, in the order given.
    const std::vector<std::string>& completions() const { return completions_; }
    void set_completions(std::vector<std::string> completions);

    // Edit: the selected part of the text, from 1; length 0 is none.
    int SelectText(int start, int length);
    int selected_start() const { return sel_start_; }
    int selected_length() const { return sel_length_; }

    // Gives this control the focus (the window runs its got-focus event).
    int SetFocus();

    void set_window(Window* window) { window_ = window; }
    Window* window() const { return window_; }

    // One observer, the front end that shows the control.
    std::function<void(Control&, Property)> observer;

  private:
    void changed(Property property) {
        if (observer) observer(*this, property);
    }

    std::string name_;
    ControlKind kind_;
    Window* window_ = nullptr;
    std::string text_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    TextList items_;  // one buffer: a list of thousands is filled at every start
    std::vector<std::string> completions_;
    int selected_ = 0;
    int last_added_ = 0;
    int sel_start_ = 0;
    int sel_length_ = 0;
};

}  // namespace nuvra::runtime
