#pragma once
// What one account may do on a local server, and the record of what a
// statement touches, which access_rules.hpp judges once SQLite prepared it.
#include <sqlite3.h>

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/value.hpp"

namespace nuvra::db {

// The account's rights as the server file holds them at one moment.
struct AccountRights {
    std::string account;
    bool dba = false;
    bool resource = false;                // may create tables, views and indexes
    std::set<std::string> revoked_views;  // keys of unreadable dictionary views
    std::map<std::string, std::string>
        owners;  // lower-case object name -> owner ("" the administrator)
    std::set<std::pair<std::string, std::string>> grants;  // (lower-case object, privilege)
    // Lower-case names SQLite answers as tables without a schema entry
    // (its virtual table modules): never taken for a common table expression.
    std::set<std::string> table_modules;
};

std::expected<AccountRights, DbError> load_account_rights(sqlite3* db, const std::string& account);

// One authorizer call: SQLite's action code and its arguments, lower case.
struct Touch {
    int action = 0;
    std::string a;   // the table, index or function's first argument
    std::string b;   // the column, table or function name
    std::string db;  // "main", "temp" or empty
};

// An object a statement makes, drops or renames, recorded once it ran.
struct ObjectChange {
    enum class Kind { created, dropped, renamed };
    std::string name;
    Kind kind = Kind::created;
};

// The record of one statement and the switch that takes the engine's own
// statements out of the check.
class AccessCheck {
  public:
    // The only way to switch the check off: for the engine's own statements,
    // for as long as the guard lives.
    class Off {
      public:
        explicit Off(AccessCheck& check) : check_(check) { ++check_.off_; }
        ~Off() { --check_.off_; }
        Off(const Off&) = delete;
        Off& operator=(const Off&) = delete;

      private:
        AccessCheck& check_;
    };

    void set_rights(AccountRights rights) { rights_ = std::move(rights); }
    const AccountRights& rights() const { return rights_; }

    // A statement's prepare starts: its authorizer calls are recorded.
    void begin();
    // The authorizer. Records while a session's statement is prepared; lets
    // pass what SQLite prepares for itself while an allowed statement runs
    // (the integrity check of an ALTER) and the engine's own statements.
    int note(int action, const char* a, const char* b, const char* db);
    // Once SQLite prepared the statement (or gave up): the whole record judged.
    std::optional<DbError> judge();
    // The judged statement has run.
    void finish() { state_ = State::idle; }

    // The objects the judged statement makes, drops or renames.
    const std::vector<ObjectChange>& changes() const { return changes_; }
    // Takes a statement's changes into the rights: what it made, it owns.
    void record(const std::vector<ObjectChange>& changes);
    // A renamed object keeps its owner.
    void rename(const std::string& from, const std::string& to);

  private:
    AccountRights rights_;
    enum class State { idle, recording, running };
    int off_ = 0;
    State state_ = State::idle;
    std::vector<Touch> touched_;
    std::vector<ObjectChange> changes_;
};

}  // namespace nuvra::db
