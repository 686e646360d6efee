#include "db/local/workbench_objects.hpp"

#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {
namespace {

constexpr std::string_view kWhatToDo = "; drop or rename it first";

}  // namespace

std::optional<std::string> foreign_workbench_object(sqlite3* db, std::string_view name,
                                                    std::span<const std::string_view> columns) {
    const std::string shown = "'" + std::string(name) + "'";
    auto found = prepare(db,
                         "SELECT m.type, m.name, coalesce(o.owner, ''), o.owner IS NULL OR "
                         "o.owner = '' OR EXISTS (SELECT 1 FROM srv_role_grant g WHERE "
                         "g.account = o.owner AND g.role = 'DBA') FROM sqlite_master m LEFT JOIN "
                         "srv_object o ON o.name = m.name WHERE m.name = ? COLLATE NOCASE");
    if (!found) return shown + " cannot be looked up: " + sqlite3_errmsg(db);
    bind_text(found.get(), 1, name);
    const int rc = sqlite3_step(found.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return shown + " cannot be looked up: " + sqlite3_errmsg(db);
    const std::string type = column_text(found.get(), 0);
    const std::string actual = column_text(found.get(), 1);
    const std::string owner = column_text(found.get(), 2);
    if (type != "table")
        return shown + " already exists as a " + type + ", not as the workbench's table" +
               std::string(kWhatToDo);
    if (sqlite3_column_int(found.get(), 3) == 0)
        return shown + " already exists and belongs to " + owner +
               ", who is not a DBA: it was not made by an installation" + std::string(kWhatToDo);
    for (const auto column : columns) {
        auto has = prepare(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
        if (!has) return shown + " cannot be looked up: " + sqlite3_errmsg(db);
        bind_text(has.get(), 1, actual);
        bind_text(has.get(), 2, column);
        if (sqlite3_step(has.get()) != SQLITE_ROW)
            return shown + " already exists without the column " + std::string(column) +
                   std::string(kWhatToDo);
    }
    return std::nullopt;
}

}  // namespace nuvra::db
