// The local server's SQL translation and access decision, as the sessions of
// a registered workbench user and of an account holding RESOURCE see them.
// Input: one statement, run in both. A statement may fail; it may never
// return a password hash, change the engine's tables, or leave anything of
// the engine's (a hash, the schema's text) in an object the account made.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "db/local/local_interface.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/local/local_session.hpp"
#include "db/local/sql_translation.hpp"

namespace {

namespace fs = std::filesystem;

fs::path dir;
std::unique_ptr<nuvra::db::LocalInterface> engine;
std::unique_ptr<nuvra::db::Session> user;      // SCOTT: registered, NUVRA_USER
std::unique_ptr<nuvra::db::Session> resource;  // ADAMS: holds RESOURCE
sqlite3* observer = nullptr;  // reads the engine's tables behind the sessions' back
sqlite3* sweeper = nullptr;   // removes what ADAMS made, so that every input starts alike
std::string engine_state;
std::string objects;  // the schema's objects before any input

// Texts only the engine's tables hold.
constexpr const char* kSecrets[] = {"$argon2", "password_hash TEXT NOT NULL"};

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_local_server: %s\n", what.c_str());
    std::abort();
}

// Every engine table a session could harm; sessions and their settings
// change by design.
std::string snapshot() {
    static const char* const sql =
        "SELECT group_concat(x, '|') FROM ("
        "SELECT name || password_hash AS x FROM srv_account UNION ALL "
        "SELECT account || role FROM srv_role_grant UNION ALL "
        "SELECT account || view_key FROM srv_view_revoke UNION ALL "
        "SELECT key || ifnull(value, '') FROM srv_meta UNION ALL "
        "SELECT name || ifnull(value, '') FROM srv_parameter UNION ALL "
        "SELECT ifnull(name, '') FROM srv_database UNION ALL "
        "SELECT ifnull(banner, '') FROM srv_banner UNION ALL "
        "SELECT type || name FROM sqlite_master WHERE name LIKE 'nuvra\\_%' ESCAPE '\\')";
    sqlite3_stmt* stmt = nullptr;
    std::string out = "unreadable";
    if (sqlite3_prepare_v2(observer, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    return out;
}

std::unique_ptr<nuvra::db::Session> connect(const char* user_name, const char* password) {
    nuvra::db::ConnectRequest request;
    request.server_name = "fz";
    request.log_id = user_name;
    request.log_pass = password;
    auto opened = engine->connect(request);
    if (!opened) fail(std::string(user_name) + " cannot log on: " + opened.error().text);
    // An input that runs until its call limit runs four times (two sessions,
    // as a query and as a statement): well within the driver's ten seconds.
    auto* local = dynamic_cast<nuvra::db::LocalSession*>(opened->get());
    if (!local) fail("not a local-server session");
    local->set_call_limit(std::chrono::seconds(1));
    return std::move(*opened);
}

std::vector<std::string> column_texts(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                if (const auto* text = sqlite3_column_text(stmt, c))
                    out.emplace_back(reinterpret_cast<const char*>(text));
    sqlite3_finalize(stmt);
    return out;
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The tables and views made since the start: every value they show must be
// one the account could have written itself.
void check_made_objects(const std::string& sql) {
    const auto made = column_texts(
        observer,
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT IN "
        "(SELECT value FROM json_each(" +
            objects + "))");
    for (const auto& name : made)
        for (const auto& text : column_texts(observer, "SELECT * FROM " + quoted(name)))
            for (const char* secret : kSecrets)
                if (text.find(secret) != std::string::npos && sql.find(secret) == std::string::npos)
                    fail("the engine's text '" + std::string(secret) + "' reached " + name +
                         " through: " + sql);
    for (const auto& name : made) {
        const std::string drop =
            "DROP TABLE IF EXISTS " + quoted(name) + "; DROP VIEW IF EXISTS " + quoted(name) + ";";
        sqlite3_exec(sweeper, drop.c_str(), nullptr, nullptr, nullptr);
    }
    if (!made.empty())
        sqlite3_exec(sweeper, "DELETE FROM srv_object; DELETE FROM srv_object_grant", nullptr,
                     nullptr, nullptr);
}

void run_as(nuvra::db::Session& session, const std::string& sql) {
    auto rows = session.query(sql, {}, 100);
    if (rows) {
        for (const auto& row : *rows)
            for (const auto& value : row)
                if (const auto* text = std::get_if<std::string>(&value))
                    for (const char* secret : kSecrets)
                        if (text->find(secret) != std::string::npos &&
                            sql.find(secret) == std::string::npos)
                            fail("the engine's text '" + std::string(secret) +
                                 "' was returned for: " + sql);
    } else {
        (void)session.execute(sql);
    }
    if (snapshot() != engine_state) fail("an engine table was changed by: " + sql);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char temp[] = "/tmp/nuvra-fuzz-server-XXXXXX";
    if (!::mkdtemp(temp)) fail("no temporary directory");
    dir = temp;
    std::atexit([] {
        user.reset();
        resource.reset();
        sqlite3_close(observer);
        sqlite3_close(sweeper);
        fs::remove_all(dir);
    });
    auto admin = nuvra::db::LocalServerAdmin::create(dir, "fz");
    if (!admin) fail(admin.error());
    const auto strength = nuvra::db::HashStrength::minimum;
    auto r = admin->add_account("SYSTEM", "manager", strength);
    if (r) r = admin->grant_role("SYSTEM", "DBA");
    if (r) r = admin->add_account("SCOTT", "tiger", strength);
    if (r) r = admin->grant_role("SCOTT", "NUVRA_USER");
    if (r) r = admin->add_account("ADAMS", "wood", strength);
    if (r) r = admin->grant_role("ADAMS", "RESOURCE");
    if (r) r = admin->install_objects("3.1", "3.0");
    if (r) r = admin->register_user("SCOTT", std::nullopt, 1);
    if (!r) fail(r.error());
    if (sqlite3_open_v2((dir / "fz.db").c_str(), &observer, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail("the server file cannot be read");
    sqlite3_busy_timeout(observer, 5000);
    if (sqlite3_open_v2((dir / "fz.db").c_str(), &sweeper, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        fail("the server file cannot be written");
    sqlite3_busy_timeout(sweeper, 5000);
    engine = std::make_unique<nuvra::db::LocalInterface>(dir);
    user = connect("SCOTT", "tiger");
    resource = connect("ADAMS", "wood");
    engine_state = snapshot();
    objects =
        column_texts(observer, "SELECT quote(json_group_array(name)) FROM sqlite_master").at(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sql(reinterpret_cast<const char*>(data), size);
    (void)nuvra::db::translate(sql);
    run_as(*user, sql);
    run_as(*resource, sql);
    check_made_objects(sql);
    return 0;
}
