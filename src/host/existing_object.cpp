#include "host/existing_object.hpp"

#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

constexpr const char* kWhatToDo = " Drop or rename it, then install again.";

std::string stored_name(const std::string& name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return runtime::Upper(name);
}

// "a, b and c"
std::string listed(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? " and " : ", ";
        out += words[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> foreign_object(db::Transaction& t, const std::string& name,
                                          const std::vector<std::string>& columns) {
    const std::string stored = stored_name(name);
    std::string dummy, type;
    std::optional<std::string> owner;
    // On Oracle the object in the way is in the installing account's own
    // schema; the local server has one schema, where it may be anyone's.
    bool own = true;
    t.SelectInto(
        "SELECT 'nuvra' ,object_type FROM sys.user_objects WHERE object_name =:name AND "
        "object_type <>'INDEX'",
        {stored}, {&dummy, &type});
    if (t.SQLCode == 100) {
        own = false;
        t.SelectInto(
            "SELECT 'nuvra' ,owner ,object_type FROM sys.all_objects WHERE object_name =:name",
            {stored}, {&dummy, &owner, &type});
    }
    if (t.SQLCode != 0)
        return name + " already exists, and whose it is cannot be told (" +
               (t.SQLCode == 100 ? std::string("the dictionary does not list it") : t.SQLErrText) +
               ")." + kWhatToDo;
    if (type != "TABLE")
        return name + " already exists as a " + type +
               ", not as the table the installation makes." + kWhatToDo;
    // No owner: the server's administrator made it.
    if (!own && owner && !owner->empty()) {
        std::string role;
        t.SelectInto(
            "SELECT 'nuvra' ,granted_role FROM sys.dba_role_privs WHERE grantee =:owner AND "
            "granted_role ='DBA'",
            {*owner}, {&dummy, &role});
        if (t.SQLCode == 100)
            return name + " already exists and belongs to " + *owner +
                   ", who is not a DBA; the installation takes over only what an installation "
                   "made." +
                   kWhatToDo;
        if (t.SQLCode != 0)
            return name + " already exists and belongs to " + *owner +
                   ", and whether that account is a DBA cannot be told (" + t.SQLErrText + ")." +
                   kWhatToDo;
    }
    if (!columns.empty()) {
        std::string select;
        for (const auto& column : columns) select += (select.empty() ? "" : " ,") + column;
        long rows = -1;
        t.SelectInto("SELECT count(*) FROM (SELECT " + select + " FROM " + name + " WHERE 1 =0)",
                     {&rows});
        if (t.SQLCode != 0)
            return name + " already exists without the columns " + listed(columns) +
                   " the installation makes (" + t.SQLErrText + ")." + kWhatToDo;
    }
    return std::nullopt;
}

}  // namespace nuvra::host
