#pragma once
// Turns an Oracle statement as this library sends it into what the local
// server engine runs: SQLite text for queries and ordinary statements, or a
// command the engine carries out itself (ALTER SESSION, public synonyms).
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/value.hpp"

namespace nuvra::db {

enum class StatementKind {
    sqlite,                 // run `sqlite_sql`
    alter_session,          // remember `settings`
    create_public_synonym,  // `synonym` for `table_owner`.`table_name`
    drop_public_synonym,    // `synonym`
    commit,                 // the engine commits every statement; nothing to do
    rollback,
};

struct Statement {
    StatementKind kind = StatementKind::sqlite;
    std::string sqlite_sql;
    std::vector<std::pair<std::string, std::string>> settings;  // NAME, value text
    std::string synonym;      // as Oracle stores it: upper case unless quoted
    std::string table_owner;  // empty when not given
    std::string table_name;
    bool or_replace = false;
};

std::expected<Statement, DbError> translate(std::string_view oracle_sql);

}  // namespace nuvra::db
