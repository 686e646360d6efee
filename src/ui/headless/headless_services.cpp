#include "ui/headless/headless_services.hpp"

#include <algorithm>
#include <vector>

#include "runtime/window.hpp"
#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

namespace {

int button_count(runtime::Buttons buttons) {
    switch (buttons) {
        case runtime::Buttons::OK:
            return 1;
        case runtime::Buttons::YesNoCancel:
        case runtime::Buttons::AbortRetryIgnore:
            return 3;
        default:
            return 2;
    }
}

}  // namespace

int HeadlessServices::MessageBox(const std::string& title, const std::string& text, runtime::Icon,
                                 runtime::Buttons buttons, int default_button) {
    out_ << "message-box " << one_line(title) << " | " << one_line(text) << '\n';
    int answer = default_button;
    if (!answers_.buttons.empty()) {
        const int scripted = answers_.buttons.front();
        answers_.buttons.pop_front();
        if (scripted >= 1 && scripted <= button_count(buttons)) answer = scripted;
    }
    return answer;
}

runtime::Pointer HeadlessServices::SetPointer(runtime::Pointer pointer) {
    const runtime::Pointer previous = pointer_;
    pointer_ = pointer;
    return previous;
}

void HeadlessServices::ShowHelp(long owner, const std::string& file, int command, long data) {
    out_ << "help " << file << ' ' << command << ' ' << data << '\n';
    if (help_viewer) help_viewer(owner, file, command, data);
}

void HeadlessServices::OpenResponse(runtime::Window& window) {
    out_ << "opened " << one_line(window.title) << '\n';
    std::vector<runtime::Control*> fields;
    for (runtime::Control* c : window.controls())
        if (c->kind() == runtime::ControlKind::SingleLineEdit && c->enabled()) fields.push_back(c);
    std::ranges::stable_sort(fields, {}, &runtime::Control::tab_order);
    while (!window.closed() && !answers_.entries.empty()) {
        const std::vector<std::string> typed = std::move(answers_.entries.front());
        answers_.entries.pop_front();
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->set_text(i < typed.size() ? typed[i] : std::string());
        window.press_default_button();
    }
    if (!window.closed()) window.press_cancel_button();
    out_ << "closed " << one_line(window.title) << ' '
         << (window.result() ? static_cast<int>(*window.result()) : 0) << '\n';
}

void HeadlessServices::SetMicroHelp(const std::string& text) {
    out_ << "status " << one_line(text) << '\n';
}

}  // namespace nuvra::ui::headless
