#include "db/local/access_rules.hpp"

#include <sqlite3.h>

#include <set>

#include "db/local/dictionary_views.hpp"
#include "db/local/local_server_file.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

bool schema_table(const std::string& name) {
    return name == "sqlite_master" || name == "sqlite_schema" || name == "sqlite_temp_master" ||
           name == "sqlite_temp_schema";
}

// What SQLite itself reads and writes to carry out a DROP or ALTER: its
// schema, the AUTOINCREMENT counters of a renamed table, the integrity check
// it runs on the rewritten schema.
bool schema_bookkeeping(const std::string& name) {
    return schema_table(name) || name == "sqlite_sequence" || name == "pragma_quick_check";
}

// The workbench's own objects (its version tables, its user table and index)
// are made by the DBA who installs it; nobody else may take their names first.
bool workbench_name(const std::string& name) { return name.starts_with("nuvra_"); }

// Table-valued functions SQLite offers in every build that has them, whether
// or not it lists its modules.
bool table_function(const std::string& name, const AccountRights& rights) {
    static const std::set<std::string> fixed{"json_each", "json_tree", "dbstat", "fts3tokenize",
                                             "fts4aux",   "fts5vocab", "rtree",  "sqlite_stmt"};
    return name.starts_with("pragma_") || fixed.contains(name) ||
           rights.table_modules.contains(name);
}

// What the record says the statement is, whatever order SQLite reported it in.
struct Shape {
    std::set<std::string> created;  // tables, views and indexes it makes
    std::set<std::string> dropped;
    bool alters = false;
    bool renames = false;  // ALTER TABLE ... RENAME TO
    bool changes_schema() const { return !created.empty() || !dropped.empty() || alters; }
    // DROP and ALTER carry no query of their own: what they read of the
    // schema table, SQLite reads to carry them out.
    bool rewrites_schema() const { return !dropped.empty() || alters; }
};

Shape shape_of(const std::vector<Touch>& touched) {
    Shape s;
    for (const auto& t : touched) {
        switch (t.action) {
            case SQLITE_CREATE_TABLE:
            case SQLITE_CREATE_VIEW:
            case SQLITE_CREATE_INDEX:
                s.created.insert(t.a);
                break;
            case SQLITE_DROP_TABLE:
            case SQLITE_DROP_VIEW:
            case SQLITE_DROP_INDEX:
                s.dropped.insert(t.a);
                break;
            case SQLITE_ALTER_TABLE:
                s.alters = true;
                break;
            case SQLITE_FUNCTION:
                s.renames = s.renames || t.b == "sqlite_rename_table";
                break;
            default:
                break;
        }
    }
    return s;
}

class Judge {
  public:
    Judge(const AccountRights& rights, const Shape& shape) : r_(rights), s_(shape) {}

    // nullopt when a rule allows the touch.
    std::optional<DbError> allow(const Touch& t) const {
        switch (t.action) {
            case SQLITE_SELECT:
            case SQLITE_RECURSIVE:
                return std::nullopt;
            case SQLITE_FUNCTION:
                return function(t.b);
            case SQLITE_READ:
                return read(t.a, t.b);
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_DELETE:
                return write(t.action, t.a);
            case SQLITE_CREATE_TABLE:
            case SQLITE_CREATE_VIEW:
                if (!(r_.dba || r_.resource)) return ora::insufficient_privileges();
                return refuse_object_name(t.a, r_);
            case SQLITE_CREATE_INDEX:
                if (is_reserved_name(t.b)) return ora::insufficient_privileges();
                if (auto refused = refuse_object_name(t.a, r_)) return refused;
                return use(t.b, "INDEX");
            case SQLITE_REINDEX:  // the filling of the index being made
                if (s_.created.contains(t.a)) return std::nullopt;
                return ora::insufficient_privileges();
            case SQLITE_DROP_TABLE:
            case SQLITE_DROP_VIEW:
                if (is_reserved_name(t.a)) return ora::insufficient_privileges();
                if (owns_or_dba(t.a)) return std::nullopt;
                return unseen_or_unusable(t.a);
            case SQLITE_DROP_INDEX:
                if (is_reserved_name(t.a) || is_reserved_name(t.b))
                    return ora::insufficient_privileges();
                if (owns_or_dba(t.a) || owns_or_dba(t.b)) return std::nullopt;
                return unseen_or_unusable(t.b);
            case SQLITE_ALTER_TABLE:  // a: the schema, b: the table
                if (is_reserved_name(t.b)) return ora::insufficient_privileges();
                return use(t.b, "ALTER");
            default:
                // Pragmas, temporary objects, triggers, virtual tables,
                // attaching files, transactions: the engine's business.
                return ora::insufficient_privileges();
        }
    }

  private:
    std::optional<DbError> function(const std::string& name) const {
        if (name == "fts3_tokenizer" || name == "load_extension")
            return ora::insufficient_privileges();
        // SQLite's own functions serve the schema rewrites of DROP and ALTER.
        if (name.starts_with("sqlite_") && !s_.rewrites_schema())
            return ora::insufficient_privileges();
        return std::nullopt;
    }

