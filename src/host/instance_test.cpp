#include "host/instance_test.hpp"

#include "runtime/profile.hpp"
#include "session/library_statements.hpp"
#include "session/logon_attempt.hpp"

namespace nuvra::host {
namespace {

std::string where(const RememberedInstance& instance) {
    std::string connect = instance.connect;
    if (connect.starts_with('@')) connect.erase(0, 1);
    if (connect.empty()) return "the default database";
    return connect;
}

// The banner line, or why it cannot be read.
std::string banner_of(db::Transaction& t) {
    std::string dummy, name, banner;
    t.SelectInto(session::statements::banner, {&dummy, &name, &banner});
    if (t.SQLCode == 0 && !banner.empty()) return banner;
    if (t.SQLCode == 0 || t.SQLCode == 100) return "The server did not say its release.";
    return "The server's banner cannot be read: " + t.SQLErrText;
}

}  // namespace

InstanceTestOutcome test_logon(session::Globals& g, runtime::Services& services,
                               const RememberedInstance& instance) {
    if (instance.user.empty())
        return {false, g.g_product_name + " Connect Error", "Enter a valid username"};

    const runtime::Pointer old_pointer = services.SetPointer(runtime::Pointer::HourGlass);
    db::Transaction t(*g.db_interfaces);
    const std::string version = runtime::ProfileString(g.ini_path(), "Logon", "orawin", "O73");
    t.DBMS = version.empty() ? "O73" : version;
    t.ServerName = instance.connect.starts_with('@') ? instance.connect : "@" + instance.connect;
    t.LogID = instance.user;
    t.LogPass = instance.password;
    t.Database = instance.name;
    t.ConnectTimeout = session::connect_timeout_setting(g.ini_path());
    // The interface that loads is not remembered: a test writes nothing.
    session::blocking_connect(services, t);
    for (const char* dbms : session::kFallbackInterfaces) {
        if (t.SQLDBCode != db::ora::kInterfaceNotLoaded) break;
        t.DBMS = dbms;
        session::blocking_connect(services, t);
    }

    InstanceTestOutcome outcome;
    if (t.SQLDBCode != 0) {
        outcome = {false, g.g_product_name + " Database Connect",
                   session::returned_message(t.SQLDBCode, t.SQLErrText)};
    } else {
        const std::string warning = t.SQLErrText;
        outcome = {true, g.g_product_name + " Instance Setup",
                   "Reached " + where(instance) + " as " + instance.user + ".\n" + banner_of(t)};
        if (!warning.empty()) outcome.text += "\n" + warning;
        t.Disconnect();
    }
    services.SetPointer(old_pointer);
    return outcome;
}

}  // namespace nuvra::host
