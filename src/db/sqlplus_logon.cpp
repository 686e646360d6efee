#include "db/sqlplus_logon.hpp"

#include <algorithm>
#include <cctype>

#include "db/logon_mode.hpp"

namespace nuvra::db {
namespace {

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t skip_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && blank(text[at])) ++at;
    return at;
}

}  // namespace

bool is_sqlplus_logon(std::string_view user_id) {
    return user_id.find_first_of("/@") != std::string_view::npos;
}

std::expected<SqlplusLogon, std::string> parse_sqlplus_logon(std::string_view user_id) {
    if (!is_sqlplus_logon(user_id)) return SqlplusLogon{std::string(user_id), {}, {}};

    // "AS SYSDBA" and its kin stand after everything else; they stay with the user.
    const std::string_view text = trim(user_id);
    std::string_view head = text;
    std::string_view suffix;
    if (const ParsedLogon mode = parse_logon_mode(text); mode.mode != LogonMode::Normal) {
        head = text.substr(0, mode.user.size());
        suffix = text.substr(mode.user.size());
    }

    SqlplusLogon parts;
    std::size_t at = 0;
    if (!head.empty() && head.front() == '"') {
        // A quoted name keeps its quotes: the server then takes it as written.
        const std::size_t close = head.find('"', 1);
        if (close == std::string_view::npos)
            return std::unexpected("the quotation mark before the user name is not closed");
        parts.user = head.substr(0, close + 1);
        at = skip_blanks(head, close + 1);
        if (at < head.size() && head[at] != '/' && head[at] != '@')
            return std::unexpected("text follows the closing quotation mark of the user name");
    } else {
        at = std::min(head.find_first_of("/@"), head.size());
        parts.user = trim(head.substr(0, at));
    }

    bool slash = false;
    if (at < head.size() && head[at] == '/') {
        slash = true;
        const std::size_t start = skip_blanks(head, at + 1);
        if (start < head.size() && head[start] == '"') {
            const std::size_t close = head.find('"', start + 1);
            if (close == std::string_view::npos)
                return std::unexpected("the quotation mark before the password is not closed");
            parts.password = head.substr(start + 1, close - start - 1);
            at = skip_blanks(head, close + 1);
            if (at < head.size() && head[at] != '@')
                return std::unexpected("text follows the closing quotation mark of the password");
        } else {
            at = std::min(head.find('@', start), head.size());
            parts.password = trim(head.substr(start, at - start));
        }
    }
    if (at < head.size() && head[at] == '@') parts.connect = trim(head.substr(at + 1));

    // A lone "/" asks for the operating system's (or a wallet's) credentials.
    if (parts.user.empty() && slash && parts.password.empty()) parts.user = "/";
    if (parts.user.empty())
        parts.user = trim(suffix);
    else
        parts.user += suffix;
    return parts;
}

}  // namespace nuvra::db
