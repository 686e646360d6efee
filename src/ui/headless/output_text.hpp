#pragma once
// How the headless front end writes texts so that one event stays one line.
#include <string>
#include <string_view>

namespace nuvra::ui::headless {

// Line breaks as \n and \r, so a multi-line text stays on one output line.
std::string one_line(std::string_view text);
// What a person sees in a password field.
std::string masked(std::string_view text);

}  // namespace nuvra::ui::headless
