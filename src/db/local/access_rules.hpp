#pragma once
// The rules that decide what a session's statement may do, all in one place.
#include <optional>
#include <string>
#include <vector>

#include "db/local/access_rights.hpp"
#include "db/value.hpp"

namespace nuvra::db {

struct Verdict {
    std::optional<DbError> refusal;     // the statement may not run
    std::vector<ObjectChange> changes;  // what it makes, drops or renames
};

// The one decision on a prepared statement; its contract is in the source.
Verdict judge_statement(const std::vector<Touch>& touched, const AccountRights& rights);

// Whether the account may give an object this (lower-case) name, as the new
// name of a table it renames. nullopt when it may.
std::optional<DbError> refuse_object_name(const std::string& name, const AccountRights& rights);

// SQLite actions that take effect while the statement is prepared (pragmas
// set their flags then): refused by the authorizer's answer itself.
bool acts_while_prepared(int action);

// The engine's tables and SQLite's, which no statement reads or writes.
bool is_reserved_name(const std::string& lower_name);

}  // namespace nuvra::db
