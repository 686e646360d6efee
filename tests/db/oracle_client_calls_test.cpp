// What the workbench passes to the Oracle client for each kind of logon,
// compared with the values Oracle publishes (oci_stub/oci_published.hpp,
// written apart from the workbench's own declarations): handle types,
// attributes, credentials, modes and character sets, call by call.
#include <cstring>
#include <set>

#include "oci_stub/oci_published.hpp"
#include "stub_client_fixture.hpp"

namespace nuvra::db::testing {
namespace {

namespace p = oci_published;

using StubClientCallsTest = StubClientTest;

// Every row reruns one script that makes OLD an expired account holding all five administrative
// privileges, so each password-change row can succeed in its own mode while the other rows ignore
// OLD.
TEST_F(StubClientCallsTest, EachKindOfLogonSendsOraclesPublishedValues) {
    // In the expired rows credentials is 0 because no OCISessionBegin is made; mode then holds
    // what OCIPasswordChange must get, OCI_AUTH combined with the matching password-change
    // privilege flag.
    struct Case {
        const char* log_id;
        const char* password;
        const char* new_password;  // not empty: the expired password is changed at logon
        const char* user;          // as OCI_ATTR_USERNAME and OCIPasswordChange get it; "" none
        ub4 credentials;           // OCISessionBegin's
        ub4 mode;                  // OCISessionBegin's, or OCIPasswordChange's
    } const cases[] = {
        {"SCOTT", "tiger", "", "SCOTT", p::OCI_CRED_RDBMS, p::OCI_DEFAULT},
        {"/", "", "", "", p::OCI_CRED_EXT, p::OCI_DEFAULT},
        {"/ AS SYSDBA", "", "", "", p::OCI_CRED_EXT, p::OCI_SYSDBA},
        {"SYS AS SYSDBA", "change_on_install", "", "SYS", p::OCI_CRED_RDBMS, p::OCI_SYSDBA},
        {"OPER AS SYSOPER", "oper_pw", "", "OPER", p::OCI_CRED_RDBMS, p::OCI_SYSOPER},
        {"OPER AS SYSBACKUP", "oper_pw", "", "OPER", p::OCI_CRED_RDBMS, p::OCI_SYSBKP},
        {"GUARD AS SYSDG", "guard_pw", "", "GUARD", p::OCI_CRED_RDBMS, p::OCI_SYSDGD},
        {"GUARD AS SYSKM", "guard_pw", "", "GUARD", p::OCI_CRED_RDBMS, p::OCI_SYSKMT},
        {"OLD", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH},
        {"OLD AS SYSDBA", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH | p::OCI_CPW_SYSDBA},
        {"OLD AS SYSOPER", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH | p::OCI_CPW_SYSOPER},
        {"OLD AS SYSBACKUP", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH | p::OCI_CPW_SYSBKP},
        {"OLD AS SYSDG", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH | p::OCI_CPW_SYSDGD},
        {"OLD AS SYSKM", "old_pw", "new_pw", "OLD", 0, p::OCI_AUTH | p::OCI_CPW_SYSKMT},
    };
    for (const auto& c : cases) {
        // The suffix tells a password-change row apart in a failure trace, since only those rows
        // have a non-empty new_password.
        SCOPED_TRACE(c.log_id + std::string(*c.new_password ? " (expired)" : ""));
        // The script is rewritten and the logs are cleared for every row, so each row's call lists
        // hold only its own logon; the single-call size checks below depend on this.
        write_script("account OLD old_pw expired sysdba,sysoper,sysbackup,sysdg,syskm\n");
        clear_logs();
        auto t = transaction(c.log_id, c.password);
        // A non-empty NewLogPass makes Connect change the password through OCIPasswordChange
        // instead of calling OCISessionBegin, as the branch further down requires.
        t->NewLogPass = c.new_password;
        t->Connect();
        ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
        t->Disconnect();

        const auto env = calls("OCIEnvNlsCreate");
        ASSERT_EQ(env.size(), 1u);
        EXPECT_NE(env[0].number("mode") & p::OCI_THREADED, 0u);
        EXPECT_EQ(env[0].number("charset"), p::AL32UTF8_ID);
        EXPECT_EQ(env[0].number("ncharset"), p::AL32UTF8_ID);
        // A multiset compares counts but not order: two error handles and one each of service
        // context, server and session, five in all, so an extra or missing allocation fails.
        std::multiset<unsigned long> types;
        for (const auto& call : calls("OCIHandleAlloc")) types.insert(call.number("type"));
        EXPECT_EQ(types, (std::multiset<unsigned long>{p::OCI_HTYPE_ERROR, p::OCI_HTYPE_ERROR,
                                                       p::OCI_HTYPE_SVCCTX, p::OCI_HTYPE_SERVER,
                                                       p::OCI_HTYPE_SESSION}));
        const auto attach = calls("OCIServerAttach");
        ASSERT_EQ(attach.size(), 1u);
        EXPECT_EQ(attach[0].args.at("dblink"), "ORCL");
        EXPECT_EQ(attach[0].number("mode"), p::OCI_DEFAULT);

        // Keyed by handle type and attribute, so a later set of the same pair replaces an earlier
        // one; only presence and the last call's values are checked.
        std::map<std::pair<unsigned long, unsigned long>, const Call*> attributes;
        const auto sets = calls("OCIAttrSet");
        for (const auto& call : sets)
            attributes[{call.number("htype"), call.number("attr")}] = &call;
        EXPECT_TRUE(attributes.contains({p::OCI_HTYPE_SVCCTX, p::OCI_ATTR_SERVER}));
        EXPECT_TRUE(attributes.contains({p::OCI_HTYPE_SVCCTX, p::OCI_ATTR_SESSION}));
        const auto user = attributes.find({p::OCI_HTYPE_SESSION, p::OCI_ATTR_USERNAME});
        const auto password = attributes.find({p::OCI_HTYPE_SESSION, p::OCI_ATTR_PASSWORD});
        // The "/" logons have an empty user and must set neither the username nor the password
        // attribute; the others send the password, checked only by its size, for example 5 for
        // "tiger".
        if (*c.user) {
            ASSERT_NE(user, attributes.end());
            EXPECT_EQ(user->second->args.at("value"), c.user);
            ASSERT_NE(password, attributes.end());
            EXPECT_EQ(password->second->number("size"), std::strlen(c.password));
        } else {
            EXPECT_EQ(user, attributes.end()) << "the operating system's logon names no one";
            EXPECT_EQ(password, attributes.end());
        }

        const auto begin = calls("OCISessionBegin");
        const auto change = calls("OCIPasswordChange");
        // An expired row must not begin a session at all and must make exactly one change call,
        // with lengths such as 6 and 6 for old_pw and new_pw.
        if (*c.new_password) {
            EXPECT_TRUE(begin.empty());
            ASSERT_EQ(change.size(), 1u);
            EXPECT_EQ(change[0].args.at("user"), c.user);
            EXPECT_EQ(change[0].number("old_len"), std::strlen(c.password));
            EXPECT_EQ(change[0].number("new_len"), std::strlen(c.new_password));
            // The hex dump shows which flag bits differ when the combined mode is wrong.
            EXPECT_EQ(change[0].number("mode"), c.mode)
                << "0x" << std::hex << change[0].number("mode");
        } else {
            EXPECT_TRUE(change.empty());
            ASSERT_EQ(begin.size(), 1u);
            EXPECT_EQ(begin[0].number("credt"), c.credentials);
            EXPECT_EQ(begin[0].number("mode"), c.mode)
                << "0x" << std::hex << begin[0].number("mode");
        }
        // The stub's call record (the script path plus ".calls") and its log are searched
        // together, and the new password may appear in neither; rows without a password skip the
        // check for the old one.
        const std::string all = read(script_.string() + ".calls") + log();
        EXPECT_EQ(all.find("new_pw"), std::string::npos) << "no password reaches the client's log";
        if (*c.password) {
            EXPECT_EQ(all.find(c.password), std::string::npos);
        }
        // Freeing the environment is the last logged call for every row, so every other handle was
        // released before it.
        EXPECT_TRUE(log().ends_with("OCIHandleFree ENV\n")) << log();
    }
}

// Logs are cleared after Connect, so only the calls made by the statements and by Disconnect are
// counted.
TEST_F(StubClientCallsTest, StatementsSendOraclesPublishedValues) {
    write_script("query FROM v$database\nrow nuvra|ORCL\n");
    auto t = transaction("SCOTT", "tiger");
    t->Connect();
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    clear_logs();
    std::string dummy, name;
    // The two values bind in order as a string and a 64-bit integer, which must reach the client
    // as SQLT_STR and SQLT_INT.
    t->SelectInto("SELECT 'nuvra', name FROM v$database WHERE name = :n AND 1 = :one",
                  {std::string("ORCL"), std::int64_t{1}}, {&dummy, &name});
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    t->ExecuteImmediate("ALTER SESSION SET timed_statistics = TRUE");
    // The failing query gives the error path, so OCIErrorGet has at least one call to check.
    t->SelectInto("SELECT 'nuvra', x FROM nuvra_missing", {&dummy, &name});
    EXPECT_EQ(t->SQLDBCode, 942);
    t->Disconnect();

    for (const auto& call : calls("OCIStmtPrepare2"))
        EXPECT_EQ(call.number("language"), p::OCI_NTV_SYNTAX);
    const auto binds = calls("OCIBindByName");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].number("dty"), p::SQLT_STR);
    EXPECT_EQ(binds[1].number("dty"), p::SQLT_INT);
    std::set<unsigned long> iterations;
    // A set collapses repeats: the queries must execute with 0 iterations and the ALTER with 1,
    // and no other count may appear.
    for (const auto& call : calls("OCIStmtExecute")) iterations.insert(call.number("iters"));
    EXPECT_EQ(iterations, (std::set<unsigned long>{0, 1})) << "a query 0 times, the rest once";
    for (const auto& call : calls("OCIDefineByPos")) EXPECT_EQ(call.number("dty"), p::SQLT_STR);
    for (const auto& call : calls("OCIStmtFetch2"))
        EXPECT_EQ(call.number("orientation"), p::OCI_FETCH_NEXT);
    std::set<unsigned long> asked;
    // Across all statements every OCIAttrGet is on a statement handle, and together they ask for
    // exactly these three attributes.
    for (const auto& call : calls("OCIAttrGet")) {
        EXPECT_EQ(call.number("htype"), p::OCI_HTYPE_STMT);
        asked.insert(call.number("attr"));
    }
    EXPECT_EQ(asked, (std::set<unsigned long>{p::OCI_ATTR_STMT_TYPE, p::OCI_ATTR_PARAM_COUNT,
                                              p::OCI_ATTR_ROW_COUNT}));
    ASSERT_FALSE(calls("OCIErrorGet").empty());
    for (const auto& call : calls("OCIErrorGet")) {
        EXPECT_EQ(call.number("type"), p::OCI_HTYPE_ERROR);
        EXPECT_EQ(call.number("recordno"), 1u);
    }
    // Disconnect commits exactly once, with default flags.
    ASSERT_EQ(calls("OCITransCommit").size(), 1u);
    EXPECT_EQ(calls("OCITransCommit")[0].number("flags"), p::OCI_DEFAULT);
}

}  // namespace
}  // namespace nuvra::db::testing
