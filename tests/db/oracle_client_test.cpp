// The Oracle client interface where no Oracle client is installed: how the
// library is looked for, what a person is told when none loads, which
// connect strings reach the local engine and which the client, and how the
// client's call statuses become SQLCode and SQLDBCode.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "db/bind_placeholders.hpp"
#include "db/connect_route.hpp"
#include "db/oracle/oci_declarations.hpp"
#include "db/oracle/oci_result.hpp"
#include "db/oracle/oracle_client_library.hpp"
#include "server_fixture.hpp"
#include "temp_dir.hpp"

namespace nuvra::db::testing {
namespace {

constexpr const char* kUnresolved =
    "ORA-12154: TNS:could not resolve the connect identifier specified";

// A machine with a real client would answer these cases with a real server's
// errors; the tests are about a machine without one.
bool system_has_client() { return OracleClientLibrary::load(OracleClientSettings{}).has_value(); }

// The file the running program's libm came from: a real shared library that
// is not an Oracle client.
std::filesystem::path libm_path() {
    double (*cosine)(double) = &::cos;
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(cosine), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

std::size_t position(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::ranges::find(names, name) - names.begin());
}

class OracleClientLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (system_has_client()) GTEST_SKIP() << "an Oracle client is installed here";
    }
    nuvra::test::TempDir temp_{"oci"};
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(OracleClientLibraryTest, NothingLoadsNamesEveryTryInSearchOrderAndKeepsEveryLoaderMessage) {
    const OracleClientSettings settings{dir_ / "client", dir_ / "home"};
    const auto loaded = OracleClientLibrary::load(settings);
    ASSERT_FALSE(loaded);
    const ClientLoadFailure& failure = loaded.error();
    EXPECT_EQ(failure.tried, client_library_candidates(settings));
    ASSERT_EQ(failure.messages.size(), failure.tried.size()) << "one loader message per try";

    // The user's directory first, then the system's search, then $ORACLE_HOME/lib.
    const std::string own = (dir_ / "client" / "libclntsh.so").string();
    const std::string home = (dir_ / "home" / "lib" / "libclntsh.so").string();
    EXPECT_EQ(failure.tried.front(), own);
    EXPECT_LT(position(failure.tried, own), position(failure.tried, "libclntsh.so"));
    EXPECT_LT(position(failure.tried, "libclntsh.so"), position(failure.tried, home));
    EXPECT_LT(position(failure.tried, home), failure.tried.size());
    for (const auto& name : client_library_names())
        EXPECT_LT(position(failure.tried, name), failure.tried.size()) << name;

    EXPECT_TRUE(failure.messages.front().starts_with(own)) << failure.messages.front();
    EXPECT_NE(failure.messages.front().find("No such file"), std::string::npos);
    EXPECT_TRUE(failure.refused.empty());
    const std::string summary = failure.summary();
    EXPECT_TRUE(summary.starts_with("tried " + own + ", ")) << summary;
    EXPECT_TRUE(summary.ends_with("(first: " + failure.messages.front() + ")")) << summary;
}

TEST_F(OracleClientLibraryTest, ALibraryThatIsNoClientIsRefusedAndTheSearchGoesOn) {
    const auto libm = libm_path();
    ASSERT_FALSE(libm.empty());
    struct Case {
        const char* name;
        const char* file_name;       // as placed in the user's directory
        std::filesystem::path copy;  // empty: an empty file
        const char* message_part;
        bool opened;
    } const cases[] = {
        {"empty file", "libclntsh.so", {}, "", false},
        {"a real library without OCI", "libclntsh.so", libm,
         ": not an Oracle client (missing entry point OCIClientVersion", true},
        {"a versioned name", "libclntsh.so.19.1", libm, ": not an Oracle client (", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto client_dir = dir_ / c.name;
        std::filesystem::create_directories(client_dir);
        const auto file = client_dir / c.file_name;
        if (c.copy.empty())
            std::ofstream{file};
        else
            std::filesystem::copy_file(c.copy, file);

        const auto loaded = OracleClientLibrary::load(OracleClientSettings{client_dir, {}});
        ASSERT_FALSE(loaded);
        const ClientLoadFailure& failure = loaded.error();
        const std::size_t at = position(failure.tried, file.string());
        ASSERT_LT(at, failure.tried.size());
        EXPECT_LT(at, client_library_names().size()) << "the user's directory comes first";
        EXPECT_GT(failure.tried.size(), at + 1) << "the search goes on after a refusal";
        const std::string& message = failure.messages[at];
        EXPECT_TRUE(message.starts_with(file.string())) << message;
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_EQ(failure.refused == message, c.opened) << failure.refused;
        EXPECT_NE(failure.summary().find(c.opened ? failure.refused : failure.messages.front()),
                  std::string::npos);
    }
}

// Connections through the registry, with a local server and a client
// directory that holds no client.
class ConnectRoutingTest : public ServerFixture {
  protected:
    void SetUp() override {
        if (system_has_client()) GTEST_SKIP() << "an Oracle client is installed here";
        ServerFixture::SetUp();
        client_dir_ = dir_ / "client";
        std::filesystem::create_directories(client_dir_);
        registry_ =
            std::make_unique<InterfaceRegistry>(dir_, OracleClientSettings{client_dir_, {}});
    }
    std::filesystem::path client_dir_;
};

// Sets an environment variable for one test, and puts it back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(ConnectRoutingTest, LocalServersGoToTheEngineAndEverythingElseToTheClient) {
    // A server file below the servers' directory: "sub/TESTDB" is an
    // EZConnect address, never a path into it.
    std::filesystem::create_directories(dir_ / "sub");
    std::filesystem::copy_file(dir_ / "TESTDB.db", dir_ / "sub" / "TESTDB.db");
    const ScopedEnv two_task("TWO_TASK", nullptr);
    const ScopedEnv sid("ORACLE_SID", nullptr);

    enum class Goes { local, unresolved_and_no_client, no_client, refused };
    struct Case {
        const char* server;
        const char* dbms;
        Goes goes;
    } const cases[] = {
        {"TESTDB", "O73", Goes::local},
        {"@TESTDB", "OR7", Goes::local},
        // Blanks around are trimmed; local server names ignore case.
        {" TESTDB", "O73", Goes::local},
        {"TESTDB \t", "O73", Goes::local},
        {"@ testdb ", "O72", Goes::local},
        {"TestDb", "O71", Goes::local},
        {"NOWHERE", "O73", Goes::unresolved_and_no_client},
        {"@orcl.example.com", "O72", Goes::unresolved_and_no_client},
        {" orcl_alias ", "O73", Goes::unresolved_and_no_client},
        // Every form a client takes reaches it.
        {"host:1521/ORCL", "O72", Goes::no_client},
        {"dbhost:1521/ORCL ", "O73", Goes::no_client},
        {"@db.example.com/ORCL", "O71", Goes::no_client},
        {"//db.example.com:1521/ORCL", "O73", Goes::no_client},
        {"host1,host2:1521/svc", "O73", Goes::no_client},
        {"dbhost:1521/svc?connect_timeout=5", "O73", Goes::no_client},
        {"tcps://dbhost:2484/svc?wallet_location=/etc/wallet&ssl_server_dn_match=true", "O73",
         Goes::no_client},
        {"[::1]:1521/ORCL", "O73", Goes::no_client},
        {"[fe80::1%eth0]:1521/ORCL", "O73", Goes::no_client},
        {"sub/TESTDB", "O73", Goes::no_client},
        {"../TESTDB", "O73", Goes::no_client},
        {"/etc/passwd", "O73", Goes::no_client},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=s)))",
         "O73", Goes::no_client},
        {"(DESCRIPTION = (ADDRESS_LIST = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1521))) "
         "(CONNECT_DATA = (SERVICE_NAME = s)))",
         "O73", Goes::no_client},
        // Empty: the client's default database (TWO_TASK, ORACLE_SID are unset here).
        {"", "O73", Goes::no_client},
        {"@", "O73", Goes::no_client},
        {"  ", "O73", Goes::no_client},
        {"TESTDB\nx", "O73", Goes::refused},
        {"TESTDB\x7f", "O73", Goes::refused},
    };
    const std::string first_try = (client_dir_ / "libclntsh.so").string();
    const std::string tried = "No Oracle client library could be loaded. Tried " + first_try;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.server + "\"");
        Transaction t(*registry_);
        t.DBMS = c.dbms;
        t.ServerName = c.server;
        t.LogID = "WB";
        t.LogPass = "WB_pw";
        t.Connect();
        EXPECT_EQ(t.SQLErrText.find("WB_pw"), std::string::npos) << "no password in any text";
        switch (c.goes) {
            case Goes::local:
                EXPECT_EQ(t.SQLCode, 0) << t.SQLErrText;
                EXPECT_TRUE(t.IsConnected());
                break;
            case Goes::unresolved_and_no_client: {
                EXPECT_EQ(t.SQLCode, -1);
                EXPECT_EQ(t.SQLDBCode, 12154);
                const auto newline = t.SQLErrText.find('\n');
                ASSERT_NE(newline, std::string::npos) << t.SQLErrText;
                EXPECT_EQ(t.SQLErrText.substr(0, newline), kUnresolved);
                EXPECT_TRUE(t.SQLErrText.substr(newline + 1).starts_with(tried)) << t.SQLErrText;
                EXPECT_NE(t.SQLErrText.find("(first: " + first_try + ": "), std::string::npos);
                break;
            }
            case Goes::no_client:
                EXPECT_EQ(t.SQLCode, -1);
                EXPECT_EQ(t.SQLDBCode, 999);
                EXPECT_TRUE(t.SQLErrText.starts_with(tried + ", ")) << t.SQLErrText;
                EXPECT_NE(t.SQLErrText.find("libclntsh.so.19.1"), std::string::npos);
                EXPECT_NE(t.SQLErrText.find("(first: " + first_try + ": "), std::string::npos);
                EXPECT_FALSE(t.IsConnected());
                break;
            case Goes::refused:
                EXPECT_EQ(t.SQLCode, -1);
                EXPECT_EQ(t.SQLDBCode, 12154);
                EXPECT_EQ(t.SQLErrText, kUnresolved) << "never reaches the client";
                break;
        }
    }
}

