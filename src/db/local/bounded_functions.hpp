#pragma once
// SQLite's printf() and format() for sessions, refusing field widths and
// precisions that would keep one call busy for seconds (SQLite's own loop
// runs a precision through in full even when the result is too long).
#include <sqlite3.h>

namespace nuvra::db {

// The widest field (width or precision) one conversion may ask for.
inline constexpr long long kWidestField = 100000;

bool register_bounded_functions(sqlite3* db);

}  // namespace nuvra::db
