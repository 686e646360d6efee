#include "ui/headless/script_line.hpp"

namespace nuvra::ui::headless {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads the quoted word at the start of s (which begins with a quote) and
// removes it from s.
std::expected<std::string, std::string> quoted(std::string_view& s) {
    std::string word;
    std::size_t i = 1;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return word;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) c = s[++i];
        word += c;
    }
    return std::unexpected("unterminated quote");
}

}  // namespace

ScriptLine split_command(std::string_view line) {
    line = trim_left(line);
    std::size_t end = 0;
    while (end < line.size() && !blank(line[end])) ++end;
    return {std::string(line.substr(0, end)), trim_left(line.substr(end))};
}

std::expected<std::vector<std::string>, std::string> words(std::string_view text) {
    std::vector<std::string> out;
    for (text = trim_left(text); !text.empty(); text = trim_left(text)) {
        if (text.front() == '"') {
            auto word = quoted(text);
            if (!word) return std::unexpected(word.error());
            if (!text.empty() && !blank(text.front()))
                return std::unexpected("a quoted word must end before \"" + std::string(text) +
                                       "\"");
            out.push_back(std::move(*word));
        } else {
            std::size_t end = 0;
            while (end < text.size() && !blank(text[end])) ++end;
            out.emplace_back(text.substr(0, end));
            text.remove_prefix(end);
        }
    }
    return out;
}

std::expected<std::string, std::string> one_text(std::string_view text) {
    text = trim_right(trim_left(text));
    if (text.empty() || text.front() != '"') return std::string(text);
    auto word = quoted(text);
    if (!word) return word;
    if (!trim_left(text).empty()) return std::unexpected("text after the closing quote");
    return word;
}

}  // namespace nuvra::ui::headless
