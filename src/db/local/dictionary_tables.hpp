#pragma once
// The dictionary views as a session reads them: eponymous, read-only virtual
// tables whose rows the engine's own query fills for the reading session. A
// statement of a session never reads the engine's tables itself, so a
// dictionary read is judged by the table read, like any other.
#include <sqlite3.h>

#include "db/local/access_rights.hpp"

namespace nuvra::db {

// Registers every dictionary table on `db`; the check is off only while the
// engine fills one. False when SQLite refuses a module.
bool register_dictionary_tables(sqlite3* db, AccessCheck& check);

}  // namespace nuvra::db
