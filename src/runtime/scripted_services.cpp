/*
 * Answers Services calls from prepared queues and records each call: a message box takes the next
 * queued button or else its default, and a response window runs queued actions.
 */
#include "runtime/scripted_services.hpp"

namespace nuvra::runtime {

int ScriptedServices::MessageBox(const std::string& title, const std::string& text, Icon icon,
                                 Buttons buttons, int default_button) {
    int button = default_button;
    if (!answers_.empty()) {
        button = answers_.front();
        answers_.pop_front();
    }
    message_boxes.push_back({title, text, icon, buttons, default_button, button});
    return button;
}

void ScriptedServices::OpenResponse(Window& window) {
    response_windows.push_back(window.title);
    // Stops as soon as an action closes the window; a window still open afterwards has its Cancel
    // pressed.
    while (!window.closed() && !responses_.empty()) {
        auto action = std::move(responses_.front());
        responses_.pop_front();
        action(window);
    }
    if (!window.closed()) window.press_cancel_button();
}

Pointer ScriptedServices::SetPointer(Pointer next) {
    const Pointer previous = pointer;
    pointer = next;
    pointer_history.push_back(next);
    return previous;
}

}  // namespace nuvra::runtime
