#pragma once
// A model window: its controls, the focus, and how it closes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/control.hpp"
#include "runtime/message.hpp"

namespace nuvra::runtime {

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    std::string title;
    Geometry geometry;
    Rgb background_color = rgb(192, 192, 192);
    // The window's topic in the help file (its context number); 0 for none.
    long help_context = 0;

    // The controls in the order the create event registered them.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(const std::string& name) const;

    Control* focused() const { return focused_; }
    // Moves the focus and runs the control's got-focus event.
    void set_focus(Control& control);

    // A button's clicked event, as a front end forwards a press.
    virtual void clicked(Control&) {}
    // Presses the button marked as the Cancel button (Esc), if there is one.
    void press_cancel_button();
    // Presses the default button (Enter), if there is one.
    void press_default_button();

    // CloseWithReturn: the result goes to the message object's DoubleParm.
    void CloseWithReturn(Message& message, double result);
    bool closed() const { return closed_; }
    std::optional<double> result() const { return result_; }

    // Front ends follow focus moves and the closing.
    std::function<void(Control*)> focus_observer;
    std::function<void(double)> close_observer;

  protected:
    void register_control(Control& control);
    void unregister_controls() {
        controls_.clear();
        focused_ = nullptr;
    }
    // A control's got-focus event; windows override it for their controls.
    virtual void getfocus(Control&) {}

  private:
    std::vector<Control*> controls_;
    Control* focused_ = nullptr;
    bool closed_ = false;
    std::optional<double> result_;
};

}  // namespace nuvra::runtime
