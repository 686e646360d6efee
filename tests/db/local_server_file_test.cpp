// The server file on disk: its format, its modes, and what dead processes
// leave beside and inside it.
#include "db/local/local_server_file.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "db/local/dictionary_tables.hpp"
#include "db/local/sql_translation.hpp"
#include "server_fixture.hpp"
#include "session/library_statements.hpp"

namespace nuvra::db::testing {
namespace {

namespace fs = std::filesystem;

void exec(const fs::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw) << " in " << sql;
    sqlite3_close(raw);
}

long dead_pid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string this_host() {
    std::array<char, 256> buf{};
    gethostname(buf.data(), buf.size() - 1);
    return buf.data();
}

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

using ServerFile = ServerFixture;

TEST_F(ServerFile, ANewerFormatSaysSoAndAnOlderOneIsBroughtUpToDate) {
    ASSERT_TRUE(LocalServerAdmin::create(dir_, "NEWER"));
    exec(dir_ / "NEWER.db",
         "UPDATE srv_meta SET value = 'nuvra-local-server-9' WHERE key = 'format'");
    auto newer = logon("WB", "NEWER");
    EXPECT_EQ(newer->SQLDBCode, 1034);
    EXPECT_NE(newer->SQLErrText.find("made by a newer version"), std::string::npos)
        << newer->SQLErrText;

    // TESTDB as this engine's first format wrote it.
    admin_.reset();
    exec(dir_ / "TESTDB.db",
         "DROP TABLE srv_object; DROP TABLE srv_object_grant; DROP INDEX nuvra_user_connect_user;"
         "ALTER TABLE srv_session DROP COLUMN process;"
         "UPDATE srv_meta SET value = 'nuvra-local-server-1' WHERE key = 'format'");
    auto wb = logon("WB");
    ASSERT_EQ(wb->SQLCode, 0) << wb->SQLErrText;
    std::optional<long> id;
    std::string dummy, session_id, when;
    wb->SelectInto(session::statements::database_name, {&dummy, &dummy, &session_id, &when});
    wb->SelectInto(session::statements::registered_user, {session_id}, {&id});
    EXPECT_EQ(id, 7) << wb->SQLErrText;
    wb->ExecuteImmediate("DELETE FROM nuvra_user");
    EXPECT_EQ(wb->SQLDBCode, 1031) << "objects of the old file are the administrator's";
}

// How many of this process's descriptors have `file` open.
int descriptors_on(const fs::path& file) {
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == file) ++n;
    return n;
}

// The queries behind the dictionary tables are kept between reads: a read
// after another connection changed the schema still answers, and the end of
// the session still closes the file.
TEST_F(ServerFile, KeptDictionaryQueriesFollowTheSchemaAndLetTheSessionClose) {
    const fs::path file = fs::canonical(dir_ / "TESTDB.db");
    admin_.reset();  // its connection would keep closed ones' descriptors open
    ASSERT_EQ(descriptors_on(file), 0);
    auto dba = logon("SYSTEM");
    ASSERT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    const char* count = "SELECT count(*) FROM sys.all_objects WHERE object_name = 'T_NEW'";
    std::optional<long> n;
    dba->SelectInto(count, {&n});
    ASSERT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    EXPECT_EQ(n, 0);
    exec(file, "CREATE TABLE t_new (x)");
    dba->SelectInto(count, {&n});
    ASSERT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    EXPECT_EQ(n, 1);
    dba->Disconnect();
    EXPECT_EQ(descriptors_on(file), 0);
}

TEST_F(ServerFile, TheRegisteredUserQueryFindsItsRowByAnIndex) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &raw), SQLITE_OK);
    AccessCheck check;
    DictionaryTables tables;
    ASSERT_TRUE(tables.attach(raw, check));
    const std::string plan =
        "EXPLAIN QUERY PLAN " + translate(session::statements::registered_user)->sqlite_sql;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, plan.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    std::string steps;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("\n");
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    EXPECT_NE(steps.find("USING INDEX nuvra_user_connect_user"), std::string::npos) << steps;
}

TEST_F(ServerFile, ServersAreTheirOwnersAloneWhateverTheUmask) {
    const mode_t before = umask(022);
    const fs::path servers = dir_ / "fresh" / "servers";
    auto admin = LocalServerAdmin::create(servers, "S");
    umask(before);
    ASSERT_TRUE(admin) << admin.error();
    ASSERT_TRUE(admin->add_account("U", "U_pw", HashStrength::minimum));
    InterfaceRegistry registry(servers);
    auto t = nuvra::test::connect_as(registry, "S", "U", "U_pw");
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(mode_of(servers), 0700u);
    for (const char* name : {"S.db", "S.db-wal", "S.db-shm"})
        EXPECT_EQ(mode_of(servers / name), 0600u) << name;
}