TEST_F(ConnectRoutingTest, TheRouteTakesTheConnectStringAsTyped) {
    const ScopedEnv two_task("TWO_TASK", nullptr);
    const ScopedEnv sid("ORACLE_SID", nullptr);
    using Target = ConnectRoute::Target;
    struct Case {
        const char* typed;
        Target target;
        const char* identifier;
    } const cases[] = {
        {"@TESTDB", Target::Local, "TESTDB"},
        {"@ testdb\t", Target::Local, "testdb"},
        {"@ host1,host2:1521/svc ", Target::Client, "host1,host2:1521/svc"},
        {"@dbhost:1521/svc?connect_timeout=5", Target::Client, "dbhost:1521/svc?connect_timeout=5"},
        {"@tcps://dbhost:2484/svc", Target::Client, "tcps://dbhost:2484/svc"},
        {"@[2001:db8::5]:1521/svc", Target::Client, "[2001:db8::5]:1521/svc"},
        {"@(DESCRIPTION=(ADDRESS=(HOST=h)))", Target::Client, "(DESCRIPTION=(ADDRESS=(HOST=h)))"},
        {"@", Target::Client, ""},
        {"@a\tb", Target::Refused, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ConnectRoute route = route_connect_string(c.typed, dir_);
        EXPECT_EQ(route.target, c.target);
        EXPECT_EQ(route.identifier, c.identifier);
    }
}

TEST_F(ConnectRoutingTest, AnEmptyConnectStringMeansTwoTaskElseOracleSid) {
    struct Case {
        const char* two_task;
        const char* oracle_sid;
        bool local;
    } const cases[] = {
        {"TESTDB", nullptr, true},
        {"testdb", "other", true},
        {nullptr, "TestDB", true},
        {"", "TESTDB", true},  // an empty TWO_TASK is no TWO_TASK
        {"remote_alias", "TESTDB", false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.two_task ? c.two_task : "(unset)") + " / " +
                     (c.oracle_sid ? c.oracle_sid : "(unset)"));
        const ScopedEnv two_task("TWO_TASK", c.two_task);
        const ScopedEnv sid("ORACLE_SID", c.oracle_sid);
        auto t = logon("WB", "@");
        if (c.local) {
            EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
            EXPECT_TRUE(t->IsConnected());
        } else {
            // The client resolves its default itself: nothing else is sent.
            EXPECT_EQ(t->SQLDBCode, 999) << t->SQLErrText;
            EXPECT_EQ(route_connect_string("", dir_).identifier, "");
        }
    }
}

