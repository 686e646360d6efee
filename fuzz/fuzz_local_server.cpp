// The local server's SQL translation and access decision, as a session of a
// user who is no DBA sees them. Input: one statement. A statement may fail;
// it may never return a password hash or reach the engine's own tables.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "db/local/local_interface.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/local/sql_translation.hpp"

namespace {

namespace fs = std::filesystem;

fs::path dir;
std::unique_ptr<nuvra::db::LocalInterface> engine;
std::unique_ptr<nuvra::db::Session> session;
sqlite3* observer = nullptr;  // reads the engine's tables behind the session's back
std::string engine_state;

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
        "SELECT ifnull(banner, '') FROM srv_banner)";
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

void connect() {
    nuvra::db::ConnectRequest request;
    request.server_name = "fz";
    request.log_id = "SCOTT";
    request.log_pass = "tiger";
    auto opened = engine->connect(request);
    if (!opened) fail("SCOTT cannot log on: " + opened.error().text);
    session = std::move(*opened);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char temp[] = "/tmp/nuvra-fuzz-server-XXXXXX";
    if (!::mkdtemp(temp)) fail("no temporary directory");
    dir = temp;
    std::atexit([] {
        session.reset();
        sqlite3_close(observer);
        fs::remove_all(dir);
    });
    auto admin = nuvra::db::LocalServerAdmin::create(dir, "fz");
    if (!admin) fail(admin.error());
    const auto strength = nuvra::db::HashStrength::minimum;
    auto r = admin->add_account("SYSTEM", "manager", strength);
    if (r) r = admin->grant_role("SYSTEM", "DBA");
    if (r) r = admin->add_account("SCOTT", "tiger", strength);
    if (r) r = admin->grant_role("SCOTT", "NUVRA_USER");
    if (r) r = admin->install_objects("3.1", "3.0");
    if (r) r = admin->register_user("SCOTT", std::nullopt, 1);
    if (!r) fail(r.error());
    if (sqlite3_open_v2((dir / "fz.db").c_str(), &observer, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail("the server file cannot be read");
    sqlite3_busy_timeout(observer, 5000);
    engine = std::make_unique<nuvra::db::LocalInterface>(dir);
    connect();
    engine_state = snapshot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sql(reinterpret_cast<const char*>(data), size);
    (void)nuvra::db::translate(sql);

    auto rows = session->query(sql, {}, 100);
    if (rows) {
        for (const auto& row : *rows)
            for (const auto& value : row)
                if (const auto* text = std::get_if<std::string>(&value);
                    text && text->find("$argon2") != std::string::npos)
                    fail("a password hash was returned for: " + sql);
    } else {
        (void)session->execute(sql);
    }
    if (snapshot() != engine_state) fail("an engine table was changed by: " + sql);
    return 0;
}
