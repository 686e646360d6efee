#include "db/oracle/tnsnames_syntax.hpp"

#include <algorithm>

#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

struct Line {
    int number = 0;
    std::string_view text;
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// Characters that end a name: what separates, groups or quotes in the syntax.
bool name_char(char c) {
    return !blank(c) && c != ',' && c != '=' && c != '(' && c != ')' && c != '#' && c != '"' &&
           c != '\'';
}

std::vector<Line> split_lines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back({number++, text.substr(0, end)});
        if (end == std::string_view::npos) break;
        const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        text.remove_prefix(next);
    }
    return lines;
}

// A line that holds nothing but blanks and a comment belongs to no entry.
bool empty_line(std::string_view text) {
    for (const char c : text) {
        if (c == '#') return true;
        if (!blank(c)) return false;
    }
    return true;
}

// Walks one entry's lines character by character, skipping comments.
class Cursor {
  public:
    explicit Cursor(const std::vector<Line>& lines) : lines_(lines) {}

    bool at_end() {
        settle();
        return line_ >= lines_.size();
    }
    char peek() {
        settle();
        return line_ < lines_.size() ? lines_[line_].text[pos_] : '\0';
    }
    void advance() { ++pos_; }
    int line() {
        settle();
        return lines_[std::min(line_, lines_.size() - 1)].number;
    }
    // The rest of the current line from here (comment included).
    std::string_view rest_of_line() {
        settle();
        return line_ < lines_.size() ? lines_[line_].text.substr(pos_) : std::string_view();
    }
    void skip_line() {
        ++line_;
        pos_ = 0;
    }
    void skip_blanks() {
        while (!at_end() && blank(peek())) advance();
    }

  private:
    // Past the end of a line, or at a comment: on to the next line.
    void settle() {
        while (line_ < lines_.size() &&
               (pos_ >= lines_[line_].text.size() || lines_[line_].text[pos_] == '#'))
            skip_line();
    }

    const std::vector<Line>& lines_;
    std::size_t line_ = 0;
    std::size_t pos_ = 0;
};

// The path an IFILE names: the rest of its line, without the blanks around
// it or one pair of quotes.
std::optional<TnsSyntaxFault> read_include(Cursor& cursor, TnsEntry& entry) {
    cursor.skip_blanks();
    if (cursor.at_end()) return TnsSyntaxFault{entry.line, "IFILE names no file"};
    std::string_view path = cursor.rest_of_line();
    const char quote = path.front();
    if (quote == '"' || quote == '\'') {
        const std::size_t close = path.find(quote, 1);
        if (close == std::string_view::npos)
            return TnsSyntaxFault{entry.line, "a quotation mark is not closed"};
        entry.include = path.substr(1, close - 1);
        path.remove_prefix(close + 1);
    } else {
        path = path.substr(0, path.find('#'));
        std::size_t end = path.size();
        while (end > 0 && blank(path[end - 1])) --end;
        entry.include = path.substr(0, end);
        path.remove_prefix(end);
    }
    for (const char c : path) {
        if (c == '#') break;
        if (!blank(c)) return TnsSyntaxFault{entry.line, "text follows the end of the entry"};
    }
    cursor.skip_line();
    if (!cursor.at_end()) return TnsSyntaxFault{cursor.line(), "text follows the end of the entry"};
    if (entry.include.empty()) return TnsSyntaxFault{entry.line, "IFILE names no file"};
    return std::nullopt;
}

// The value: one parenthesised list, quotes respected, nothing after it.
std::optional<TnsSyntaxFault> read_value(Cursor& cursor, int entry_line) {
    cursor.skip_blanks();
    if (cursor.at_end()) return TnsSyntaxFault{entry_line, "the entry has no value after \"=\""};
    if (cursor.peek() != '(')
        return TnsSyntaxFault{cursor.line(), "the value after \"=\" does not begin with \"(\""};
    int depth = 0;
    bool ended = false;
    while (!cursor.at_end()) {
        const char c = cursor.peek();
        if (ended && c == ')')
            return TnsSyntaxFault{cursor.line(), "a closing parenthesis has no opening one"};
        if (ended && !blank(c))
            return TnsSyntaxFault{cursor.line(), "text follows the end of the entry"};
        if (c == '"' || c == '\'') {
            const std::string_view rest = cursor.rest_of_line();
            const std::size_t close = rest.find(c, 1);
            if (close == std::string_view::npos)
                return TnsSyntaxFault{cursor.line(), "a quotation mark is not closed"};
            for (std::size_t i = 0; i <= close; ++i) cursor.advance();
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') ended = --depth == 0;
        cursor.advance();
    }
    if (depth > 0) return TnsSyntaxFault{entry_line, "a parenthesis of this entry is not closed"};
    return std::nullopt;
}

// One entry: names, "=", and its value or the file it includes.
std::optional<TnsSyntaxFault> read_entry(const std::vector<Line>& lines, TnsEntry& entry) {
    Cursor cursor(lines);
    entry.line = lines.front().number;
    while (true) {
        cursor.skip_blanks();
        std::string name;
        while (!cursor.at_end() && name_char(cursor.peek())) {
            name += cursor.peek();
            cursor.advance();
        }
        if (name.empty()) return TnsSyntaxFault{cursor.line(), "a net service name is missing"};
        entry.names.push_back(std::move(name));
        cursor.skip_blanks();
        if (cursor.at_end() || (cursor.peek() != ',' && cursor.peek() != '='))
            return TnsSyntaxFault{cursor.line(), "\"=\" is missing after the name"};
        const char separator = cursor.peek();
        cursor.advance();
        if (separator == '=') break;
    }
    if (entry.names.size() == 1 && upper(entry.names.front()) == "IFILE") {
        entry.names.clear();
        return read_include(cursor, entry);
    }
    return read_value(cursor, entry.line);
}

}  // namespace

TnsFileText parse_tnsnames(std::string_view text) {
    TnsFileText file;
    std::vector<Line> entry;
    const auto finish = [&] {
        if (entry.empty()) return true;
        TnsEntry read;
        if (auto fault = read_entry(entry, read)) {
            file.fault = std::move(fault);
            return false;
        }
        file.entries.push_back(std::move(read));
        entry.clear();
        return true;
    };
    for (const Line& line : split_lines(text)) {
        if (empty_line(line.text)) continue;
        if (!blank(line.text.front())) {
            if (!finish()) return file;
        } else if (entry.empty()) {
            // An indented line continues the entry above it, and there is none.
            file.fault = TnsSyntaxFault{line.number, "an indented line stands before any entry"};
            return file;
        }
        entry.push_back(line);
    }
    finish();
    return file;
}

}  // namespace nuvra::db