TEST_F(ConnectRoutingTest, TheNoClientMessageSaysWhatWasTriedAndWhatToDo) {
    for (const char* dbms : {"O73", "O72", "O71", "OR7"}) {
        SCOPED_TRACE(dbms);
        Transaction t(*registry_);
        t.DBMS = dbms;
        t.ServerName = "@dbhost:1521/ORCL";
        t.LogID = "WB";
        t.LogPass = "WB_pw";
        t.Connect();
        ASSERT_EQ(t.SQLDBCode, 999);
        EXPECT_EQ(t.SQLErrText.find(" for "), std::string::npos) << t.SQLErrText;
        EXPECT_EQ(t.SQLErrText.find(dbms), std::string::npos) << t.SQLErrText;
        for (const auto& name : client_library_candidates(registry_->oracle_client_settings()))
            EXPECT_NE(t.SQLErrText.find(name), std::string::npos) << name;
        EXPECT_NE(t.SQLErrText.find("Install the Oracle Instant Client"), std::string::npos);
        EXPECT_NE(t.SQLErrText.find("set client_dir in the [Oracle] section of the INI file"),
                  std::string::npos);
    }
}

TEST(OciOutcome, StatusesBecomeSqlCodesAndTheServersText) {
    using namespace oci;
    struct Case {
        const char* name;
        int status;
        std::optional<OciDiagnostic> diagnostic;
        long sqlcode;
        long sqldbcode;
        const char* text;  // nullptr: only checked to be non-empty
    } const cases[] = {
        {"success", OCI_SUCCESS, std::nullopt, 0, 0, ""},
        {"password will expire: the logon stands, the warning is kept", OCI_SUCCESS_WITH_INFO,
         OciDiagnostic{28002, "ORA-28002: the password will expire within 7 days\n"}, 0, 0,
         "ORA-28002: the password will expire within 7 days"},
        {"info without a record", OCI_SUCCESS_WITH_INFO, std::nullopt, 0, 0, ""},
        {"no more rows", OCI_NO_DATA, std::nullopt, 100, 0, ""},
        {"wrong password", OCI_ERROR,
         OciDiagnostic{1017, "ORA-01017: invalid username/password; logon denied\n"}, -1, 1017,
         "ORA-01017: invalid username/password; logon denied"},
        {"a newer server's text with its help line", OCI_ERROR,
         OciDiagnostic{1017,
                       "ORA-01017: invalid credential or not authorized; logon denied\n"
                       "Help: https://docs.oracle.com/error-help/db/ora-01017/\n"},
         -1, 1017,
         "ORA-01017: invalid credential or not authorized; logon denied\n"
         "Help: https://docs.oracle.com/error-help/db/ora-01017/"},
        {"password expired", OCI_ERROR,
         OciDiagnostic{28001, "ORA-28001: the password has expired\n"}, -1, 28001,
         "ORA-28001: the password has expired"},
        {"unknown alias", OCI_ERROR, OciDiagnostic{12154, std::string(kUnresolved) + "\n"}, -1,
         12154, kUnresolved},
        {"error without a record", OCI_ERROR, std::nullopt, -1, OCI_ERROR, nullptr},
        {"error with number 0", OCI_ERROR, OciDiagnostic{0, ""}, -1, OCI_ERROR, nullptr},
        {"invalid handle", OCI_INVALID_HANDLE, std::nullopt, -1, OCI_INVALID_HANDLE, nullptr},
        {"need data", OCI_NEED_DATA, std::nullopt, -1, OCI_NEED_DATA, nullptr},
        {"still executing", OCI_STILL_EXECUTING, std::nullopt, -1, OCI_STILL_EXECUTING, nullptr},
        {"continue", OCI_CONTINUE, std::nullopt, -1, OCI_CONTINUE, nullptr},
        {"unknown status", 4711, std::nullopt, -1, 4711, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OciOutcome outcome = oci_outcome(c.status, c.diagnostic);
        EXPECT_EQ(outcome.sqlcode, c.sqlcode);
        EXPECT_EQ(outcome.sqldbcode, c.sqldbcode);
        EXPECT_EQ(outcome.failed(), c.sqlcode == -1);
        if (outcome.failed()) {
            EXPECT_NE(outcome.sqldbcode, 0) << "a failure never passes as success";
        }
        if (c.text)
            EXPECT_EQ(outcome.text, c.text);
        else
            EXPECT_FALSE(outcome.text.empty());
    }
}

TEST(BindPlaceholders, DistinctNamesInOrderOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    } const cases[] = {
        {"SELECT 'nuvra', x FROM t WHERE a = :a AND b = :b OR a = :a", {":a", ":b"}},
        {"SELECT ':x', \":y\" FROM t /* :z */ WHERE c = :c -- :d\n", {":c"}},
        {"SELECT 1 FROM t WHERE a = :Id AND b = :ID", {":Id"}},
        {"SELECT 1 FROM t WHERE a = :1 AND b = :2", {":1", ":2"}},
        {"SELECT 1 FROM dual", {}},
    };
    for (const auto& c : cases) {
        const auto names = placeholder_names(c.sql);
        ASSERT_TRUE(names) << c.sql;
        EXPECT_EQ(*names, c.names) << c.sql;
    }
    EXPECT_EQ(placeholder_names("SELECT 'open FROM t WHERE a = :a").error().code, 1756);
}

}  // namespace
}  // namespace nuvra::db::testing
