#pragma once
// What one account may do on a local server, and the decision on each name
// SQLite resolves while it prepares a statement (its authorizer).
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
};

std::expected<AccountRights, DbError> load_account_rights(sqlite3* db, const std::string& account);

// An object a statement makes or drops, recorded once the statement ran.
struct ObjectChange {
    std::string name;
    bool created = true;
};

// Decides SQLite's authorizer calls for one session, statement by statement.
class AccessCheck {
  public:
    void set_rights(AccountRights rights) { rights_ = std::move(rights); }
    const AccountRights& rights() const { return rights_; }

    // Before a statement is prepared.
    void begin();
    // SQLite's authorizer codes and arguments.
    int decide(int action, const std::string& a, const std::string& b, const std::string& view);
    // After a successful prepare: a refusal that only the whole statement shows.
    std::optional<DbError> after_prepare();

    // Why the last refusal was made; the objects the statement makes or drops.
    const std::optional<DbError>& denied() const { return denied_; }
    const std::vector<ObjectChange>& changes() const { return changes_; }
    // Takes a statement's changes into the rights: what it made, it owns.
    void record(const std::vector<ObjectChange>& changes);

  private:
    enum class Use { read, write, create, drop, alter, index };
    int deny(DbError error);
    int object(const std::string& name, const std::string& privilege, Use use);
    bool may(const std::string& name, const std::string& privilege) const;
    bool visible(const std::string& name) const;
    bool owns_or_dba(const std::string& name) const;

    AccountRights rights_;
    bool ddl_ = false;  // the statement changes the schema, as this account may
    std::map<std::string, int> through_views_;  // engine table -> dictionary views reading it
    std::map<std::string, int> bare_reads_;     // engine table -> references without a column
    std::optional<DbError> denied_;
    std::vector<ObjectChange> changes_;
};

}  // namespace nuvra::db
