#include "host/server_objects.hpp"

#include <optional>
#include <vector>

#include "db/oracle_error_codes.hpp"
#include "host/existing_object.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

db::DbError error_of(const db::Transaction& t) {
    return {t.SQLDBCode != 0 ? t.SQLDBCode : t.SQLCode, t.SQLErrText};
}

// The statements run so far and how to take each back, newest last; inside
// one unit of work where the server offers it.
class Work {
  public:
    explicit Work(db::Transaction& t) : t_(t), unit_(t.BeginWork()) {}
    ~Work() {
        if (unit_) t_.EndWork(false);  // left without finish() or fail()
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    bool run(const std::string& sql) {
        t_.ExecuteImmediate(sql);
        return t_.SQLCode == 0;
    }
    // Runs sql and, when it worked, remembers undo for a later failure.
    bool run(const std::string& sql, std::string undo) {
        if (!run(sql)) return false;
        undo_.push_back(std::move(undo));
        return true;
    }
    void remember(std::string undo) { undo_.push_back(std::move(undo)); }

    // Undoes everything, keeping the error of the statement that failed (or
    // the one given) and naming every undo step that did not work.
    ObjectsOutcome fail() { return fail(error_of(t_)); }
    ObjectsOutcome fail(db::DbError error) {
        ObjectsOutcome outcome{std::move(error), {}};
        if (unit_) {
            unit_ = false;
            t_.EndWork(false);
            if (t_.SQLCode == 0) return outcome;
        }
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            t_.ExecuteImmediate(*it);
            if (t_.SQLCode != 0) outcome.left.push_back(*it);
        }
        undo_.clear();
        return outcome;
    }

    // Makes the work last.
    ObjectsOutcome finish() {
        if (!unit_) {
            t_.ExecuteImmediate("COMMIT");
            return {};
        }
        unit_ = false;
        t_.EndWork(true);
        if (t_.SQLCode != 0) return fail();
        return {};
    }

  private:
    db::Transaction& t_;
    bool unit_;
    std::vector<std::string> undo_;
};

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Creates a table unless an installation made it before: that one is kept
// and not undone. Anything else under the name stops the installation.
// nullopt when the table stands.
std::optional<db::DbError> create_table(Work& work, db::Transaction& t, const std::string& name,
                                        const std::string& columns,
                                        const std::vector<std::string>& required = {},
                                        bool* created = nullptr) {
    if (created) *created = false;
    if (work.run("CREATE TABLE " + name + " (" + columns + ")", "DROP TABLE " + name)) {
        if (created) *created = true;
        return std::nullopt;
    }
    if (t.SQLDBCode != db::ora::kNameInUse) return error_of(t);
    if (auto why = foreign_object(t, name, required)) return db::DbError{db::ora::kNameInUse, *why};
    return std::nullopt;
}

// Points a public synonym at table; the undo puts back what it designated.
bool point_synonym(Work& work, db::Transaction& t, const std::string& synonym,
                   const std::string& table) {
    const auto previous = synonym_target(t, synonym);
    if (previous) {
        if (!work.run("DROP PUBLIC SYNONYM " + synonym,
                      "CREATE PUBLIC SYNONYM " + synonym + " FOR " + *previous))
            return false;
    }
    return work.run("CREATE PUBLIC SYNONYM " + synonym + " FOR " + quoted(table),
                    "DROP PUBLIC SYNONYM " + synonym);
}

const char* kVersionColumns = "installed_by VARCHAR2(30), installed_on DATE";
const char* kUserColumns =
    "internal_user_id NUMBER, connect_user VARCHAR2(30), osuser VARCHAR2(30)";

}  // namespace

std::optional<std::string> synonym_target(db::Transaction& t, const std::string& synonym) {
    std::string dummy, table;
    std::optional<std::string> owner;
    t.SelectInto(
        "SELECT 'nuvra' ,table_owner ,table_name FROM sys.all_synonyms WHERE "
        "synonym_name ='" +
            synonym + "'",
        {&dummy, &owner, &table});
    if (t.SQLCode != 0) return std::nullopt;
    if (owner && !owner->empty()) return quoted(*owner) + "." + quoted(table);
    return quoted(table);
}

std::string version_table(double version, char decimal_separator) {
    return "nuvra_version_" + runtime::String(version, decimal_separator);
}

std::string base_version_table(double version, char decimal_separator) {
    return "nuvra_base_version_" + runtime::String(version, decimal_separator);
}

std::string user_literal(const std::string& user) {
    std::string out = "'";
    for (const char c : runtime::Upper(user)) {
        out += c;
        if (c == '\'') out += c;
    }
    return out + "'";
}

ObjectsOutcome install_server_objects(db::Transaction& t, const InstallPlan& plan,
                                      const Progress& progress) {
    Work work(t);
    const std::string version = version_table(plan.version, plan.decimal_separator);
    const std::string base = base_version_table(plan.base_version, plan.decimal_separator);

    progress("Creating the version table " + version);
    if (auto error = create_table(work, t, quoted(version), kVersionColumns))
        return work.fail(*error);
    progress("Creating the base version table " + base);
    if (auto error = create_table(work, t, quoted(base), kVersionColumns)) return work.fail(*error);

    progress("Creating the user table nuvra_user");
    bool new_user_table = false;
    // An existing one must have what the logon's registered-user query reads.
    if (auto error = create_table(work, t, "nuvra_user", kUserColumns,
                                  {"internal_user_id", "connect_user", "osuser"}, &new_user_table))
        return work.fail(*error);
    if (new_user_table && !plan.register_user.empty()) {
        progress("Registering " + runtime::Upper(plan.register_user));
        // Undone by dropping the new table.
        if (!work.run(
                "INSERT INTO nuvra_user (internal_user_id, connect_user, osuser) VALUES (1, " +
                user_literal(plan.register_user) + ", NULL)"))
            return work.fail();
    }

    progress("Creating the public synonym NUVRA_VERSION");
    if (!point_synonym(work, t, "NUVRA_VERSION", version)) return work.fail();
    progress("Creating the public synonym NUVRA_BASE_VERSION");
    if (!point_synonym(work, t, "NUVRA_BASE_VERSION", base)) return work.fail();
    return work.finish();
}

ObjectsOutcome upgrade_server_objects(db::Transaction& t, double version, char decimal_separator,
                                      const Progress& progress) {
    Work work(t);
    const std::string table = version_table(version, decimal_separator);
    progress("Creating the version table " + table);
    if (auto error = create_table(work, t, quoted(table), kVersionColumns))
        return work.fail(*error);
    progress("Pointing NUVRA_VERSION at " + table);
    if (!point_synonym(work, t, "NUVRA_VERSION", table)) return work.fail();
    return work.finish();
}

}  // namespace nuvra::host
