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

std::string masked(std::string_view text) { return std::string(text.size(), '*'); }

}  // namespace nuvra::ui::headless
