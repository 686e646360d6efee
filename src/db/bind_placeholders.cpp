#include "db/bind_placeholders.hpp"

#include <algorithm>

#include "db/sql_tokens.hpp"

namespace nuvra::db {

std::expected<std::vector<std::string>, DbError> placeholder_names(std::string_view sql) {
    auto tokens = tokenize(sql);
    if (!tokens) return std::unexpected(tokens.error());
    std::vector<std::string> names;
    for (const Token& token : *tokens) {
        if (token.kind != TokenKind::bind || !token.text.starts_with(':')) continue;
        const bool seen = std::ranges::any_of(
            names, [&](const std::string& name) { return upper(name) == upper(token.text); });
        if (!seen) names.push_back(token.text);
    }
    return names;
}

}  // namespace nuvra::db
