#pragma once
// Splits an SQL text into tokens so that rewriting never looks inside string
// literals, quoted names or comments.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.hpp"

namespace nuvra::db {

enum class TokenKind {
    word,         // name or keyword; may hold '$' and '#', as Oracle names do
    quoted_name,  // "..." with the quotes
    string,       // '...' with the quotes, '' inside kept as written
    number,
    bind,   // :name, :1 or ?
    punct,  // any other single character, or "||"
    space,  // blanks and comments, kept verbatim
};

struct Token {
    TokenKind kind;
    std::string text;
};

// Fails with ORA-01756 for a string literal that is never closed and ORA-00911
// for a character Oracle would not accept in a statement (such as ';').
std::expected<std::vector<Token>, DbError> tokenize(std::string_view sql);

// Upper-cased copy, for comparing words without regard to case.
std::string upper(std::string_view text);

// Names compared as SQLite and Oracle compare unquoted names: ASCII letters
// without regard to case.
bool same_name(std::string_view a, std::string_view b);
bool name_starts_with(std::string_view name, std::string_view prefix);

// The text of a quoted name without its quotes ("a""b" gives a"b); any other
// token's text upper-cased, as Oracle stores unquoted names.
std::string name_of(const Token& token);

}  // namespace nuvra::db
