#include "ui/headless/headless_services.hpp"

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

void HeadlessServices::SetMicroHelp(const std::string& text) {
    out_ << "status " << one_line(text) << '\n';
}

}  // namespace nuvra::ui::headless
