#pragma once
// The workbench's own objects on a server: its version tables, the user table
// nuvra_user and the public synonyms NUVRA_VERSION and NUVRA_BASE_VERSION.
// Every change is undone when a later step fails, so a failure leaves the
// server as it was (the synonyms designating what they designated).
#include <functional>
#include <string>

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

// "nuvra_version_" + String(v) and "nuvra_base_version_" + String(v).
std::string version_table(double version, char decimal_separator);
std::string base_version_table(double version, char decimal_separator);

// Installs the objects through a connected transaction. On failure the
// server's error is returned and what was made is taken away again.
db::DbError install_server_objects(db::Transaction& t, const InstallPlan& plan,
                                   const Progress& progress);
// Makes the version table of `version` and points NUVRA_VERSION at it,
// keeping the older tables. The same all-or-nothing rule holds.
db::DbError upgrade_server_objects(db::Transaction& t, double version, char decimal_separator,
                                   const Progress& progress);

// An Oracle user name as a string literal, upper-cased, quotes doubled.
std::string user_literal(const std::string& user);

}  // namespace nuvra::host
