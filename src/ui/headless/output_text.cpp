#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// One mask for every password: its length is no business of the output.
std::string masked(std::string_view text) { return text.empty() ? std::string() : "****"; }

std::string masked_selection(std::size_t text_length, int start, int length) {
    if (length <= 0 || text_length == 0) return "none";
    if (start <= 1 && static_cast<std::size_t>(length) >= text_length) return "all";
    return "part";
}

}  // namespace nuvra::ui::headless
