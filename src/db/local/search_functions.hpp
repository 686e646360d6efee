#pragma once
// instr(), replace() and the two-argument ltrim(), rtrim() and trim() for
// sessions, with SQLite's results. SQLite's own compare their arguments at
// every position, so that a long needle in a long text keeps one step busy
// for minutes; these search in time that grows with the text alone, and a
// set of characters to trim is as long as a LIKE pattern at most.
#include <sqlite3.h>

#include "db/local/statement_deadline.hpp"

namespace nuvra::db {

// `deadline` must outlive the connection's statements.
bool register_search_functions(sqlite3* db, StatementDeadline& deadline);

}  // namespace nuvra::db
