#pragma once
// What a script has decided in advance for the dialogs that ask a person.
#include <deque>
#include <string>

namespace nuvra::ui::headless {

struct ScriptAnswers {
    std::deque<int> buttons;          // the button each next message box returns
    std::deque<std::string> choices;  // what each next upgrade choice leaves
};

}  // namespace nuvra::ui::headless
