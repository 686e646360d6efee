/*
 * Turns an OCI return code and the handle's first diagnostic record into SQLCode, SQLDBCode and
 * text, trimming the client's trailing line breaks. Success with information stays a success but
 * keeps the server's warning as text.
 */
#include "db/oracle/oci_result.hpp"

#include "db/oracle/oci_declarations.hpp"

namespace nuvra::db {
namespace {

// Statuses that are no Oracle error: a call the program made wrongly. They
// keep their own (negative or odd) number so that they stay failures.
OciOutcome client_failure(int status, std::string_view name) {
    // SQLDBCode carries the raw status, e.g. -2 for OCI_INVALID_HANDLE, so SQLCode -1 never pairs
    // with a zero Oracle number.
    return OciOutcome{-1, status, "Oracle client call failed: " + std::string(name)};
}

}  // namespace

std::string oci_message_text(std::string_view raw) {
    // Trims only from the end, so a message of several lines keeps its inner line breaks.
    while (!raw.empty() &&
           (raw.back() == '\n' || raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\0'))
        raw.remove_suffix(1);
    return std::string(raw);
}

OciOutcome oci_outcome(int status, const std::optional<OciDiagnostic>& diagnostic) {
    switch (status) {
        case oci::OCI_SUCCESS:
            return {};
        case oci::OCI_SUCCESS_WITH_INFO:
            return OciOutcome{0, 0, diagnostic ? oci_message_text(diagnostic->text) : ""};
        case oci::OCI_NO_DATA:
            return OciOutcome{100, 0, ""};
        case oci::OCI_ERROR:
            // A zero code would make a failure with SQLDBCode 0, so it is reported as a client
            // failure instead.
            if (diagnostic && diagnostic->code != 0)
                return OciOutcome{-1, diagnostic->code, oci_message_text(diagnostic->text)};
            return client_failure(status, "OCI_ERROR without a diagnostic record");
        case oci::OCI_INVALID_HANDLE:
            return client_failure(status, "OCI_INVALID_HANDLE");
        case oci::OCI_NEED_DATA:
            return client_failure(status, "OCI_NEED_DATA");
        case oci::OCI_STILL_EXECUTING:
            return client_failure(status, "OCI_STILL_EXECUTING");
        case oci::OCI_CONTINUE:
            return client_failure(status, "OCI_CONTINUE");
        default:
            return client_failure(status, "unknown status " + std::to_string(status));
    }
}

}  // namespace nuvra::db