TEST_F(ServerFile, WhatDeadProcessesLeftIsCleared) {
    const std::string dead = std::to_string(dead_pid());
    const std::string alive = std::to_string(getpid());
    for (const std::string& name :
         {"X.db.new-" + dead, "X.db.new-" + dead + "-wal", "Y.db.new-" + alive,
          "demo.building-" + dead + ".db", "demo.building-" + dead + ".db-wal",
          "demo.building-" + dead + ".db-shm", "demo.building-" + alive + ".db"})
        std::ofstream(dir_ / name) << "half";
    exec(dir_ / "TESTDB.db",
         "INSERT INTO srv_session (username, osuser, machine, program, logon_time, process) "
         "VALUES ('WB', 'x', '" +
             this_host() + "', 'nuvra', datetime('now'), '" + dead +
             "'), "
             "('WB', 'x', 'elsewhere', 'nuvra', datetime('now'), '" +
             dead + "')");

    InterfaceRegistry registry(dir_);
    EXPECT_FALSE(fs::exists(dir_ / ("X.db.new-" + dead)));
    EXPECT_FALSE(fs::exists(dir_ / ("X.db.new-" + dead + "-wal")));
    EXPECT_TRUE(fs::exists(dir_ / ("Y.db.new-" + alive))) << "a living writer's file stays";
    for (const char* suffix : {".db", ".db-wal", ".db-shm"})
        EXPECT_FALSE(fs::exists(dir_ / ("demo.building-" + dead + suffix))) << suffix;
    EXPECT_TRUE(fs::exists(dir_ / ("demo.building-" + alive + ".db")));

    auto t = nuvra::test::connect_as(registry, "TESTDB", "SYSTEM", "SYSTEM_pw");
    long here = -1, elsewhere = -1;
    t->SelectInto("SELECT count(*) FROM v$session WHERE machine <> 'elsewhere'", {&here});
    t->SelectInto("SELECT count(*) FROM v$session WHERE machine = 'elsewhere'", {&elsewhere});
    EXPECT_EQ(here, 1) << "only this session is left of this machine's";
    EXPECT_EQ(elsewhere, 1) << "another machine's sessions are its own business";
}

// The hash srv_meta keeps for logons as unknown accounts, and the hashes of
// the accounts.
struct KeptHashes {
    std::string unknown;
    std::vector<std::string> accounts;
};

KeptHashes kept_hashes(const fs::path& file) {
    KeptHashes kept;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    auto meta = prepare(raw, "SELECT value FROM srv_meta WHERE key = 'unknown_account_hash'");
    if (meta && sqlite3_step(meta.get()) == SQLITE_ROW) kept.unknown = column_text(meta.get(), 0);
    auto accounts = prepare(raw, "SELECT password_hash FROM srv_account");
    while (accounts && sqlite3_step(accounts.get()) == SQLITE_ROW)
        kept.accounts.push_back(column_text(accounts.get(), 0));
    return kept;
}

// A logon as an unknown account is checked against a hash of the cost most
// of the server's accounts have, so that it costs what a wrong password for
// one of them does (the cost of an Argon2id check is its parameters).
TEST_F(ServerFile, AnUnknownAccountIsCheckedAtTheStrengthMostAccountsHave) {
    // The fixture's four accounts are of the minimum strength.
    const std::string minimum(hash_parameters(*hash_password("x", HashStrength::minimum)));
    const std::string interactive(hash_parameters(*hash_password("x", HashStrength::interactive)));
    ASSERT_NE(minimum, interactive);
    const auto unknown_parameters = [&] {
        return std::string(hash_parameters(kept_hashes(dir_ / "TESTDB.db").unknown));
    };
    EXPECT_EQ(unknown_parameters(), minimum);

    struct Step {
        std::function<LocalServerAdmin::Result()> change;
        std::string expected;
    } const steps[] = {
        // 4 minimum : 1 interactive: the minimum, not the newest account's.
        {[&] { return admin_->add_account("A1", "pw", HashStrength::interactive); }, minimum},
        {[&] { return admin_->add_account("A2", "pw", HashStrength::interactive); }, minimum},
        {[&] { return admin_->add_account("A3", "pw", HashStrength::interactive); }, minimum},
        // 3 : 4.
        {[&] { return admin_->set_password("STRANGER", "pw", HashStrength::interactive); },
         interactive},
        // 3 : 3, a tie keeps what was there.
        {[&] { return admin_->drop_account("A3"); }, interactive},
        // 4 : 3.
        {[&] { return admin_->add_account("B1", "pw", HashStrength::minimum); }, minimum},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(steps[i].change());
        EXPECT_EQ(unknown_parameters(), steps[i].expected);
    }

    // The logon of an unknown name checks that hash and answers as a wrong
    // password does.
    for (const char* user : {"NOBODY", "B1"}) {
        auto t = nuvra::test::connect_as(*registry_, "TESTDB", user, "wrong");
        EXPECT_EQ(t->SQLDBCode, 1017) << user << ": " << t->SQLErrText;
    }
    const KeptHashes kept = kept_hashes(dir_ / "TESTDB.db");
    for (const auto& hash : kept.accounts) EXPECT_NE(hash, kept.unknown);
}

}  // namespace
}  // namespace nuvra::db::testing
