#pragma once
// like() and glob() for sessions: SQLite's results, but a match that runs
// past the statement's deadline ends with the deadline's error instead of
// holding the server for minutes in one step.
#include <sqlite3.h>

#include "db/local/statement_deadline.hpp"

namespace nuvra::db {

// LIKE and LIKE ... ESCAPE tell upper from lower case when
// `ignore_ascii_case` is false (as Oracle's), else fold A to Z as SQLite's
// default LIKE does. `deadline` must outlive the connection's statements.
bool register_pattern_functions(sqlite3* db, StatementDeadline& deadline, bool ignore_ascii_case);

}  // namespace nuvra::db
