#pragma once
// Administration of local servers: what a DBA of a real server would do with
// its own tools. Tests, the demo set-up and nuvra-server all use this.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/local/password_hash.hpp"
#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {

// The banner lines of an Oracle 7.3 server's v$version.
std::vector<std::string> default_banner();

struct ServerOptions {
    std::string db_name = "LOCAL";
    long block_size = 8192;
    long multiblock_read_count = 8;
    std::vector<std::string> banner = default_banner();
};

class LocalServerAdmin {
  public:
    using Result = std::expected<void, std::string>;

    // Creates the server file `name` in `dir` (made if missing). Refuses an
    // existing server and an unsafe name. The file appears whole or not at all.
    static std::expected<LocalServerAdmin, std::string> create(const std::filesystem::path& dir,
                                                               const std::string& name,
                                                               const ServerOptions& options = {});
    static std::expected<LocalServerAdmin, std::string> open(const std::filesystem::path& dir,
                                                             const std::string& name);

    // Account names are not case-sensitive and kept upper case. The password
    // is stored only as a crypto_pwhash_str hash.
    Result add_account(const std::string& name, std::string_view password,
                       HashStrength strength = HashStrength::interactive);
    // A new password for an existing account; its roles, view rights and
    // registration stay as they are.
    Result set_password(const std::string& name, std::string_view password,
                        HashStrength strength = HashStrength::interactive);
    Result drop_account(const std::string& name);
    Result grant_role(const std::string& account, const std::string& role);
    Result revoke_role(const std::string& account, const std::string& role);
    // The password expires in grace_days days (0: at once). Within the grace
    // period a logon stands with ORA-28002; after it, it fails with ORA-28001
    // until the password is changed at logon.
    Result expire_password(const std::string& account, long grace_days = 0);
    // Administrative privileges: "SYSDBA", "SYSOPER", "SYSBACKUP", "SYSDG", "SYSKM".
    Result grant_privilege(const std::string& account, const std::string& privilege);
    Result revoke_privilege(const std::string& account, const std::string& privilege);
    // Read rights on a dictionary view ("sys.v_$version", "v$database", ...).
    Result revoke_view(const std::string& account, const std::string& view);
    Result grant_view(const std::string& account, const std::string& view);

    // An object privilege (SELECT, INSERT, UPDATE, DELETE, ALTER, INDEX or
    // ALL) on a table or view, for an account or PUBLIC.
    Result grant_object(const std::string& grantee, const std::string& privilege,
                        const std::string& object);

    // Tables "nuvra_version_<version>" and "nuvra_base_version_<base>", the
    // table nuvra_user, and the public synonyms NUVRA_VERSION and
    // NUVRA_BASE_VERSION naming exactly those two tables.
    Result install_objects(const std::string& version, const std::string& base_version);
    // Points a public synonym at any table name, existing or not.
    Result point_synonym(const std::string& synonym, const std::string& table_name);
    Result drop_synonym(const std::string& synonym);
    // A workbench user; no osuser pattern matches every operating-system user.
    Result register_user(const std::string& connect_user,
                         const std::optional<std::string>& osuser_pattern, long internal_user_id);

    // Server parameters as v_$parameter shows them; nullopt stores a null.
    Result set_parameter(const std::string& name, const std::optional<std::string>& value);
    Result set_database_name(const std::optional<std::string>& name);  // v$database
    Result set_banner(const std::vector<std::string>& lines);

    // A readable account of the server, without password hashes.
    std::expected<std::string, std::string> show();

    const std::filesystem::path& file() const { return file_; }

  private:
    LocalServerAdmin(SqliteDb db, std::filesystem::path file)
        : db_(std::move(db)), file_(std::move(file)) {}
    Result run(std::string_view sql, const std::vector<std::optional<std::string>>& args = {},
               int* changes = nullptr);
    Result in_transaction(const std::function<Result()>& work);
    Result require_account(const std::string& account);
    Result make_user_table();
    Result keep_unknown_account_hash();

    SqliteDb db_;
    std::filesystem::path file_;
};

}  // namespace nuvra::db
