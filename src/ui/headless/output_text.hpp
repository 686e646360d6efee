#pragma once
// How the headless front end writes texts so that one event stays one line.
#include <string>
#include <string_view>

namespace nuvra::ui::headless {

// Line breaks as \n and \r, so a multi-line text stays on one output line.
std::string one_line(std::string_view text);
// A password field's text: "****" when there is one, whatever its length;
// empty when there is none.
std::string masked(std::string_view text);
// The selection in a password field, which positions would measure: "all",
// "none" or "part".
std::string masked_selection(std::size_t text_length, int start, int length);

}  // namespace nuvra::ui::headless
