#pragma once
// What a script has decided in advance for the dialogs that ask a person.
#include <deque>
#include <string>
#include <vector>

namespace nuvra::ui::headless {

struct ScriptAnswers {
    std::deque<int> buttons;          // the button each next message box returns
    std::deque<std::string> choices;  // what each next upgrade choice leaves
    // What is typed into the entry fields of the next response window, in
    // their tab order, before its default button is pressed.
    std::deque<std::vector<std::string>> entries;
};

}  // namespace nuvra::ui::headless
