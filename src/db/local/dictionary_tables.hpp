#pragma once
// The dictionary views as a session reads them: eponymous, read-only virtual
// tables whose rows the engine's own query fills for the reading session. A
// statement of a session never reads the engine's tables itself, so a
// dictionary read is judged by the table read, like any other.
#include <sqlite3.h>

#include <memory>
#include <vector>

#include "db/local/access_rights.hpp"

namespace nuvra::db {

struct DictionarySource;

// The dictionary tables of one connection, with the queries that fill them.
// It must outlive the connection, which reads the tables through it.
class DictionaryTables {
  public:
    DictionaryTables();
    ~DictionaryTables();
    DictionaryTables(const DictionaryTables&) = delete;
    DictionaryTables& operator=(const DictionaryTables&) = delete;

    // Registers every dictionary table on `db`; the check is off only while
    // the engine fills one. False when SQLite refuses a module.
    bool attach(sqlite3* db, AccessCheck& check);
    // Finalizes the kept queries. Called before the connection closes: it
    // does not close while a statement of its own is left.
    void release();

  private:
    std::vector<std::unique_ptr<DictionarySource>> sources_;
};

}  // namespace nuvra::db