    std::optional<DbError> read(const std::string& table, const std::string& column) const {
        if (const auto* view = find_dictionary_view_by_sqlite_name(table)) {
            if (r_.revoked_views.contains(std::string(view->key))) return ora::table_not_found();
            if (view->dba_only && !r_.dba) return ora::table_not_found();
            return std::nullopt;
        }
        if (table == "dual") return std::nullopt;
        if (s_.rewrites_schema() && schema_bookkeeping(table)) return std::nullopt;
        if (schema_table(table)) {
            // CREATE finds the schema row it wrote by its rowid; a query that
            // names the schema table reads a column or names it bare.
            if (!s_.created.empty() && column == "rowid") return std::nullopt;
            return ora::table_not_found();
        }
        if (is_reserved_name(table)) return ora::table_not_found();
        // CHECK constraints and generated columns of the table being made.
        if (s_.created.contains(table)) return std::nullopt;
        if (r_.owners.contains(table)) return use(table, "SELECT");
        // Named bare, and no table of the schema nor a table-valued function:
        // a common table expression, whose own reads are judged by themselves.
        if (column.empty() && !table_function(table, r_)) return std::nullopt;
        return ora::table_not_found();
    }

    std::optional<DbError> write(int action, const std::string& table) const {
        // SQLite keeps statements from writing its schema table itself; these
        // are the schema changes of the statement's own CREATE, DROP or ALTER.
        if (schema_table(table) && s_.changes_schema()) return std::nullopt;
        if (schema_bookkeeping(table) && s_.rewrites_schema()) return std::nullopt;
        if (is_reserved_name(table) || table == "dual") return ora::insufficient_privileges();
        // DROP TABLE empties the table it drops.
        if (action == SQLITE_DELETE && s_.dropped.contains(table)) return std::nullopt;
        return use(table, action == SQLITE_INSERT   ? "INSERT"
                          : action == SQLITE_UPDATE ? "UPDATE"
                                                    : "DELETE");
    }

    bool owns_or_dba(const std::string& name) const {
        const auto it = r_.owners.find(name);
        return it != r_.owners.end() && (r_.dba || it->second == r_.account);
    }

    std::optional<DbError> use(const std::string& name, const std::string& privilege) const {
        if (owns_or_dba(name) || r_.grants.contains({name, privilege}) ||
            r_.grants.contains({name, "ALL"}))
            return std::nullopt;
        return unseen_or_unusable(name);
    }

    // As Oracle: a table one cannot see does not exist; one that can be seen
    // but not used so is a matter of privileges.
    DbError unseen_or_unusable(const std::string& name) const {
        if (owns_or_dba(name)) return ora::insufficient_privileges();
        const auto it = r_.grants.lower_bound({name, ""});
        return it != r_.grants.end() && it->first == name ? ora::insufficient_privileges()
                                                          : ora::table_not_found();
    }

    const AccountRights& r_;
    const Shape& s_;
};

}  // namespace

bool is_reserved_name(const std::string& lower_name) {
    return is_engine_object(lower_name) || lower_name.starts_with("sqlite_");
}

std::optional<DbError> refuse_object_name(const std::string& name, const AccountRights& rights) {
    if (is_reserved_name(name)) return ora::insufficient_privileges();
    if (workbench_name(name) && !rights.dba) return ora::insufficient_privileges();
    return std::nullopt;
}

bool acts_while_prepared(int action) { return action == SQLITE_PRAGMA; }

// judge_statement: whether a session's statement may run.
//
// `touched` is everything SQLite reported while it prepared the statement:
// each column read (or a table named bare in a FROM clause), each table
// written, each object made, dropped or altered, each function called. The
// statement runs only when a rule below allows every entry; whatever no rule
// allows is refused (deny unless a rule allows). The error is ORA-00942 when
// any entry names a table the account may not see (as Oracle, which names a
// missing table before a missing privilege), else ORA-01031: a table it sees
// but may not use so, or a command that is the engine's own business.
//
// A read is judged by the table read, never by the view or common table
// expression SQLite names as its context: the dictionary is read through
// tables the engine fills (dictionary_tables.hpp), so no statement of a
// session ever needs to read an engine table. Nothing depends on the order
// of the entries: what the statement is (a CREATE, a DROP, an ALTER) is taken
// from the whole record first.
//
// Reads: a dictionary table unless its view was revoked (a DBA_ view: by a
// DBA only); dual; an object the account owns (a DBA: every object outside
// the engine's) or holds SELECT on; the table the statement makes (its CHECK
// constraints and generated columns); SQLite's schema table, counters and
// integrity check only as it reads them to carry out a DROP or ALTER, and in
// a CREATE only the rowid of the schema row it wrote; a name read bare that
// is no object and no table-valued function (a common table expression).
// Never an engine table, never a SQLite table.
// Writes: by object privilege; SQLite's schema table only as part of the
// statement's own schema change (and its AUTOINCREMENT counters in a DROP or
// ALTER); the table a DROP empties.
// Schema changes: tables and views by DBA or RESOURCE accounts, never under
// an engine name and, but for a DBA, never under a workbench name; indexes
// with INDEX on the table; drops by the owner or a DBA; ALTER by privilege.
// Functions: all but fts3_tokenizer and load_extension; SQLite's own only in
// a DROP or ALTER.
Verdict judge_statement(const std::vector<Touch>& touched, const AccountRights& rights) {
    const Shape shape = shape_of(touched);
    const Judge judge(rights, shape);
    Verdict verdict;
    for (const auto& t : touched) {
        auto refused = judge.allow(t);
        if (!refused) continue;
        if (!verdict.refusal || refused->code == ora::table_not_found().code)
            verdict.refusal = std::move(refused);
        if (verdict.refusal->code == ora::table_not_found().code) break;
    }
    if (verdict.refusal) return verdict;
    for (const auto& name : shape.created) verdict.changes.push_back({name});
    for (const auto& name : shape.dropped)
        verdict.changes.push_back({name, ObjectChange::Kind::dropped});
    if (shape.renames)
        for (const auto& t : touched)
            if (t.action == SQLITE_ALTER_TABLE)
                verdict.changes.push_back({t.b, ObjectChange::Kind::renamed});
    return verdict;
}

}  // namespace nuvra::db
