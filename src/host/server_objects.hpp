#pragma once
// The workbench's own objects on a server: its version tables, the user table
// nuvra_user and the public synonyms NUVRA_VERSION and NUVRA_BASE_VERSION.
// All or nothing: where the server can take a whole unit of work back (the
// local server) a failure rolls it back; where it commits each new object on
// its own (Oracle) every step is undone one by one, and whatever could not be
// undone is reported.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/transaction.hpp"
#include "db/value.hpp"

namespace nuvra::host {

struct InstallPlan {
    double version = 0;         // the client's version: the table NUVRA_VERSION designates
    double base_version = 0;    // the oldest client that works with these objects
    std::string register_user;  // registered with internal id 1 when nuvra_user is new; "" for none
    char decimal_separator = '.';
};

using Progress = std::function<void(const std::string& step)>;

struct ObjectsOutcome {
    db::DbError error;              // of the step that failed; code 0 and no text on success
    std::vector<std::string> left;  // what a DBA must still run to undo the rest, in order
    bool ok() const { return error.code == 0 && error.text.empty(); }
};

// "nuvra_version_" + String(v) and "nuvra_base_version_" + String(v).
std::string version_table(double version, char decimal_separator);
std::string base_version_table(double version, char decimal_separator);

// Installs the objects through a connected transaction. On failure the
// server's error is returned and what was made is taken away again.
ObjectsOutcome install_server_objects(db::Transaction& t, const InstallPlan& plan,
                                      const Progress& progress);
// Makes the version table of `version` and points NUVRA_VERSION at it,
// keeping the older tables. The same all-or-nothing rule holds.
ObjectsOutcome upgrade_server_objects(db::Transaction& t, double version, char decimal_separator,
                                      const Progress& progress);

// The table a public synonym designates, quoted and with its owner when it
// has one, as a statement names it; nullopt when there is no such synonym.
std::optional<std::string> synonym_target(db::Transaction& t, const std::string& synonym);

// An Oracle user name as a string literal, upper-cased, quotes doubled.
std::string user_literal(const std::string& user);

}  // namespace nuvra::host
