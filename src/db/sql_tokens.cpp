#include "db/sql_tokens.hpp"

#include <cctype>

#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

bool word_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string name_of(const Token& token) {
    if (token.kind != TokenKind::quoted_name) return upper(token.text);
    std::string out;
    const std::string_view inner(token.text.data() + 1, token.text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"') ++i;  // a doubled quote stands for one
    }
    return out;
}

std::expected<std::vector<Token>, DbError> tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto push = [&](TokenKind kind, std::size_t from) {
        tokens.push_back(Token{kind, std::string(sql.substr(from, i - from))});
    };
    while (i < n) {
        const std::size_t from = i;
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            push(TokenKind::space, from);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            push(TokenKind::space, from);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
            push(TokenKind::space, from);
        } else if (c == '\'' || c == '"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    if (c == '\'') return std::unexpected(ora::unterminated_string());
                    return std::unexpected(ora::invalid_character());
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == '\'' ? TokenKind::string : TokenKind::quoted_name, from);
        } else if (word_start(c)) {
            while (i < n && word_char(sql[i])) ++i;
            push(TokenKind::word, from);
        } else if (digit(c) || (c == '.' && i + 1 < n && digit(sql[i + 1]))) {
            while (i < n && (digit(sql[i]) || sql[i] == '.')) ++i;
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                ++i;
                if (i < n && (sql[i] == '+' || sql[i] == '-')) ++i;
                while (i < n && digit(sql[i])) ++i;
            }
            push(TokenKind::number, from);
        } else if (c == ':' && i + 1 < n && word_char(sql[i + 1])) {
            ++i;
            while (i < n && word_char(sql[i])) ++i;
            push(TokenKind::bind, from);
        } else if (c == '?') {
            ++i;
            push(TokenKind::bind, from);
        } else if (c == '|' && i + 1 < n && sql[i + 1] == '|') {
            i += 2;
            push(TokenKind::punct, from);
        } else if (c == ';' || c == '$' || c == '@' || c == '`' || c == '[' || c == ']' ||
                   c == '\\' || c == '{' || c == '}' || static_cast<unsigned char>(c) < 0x20) {
            // Oracle takes one statement at a time; these have no meaning in its
            // SQL and some would mean something else to SQLite.
            return std::unexpected(ora::invalid_character());
        } else {
            ++i;
            push(TokenKind::punct, from);
        }
    }
    return tokens;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && name_starts_with(a, b);
}

bool name_starts_with(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace nuvra::db
