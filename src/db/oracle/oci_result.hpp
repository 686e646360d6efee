#pragma once
// What the status of an OCI call means for the transaction: SQLCode,
// SQLDBCode and the server's text.
#include <optional>
#include <string>
#include <string_view>

#include "db/value.hpp"

namespace nuvra::db {

// The first diagnostic record of a handle (OCIErrorGet): Oracle's number and text.
struct OciDiagnostic {
    long code = 0;
    std::string text;
};

struct OciOutcome {
    long sqlcode = 0;    // 0 done, 100 no (more) data, -1 failed
    long sqldbcode = 0;  // Oracle's error number when failed, else 0
    std::string text;    // the error; or, when done with information, the server's warning

    bool failed() const { return sqlcode == -1; }
    DbError error() const { return DbError{sqldbcode, text}; }
};

// status: the call's return code; diagnostic: what OCIErrorGet gave, if any.
// A failure always carries a non-zero SQLDBCode, so it can never pass for success.
OciOutcome oci_outcome(int status, const std::optional<OciDiagnostic>& diagnostic);

// The text as the client writes it, without the trailing line break.
std::string oci_message_text(std::string_view raw);

}  // namespace nuvra::db
