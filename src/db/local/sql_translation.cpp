#include "db/local/sql_translation.hpp"

#include <optional>

#include "db/local/dictionary_views.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

DbError invalid_option() { return ora::make(922, "ORA-00922: missing or invalid option"); }

// The significant tokens (no blanks or comments), for recognising the
// statements the engine carries out itself.
class Words {
  public:
    explicit Words(const std::vector<Token>& tokens) {
        for (const auto& t : tokens)
            if (t.kind != TokenKind::space) list_.push_back(&t);
    }
    bool is(std::size_t i, std::string_view word) const {
        return i < list_.size() && list_[i]->kind == TokenKind::word &&
               upper(list_[i]->text) == word;
    }
    bool is_punct(std::size_t i, std::string_view p) const {
        return i < list_.size() && list_[i]->kind == TokenKind::punct && list_[i]->text == p;
    }
    bool is_name(std::size_t i) const {
        return i < list_.size() &&
               (list_[i]->kind == TokenKind::word || list_[i]->kind == TokenKind::quoted_name);
    }
    const Token* at(std::size_t i) const { return i < list_.size() ? list_[i] : nullptr; }
    std::size_t size() const { return list_.size(); }

  private:
    std::vector<const Token*> list_;
};

std::optional<std::expected<Statement, DbError>> engine_command(const Words& w) {
    Statement s;
    if (w.is(0, "ALTER") && w.is(1, "SESSION")) {
        s.kind = StatementKind::alter_session;
        if (!w.is(2, "SET")) return std::unexpected(invalid_option());
        std::size_t i = 3;
        while (i < w.size()) {
            if (!w.is_name(i) || !w.is_punct(i + 1, "=") || !w.at(i + 2) ||
                w.at(i + 2)->kind == TokenKind::punct || w.at(i + 2)->kind == TokenKind::bind)
                return std::unexpected(invalid_option());
            const Token& value = *w.at(i + 2);
            // Oracle shows unquoted values upper-cased (TRUE), literals as written.
            std::string text = value.kind == TokenKind::number ? value.text : name_of(value);
            if (value.kind == TokenKind::string)
                text = name_of(Token{TokenKind::quoted_name, value.text});
            s.settings.emplace_back(name_of(*w.at(i)), std::move(text));
            i += 3;
        }
        if (s.settings.empty()) return std::unexpected(invalid_option());
        return s;
    }
    std::size_t i = 0;
    if (w.is(0, "CREATE")) {
        i = 1;
        if (w.is(1, "OR") && w.is(2, "REPLACE")) {
            s.or_replace = true;
            i = 3;
        }
        if (!w.is(i, "PUBLIC") || !w.is(i + 1, "SYNONYM")) return std::nullopt;
        i += 2;
        if (!w.is_name(i) || !w.is(i + 1, "FOR")) return std::unexpected(ora::invalid_statement());
        s.kind = StatementKind::create_public_synonym;
        s.synonym = name_of(*w.at(i));
        i += 2;
        if (!w.is_name(i)) return std::unexpected(ora::invalid_statement());
        if (w.is_punct(i + 1, ".")) {
            s.table_owner = name_of(*w.at(i));
            i += 2;
            if (!w.is_name(i)) return std::unexpected(ora::invalid_statement());
        }
        s.table_name = name_of(*w.at(i));
        if (i + 1 != w.size()) return std::unexpected(ora::invalid_statement());
        return s;
    }
    if (w.is(0, "DROP") && w.is(1, "PUBLIC") && w.is(2, "SYNONYM")) {
        s.kind = StatementKind::drop_public_synonym;
        if (!w.is_name(3)) return std::unexpected(ora::invalid_statement());
        s.synonym = name_of(*w.at(3));
        const std::size_t end = w.is(4, "FORCE") ? 5 : 4;
        if (end != w.size()) return std::unexpected(ora::invalid_statement());
        return s;
    }
    if ((w.is(0, "COMMIT") || w.is(0, "ROLLBACK")) &&
        (w.size() == 1 || (w.size() == 2 && w.is(1, "WORK")))) {
        s.kind = w.is(0, "COMMIT") ? StatementKind::commit : StatementKind::rollback;
        return s;
    }
    return std::nullopt;
}

std::size_t next_significant(const std::vector<Token>& t, std::size_t i) {
    for (++i; i < t.size(); ++i)
        if (t[i].kind != TokenKind::space) return i;
    return t.size();
}

bool punct_at(const std::vector<Token>& t, std::size_t i, std::string_view p) {
    return i < t.size() && t[i].kind == TokenKind::punct && t[i].text == p;
}

// Rewrites the Oracle-only parts token by token; literals pass untouched.
std::string to_sqlite(const std::vector<Token>& t) {
    std::string out;
    const Token* previous = nullptr;  // last significant token written
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.kind != TokenKind::word) {
            out += tok.text;
            if (tok.kind != TokenKind::space) previous = &tok;
            continue;
        }
        const std::size_t next = next_significant(t, i);
        const bool qualified =
            previous && previous->kind == TokenKind::punct && previous->text == ".";
        const bool call = punct_at(t, next, "(");
        const std::string word = upper(tok.text);
        previous = &tok;
        if (word == "SYSDATE" && !qualified && !call) {
            out += "nuvra_sysdate()";
            continue;
        }
        if (word == "SYS" && !qualified && punct_at(t, next, ".")) {
            const std::size_t name = next_significant(t, next);
            if (name < t.size() && t[name].kind == TokenKind::word) {
                if (const auto* view = find_dictionary_view(t[name].text)) {
                    out += view->sqlite_name;
                    previous = &t[name];
                    i = name;
                    continue;
                }
            }
        }
        if (!qualified && !call) {
            if (const auto* view = find_dictionary_view(tok.text)) {
                out += view->sqlite_name;
                continue;
            }
        }
        if (tok.text.find_first_of("$#") != std::string::npos) {
            // Oracle allows these in plain names; SQLite needs them quoted.
            out += '"' + tok.text + '"';
            continue;
        }
        out += tok.text;
    }
    return out;
}

}  // namespace

std::expected<Statement, DbError> translate(std::string_view oracle_sql) {
    auto tokens = tokenize(oracle_sql);
    if (!tokens) return std::unexpected(tokens.error());
    const Words words(*tokens);
    if (words.size() == 0) return std::unexpected(ora::invalid_statement());
    if (auto command = engine_command(words)) return *command;
    Statement s;
    s.sqlite_sql = to_sqlite(*tokens);
    return s;
}

}  // namespace nuvra::db
