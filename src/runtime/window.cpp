#include "runtime/window.hpp"

namespace nuvra::runtime {

Control* Window::find(const std::string& name) const {
    for (Control* control : controls_) {
        if (control->name() == name) return control;
    }
    return nullptr;
}

void Window::set_focus(Control& control) {
    focused_ = &control;
    getfocus(control);
    if (focus_observer) focus_observer(&control);
}

void Window::press_cancel_button() {
    for (Control* control : controls_)
        if (control->cancel_button) return clicked(*control);
}

void Window::press_default_button() {
    for (Control* control : controls_)
        if (control->default_button) return clicked(*control);
}

void Window::CloseWithReturn(Message& message, double result) {
    message.DoubleParm = result;
    closed_ = true;
    result_ = result;
    if (close_observer) close_observer(result);
}

void Window::register_control(Control& control) {
    control.set_window(this);
    controls_.push_back(&control);
}

}  // namespace nuvra::runtime
