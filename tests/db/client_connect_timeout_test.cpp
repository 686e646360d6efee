// The connect time-out as the Oracle client reads it in each form of
// connect identifier.
#include "db/oracle/client_connect_timeout.hpp"

#include <gtest/gtest.h>

namespace nuvra::db::testing {
namespace {

TEST(ClientConnectTimeout, EachFormGetsItInTheSyntaxTheClientReads) {
    struct Case {
        const char* identifier;
        int seconds;
        const char* sent;
    } const cases[] = {
        // EZConnect, with and without parameters of its own.
        {"dbhost:1521/ORCL", 7, "dbhost:1521/ORCL?connect_timeout=7&transport_connect_timeout=7"},
        {"//dbhost/ORCL", 7, "//dbhost/ORCL?connect_timeout=7&transport_connect_timeout=7"},
        {"tcps://dbhost:2484/svc?wallet_location=/etc/w", 5,
         "tcps://dbhost:2484/svc?wallet_location=/etc/w&connect_timeout=5&"
         "transport_connect_timeout=5"},
        {"[::1]:1521/ORCL", 3, "[::1]:1521/ORCL?connect_timeout=3&transport_connect_timeout=3"},
        {"host1,host2:1521/svc", 3,
         "host1,host2:1521/svc?connect_timeout=3&transport_connect_timeout=3"},
        {"dbhost/svc?", 2, "dbhost/svc?connect_timeout=2&transport_connect_timeout=2"},
        // What the person set stays.
        {"dbhost:1521/svc?connect_timeout=60", 5,
         "dbhost:1521/svc?connect_timeout=60&transport_connect_timeout=5"},
        {"dbhost/svc?Transport_Connect_Timeout=9&connect_timeout=8", 5,
         "dbhost/svc?Transport_Connect_Timeout=9&connect_timeout=8"},
        // Descriptors: at the start of each DESCRIPTION.
        {"(DESCRIPTION=(ADDRESS=(HOST=h))(CONNECT_DATA=(SERVICE_NAME=s)))", 4,
         "(DESCRIPTION=(CONNECT_TIMEOUT=4)(TRANSPORT_CONNECT_TIMEOUT=4)(ADDRESS=(HOST=h))"
         "(CONNECT_DATA=(SERVICE_NAME=s)))"},
        {"( description = (ADDRESS=(HOST=h)))", 4,
         "( description =(CONNECT_TIMEOUT=4)(TRANSPORT_CONNECT_TIMEOUT=4) (ADDRESS=(HOST=h)))"},
        {"(DESCRIPTION_LIST=(DESCRIPTION=(ADDRESS=(HOST=a)))(DESCRIPTION=(ADDRESS=(HOST=b))))", 2,
         "(DESCRIPTION_LIST=(DESCRIPTION=(CONNECT_TIMEOUT=2)(TRANSPORT_CONNECT_TIMEOUT=2)"
         "(ADDRESS=(HOST=a)))(DESCRIPTION=(CONNECT_TIMEOUT=2)(TRANSPORT_CONNECT_TIMEOUT=2)"
         "(ADDRESS=(HOST=b))))"},
        {"(DESCRIPTION=(connect_timeout=90)(ADDRESS=(HOST=h)))", 4,
         "(DESCRIPTION=(TRANSPORT_CONNECT_TIMEOUT=4)(connect_timeout=90)(ADDRESS=(HOST=h)))"},
        {"(DESCRIPTION=(SECURITY=(SSL_SERVER_CERT_DN=\"CN=(DESCRIPTION=x)\"))(ADDRESS=(HOST=h)))",
         1,
         "(DESCRIPTION=(CONNECT_TIMEOUT=1)(TRANSPORT_CONNECT_TIMEOUT=1)(SECURITY=(SSL_SERVER_CERT_"
         "DN=\"CN=(DESCRIPTION=x)\"))(ADDRESS=(HOST=h)))"},
        // A TNS alias and the client's default database keep their own.
        {"ORCL", 5, "ORCL"},
        {"orcl.example.com", 5, "orcl.example.com"},
        {"", 5, ""},
        // The edge: one second is passed on, none is not.
        {"dbhost/svc", 1, "dbhost/svc?connect_timeout=1&transport_connect_timeout=1"},
        {"dbhost/svc", 0, "dbhost/svc"},
        {"(DESCRIPTION=(ADDRESS=(HOST=h)))", 0, "(DESCRIPTION=(ADDRESS=(HOST=h)))"},
        {"dbhost/svc", -1, "dbhost/svc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + " / " + std::to_string(c.seconds));
        EXPECT_EQ(with_client_timeout(c.identifier, c.seconds), c.sent);
    }
}

}  // namespace
}  // namespace nuvra::db::testing
