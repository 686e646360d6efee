#include "db/local/dictionary_tables.hpp"

#include <memory>
#include <string>
#include <vector>

#include "db/local/dictionary_views.hpp"
#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {

struct DictionarySource {
    const DictionaryView* view;
    sqlite3* db;
    AccessCheck* check;
    // The view's query, prepared at its first scan and kept: preparing it
    // again for each scan cost more than the session's own statement.
    SqliteStmt query;
};

namespace {

struct Table : sqlite3_vtab {
    DictionarySource* source = nullptr;
};

// The rows of one scan, taken whole when it starts: the engine's query ends
// before the session's statement reads on.
struct Cursor : sqlite3_vtab_cursor {
    std::vector<std::vector<sqlite3_value*>> rows;
    std::size_t at = 0;

    void clear() {
        for (auto& row : rows)
            for (auto* value : row) sqlite3_value_free(value);
        rows.clear();
        at = 0;
    }
    ~Cursor() { clear(); }
};

int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
    auto* source = static_cast<DictionarySource*>(aux);
    AccessCheck::Off off(*source->check);
    const std::string declaration = "CREATE TABLE x(" + std::string(source->view->columns) + ")";
    if (const int rc = sqlite3_declare_vtab(db, declaration.c_str()); rc != SQLITE_OK) return rc;
    // Read-only and showing each session only what it may see: safe inside
    // a view of a session's own making.
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    auto* table = new Table{};
    table->source = source;
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

int best_index(sqlite3_vtab*, sqlite3_index_info* info) {
    info->estimatedCost = 1000;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int open_cursor(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new Cursor{};
    return SQLITE_OK;
}

int close_cursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    auto* cursor = static_cast<Cursor*>(base);
    DictionarySource& source = *static_cast<Table*>(base->pVtab)->source;
    cursor->clear();
    AccessCheck::Off off(*source.check);
    // Prepared so that SQLite prepares it again after a schema change.
    if (!source.query) {
        sqlite3_stmt* made = nullptr;
        const auto& sql = source.view->definition;
        sqlite3_prepare_v3(source.db, sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &made, nullptr);
        source.query.reset(made);
    }
    if (!source.query) return sqlite3_errcode(source.db);
    sqlite3_stmt* stmt = source.query.get();
    // A kept query must not keep its read of the file past the scan.
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<sqlite3_value*> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(stmt, c));
            if (!value) {
                for (auto* v : row) sqlite3_value_free(v);
                return SQLITE_NOMEM;
            }
            row.push_back(value);
        }
        cursor->rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int next(sqlite3_vtab_cursor* cursor) {
    ++static_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<Cursor*>(base);
    return cursor->at >= cursor->rows.size();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int i) {
    const auto* cursor = static_cast<Cursor*>(base);
    sqlite3_result_value(context, cursor->rows[cursor->at][static_cast<std::size_t>(i)]);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* id) {
    *id = static_cast<sqlite3_int64>(static_cast<Cursor*>(base)->at);
    return SQLITE_OK;
}

// No xCreate: the tables exist in every session and nobody makes more.
constexpr sqlite3_module kModule = {
    .iVersion = 0,
    .xCreate = nullptr,
    .xConnect = connect,
    .xBestIndex = best_index,
    .xDisconnect = disconnect,
    .xDestroy = disconnect,
    .xOpen = open_cursor,
    .xClose = close_cursor,
    .xFilter = filter,
    .xNext = next,
    .xEof = eof,
    .xColumn = column,
    .xRowid = rowid,
    .xUpdate = nullptr,
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
};

}  // namespace

DictionaryTables::DictionaryTables() = default;

DictionaryTables::~DictionaryTables() = default;

bool DictionaryTables::attach(sqlite3* db, AccessCheck& check) {
    for (const auto& view : dictionary_views()) {
        sources_.push_back(std::make_unique<DictionarySource>(&view, db, &check, nullptr));
        const std::string name(view.sqlite_name);
        if (sqlite3_create_module_v2(db, name.c_str(), &kModule, sources_.back().get(), nullptr) !=
            SQLITE_OK)
            return false;
    }
    return true;
}

void DictionaryTables::release() {
    for (auto& source : sources_) source->query.reset();
}

}  // namespace nuvra::db
