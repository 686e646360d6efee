#pragma once
// Points the public synonym NUVRA_VERSION at the client's own version table,
// for a client whose objects need nothing installed.
#include <string>

#include "db/transaction.hpp"
#include "session/environment.hpp"

namespace nuvra::version {

// Drops the synonym and creates it for "nuvra_version_" + String(client),
// quoted. Returns 1 when both statements succeed. When one fails the user is
// told with the server's code and text, the synonym is left designating
// previous_table (recreated if it had been dropped), and the result is 0.
int repoint_version_synonym(db::Transaction& transaction, session::Environment& env, double client,
                            const std::string& previous_table);

}  // namespace nuvra::version
