#pragma once
// Whether an object an installation finds under one of its names may be
// taken as the workbench's own. Only an installation makes such objects, and
// a DBA runs it: a table of the installing account, of an account holding
// DBA or of the server's administrator is one. Anything else (another
// account's table, a view, a table without the columns) was planted or made
// for something else, and an installation that took it over would hand its
// maker the workbench's registrations.
#include <optional>
#include <string>
#include <vector>

#include "db/transaction.hpp"

namespace nuvra::host {

// `name` as a statement names it: bare (the server keeps it in upper case)
// or in double quotes (kept as written); `columns` are those the table must
// have. nullopt when the object may be taken as ours, else why not, with
// the object's name.
std::optional<std::string> foreign_object(db::Transaction& t, const std::string& name,
                                          const std::vector<std::string>& columns);

}  // namespace nuvra::host
