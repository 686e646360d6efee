#pragma once
// SQLite's printf(), format() and json_patch() for sessions, refusing
// arguments that would keep one call busy for seconds: field widths and
// precisions (SQLite's own loop runs a precision through in full even when
// the result is too long), and a target and patch whose sizes multiplied are
// too large.
#include <sqlite3.h>

namespace nuvra::db {

// The widest field (width or precision) one conversion may ask for.
inline constexpr long long kWidestField = 100000;
// The largest product of json_patch()'s argument sizes in bytes.
inline constexpr unsigned long long kLargestPatchWork = 1ULL << 30;

bool register_bounded_functions(sqlite3* db);

}  // namespace nuvra::db
