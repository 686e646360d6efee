#include "version/synonym_repoint.hpp"

#include "runtime/strings.hpp"
#include "session/logon_attempt.hpp"

namespace nuvra::version {
namespace {

std::string create_statement(const std::string& table) {
    return "create public synonym nuvra_version for \"" + table + "\"";
}

std::string server_message(const db::Transaction& t) {
    return session::returned_message(t.SQLDBCode, t.SQLErrText);
}

}  // namespace

int repoint_version_synonym(db::Transaction& transaction, session::Environment& env, double client,
                            const std::string& previous_table) {
    const std::string title = env.g.g_product_name + " Version Mismatch";
    const std::string target = "nuvra_version_" + runtime::String(client, env.g.decimal_separator);

    std::string ls_sql = "drop public synonym nuvra_version";
    transaction.ExecuteImmediate(ls_sql);
    if (transaction.SQLCode != 0) {
        env.services.MessageBox(
            title, "The synonym NUVRA_VERSION could not be dropped to point it at " + target +
                       ".\n" + server_message(transaction));
        return 0;
    }

    ls_sql = create_statement(target);
    transaction.ExecuteImmediate(ls_sql);
    if (transaction.SQLCode == 0) return 1;

    // Without the synonym the next DBA logon would install afresh and lose
    // the collected data: put the old one back.
    std::string text = "The synonym NUVRA_VERSION could not be pointed at " + target + ".\n" +
                       server_message(transaction) + "\n\n";
    const bool quotable = previous_table.find('"') == std::string::npos;
    if (quotable) transaction.ExecuteImmediate(create_statement(previous_table));
    if (quotable && transaction.SQLCode == 0) {
        text += "It still designates " + previous_table + ".";
    } else {
        text += "It could not be restored to designate " + previous_table + ".";
        if (quotable) text += "\n" + server_message(transaction);
        text += "\nA DBA must recreate it before this database is used again.";
    }
    env.services.MessageBox(title, text);
    return 0;
}

}  // namespace nuvra::version
