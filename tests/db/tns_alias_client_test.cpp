// A TNS alias typed as connect string reaches the Oracle client exactly as
// typed, time-out or not: the client resolves it from its own tnsnames.ora.
#include "stub_client_fixture.hpp"

namespace nuvra::db::testing {
namespace {

TEST_F(StubClientTest, AnAliasReachesTheClientUnchangedWhateverTheTimeOut) {
    write_script("database PROD.WORLD\ndatabase PROD-DB\ndatabase dbhost:1521/svc\n");
    struct Case {
        const char* typed;
        int timeout;
        const char* attached;
    } const cases[] = {
        {"PROD.WORLD", 0, "PROD.WORLD"},
        {"PROD.WORLD", 5, "PROD.WORLD"},
        {"prod.world", 5, "prod.world"},
        {"  PROD-DB ", 7, "PROD-DB"},
        // Beside them, an EZConnect string gets the time-out the client reads.
        {"dbhost:1521/svc", 5, "dbhost:1521/svc?connect_timeout=5&transport_connect_timeout=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clear_logs();
        auto t = transaction("SCOTT", "tiger", c.typed);
        t->ConnectTimeout = c.timeout;
        t->Connect();
        EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
        const auto attaches = calls("OCIServerAttach");
        ASSERT_EQ(attaches.size(), 1u);
        EXPECT_EQ(attaches[0].args.at("dblink"), c.attached);
        t->Disconnect();
    }
}

}  // namespace
}  // namespace nuvra::db::testing
