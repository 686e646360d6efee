#include "scripted_services.hpp"

namespace nuvra::test {

int ScriptedServices::MessageBox(const std::string& title, const std::string& text,
                                 runtime::Icon icon, runtime::Buttons buttons, int default_button) {
    int button = default_button;
    if (!answers_.empty()) {
        button = answers_.front();
        answers_.pop_front();
    }
    message_boxes.push_back({title, text, icon, buttons, default_button, button});
    return button;
}

void ScriptedServices::OpenResponse(runtime::Window& window) {
    response_windows.push_back(window.title);
    while (!window.closed() && !responses_.empty()) {
        auto action = std::move(responses_.front());
        responses_.pop_front();
        action(window);
    }
    if (!window.closed()) window.press_cancel_button();
}

runtime::Pointer ScriptedServices::SetPointer(runtime::Pointer next) {
    const runtime::Pointer previous = pointer;
    pointer = next;
    pointer_history.push_back(next);
    return previous;
}

}  // namespace nuvra::test
