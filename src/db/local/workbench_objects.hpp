#pragma once
// The server administrator's check before installing the workbench's
// objects straight into a server file: an object already under one of their
// names is taken as the workbench's only when an installation could have
// made it (a table of the administrator or of an account holding DBA, with
// the columns asked for). Another account's table, a view or a table made
// for something else stays as it is and the installation stops.
#include <sqlite3.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvra::db {

// nullopt when no object has the name (SQLite's, without regard to case) or
// it may be taken as the workbench's; else why not, naming it.
std::optional<std::string> foreign_workbench_object(sqlite3* db, std::string_view name,
                                                    std::span<const std::string_view> columns);

}  // namespace nuvra::db
