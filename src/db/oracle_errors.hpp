#pragma once
// The Oracle errors the local server engine reports, with their own numbers
// (oracle_error_codes.hpp) and texts.
#include <string>

#include "db/oracle_error_codes.hpp"
#include "db/value.hpp"

namespace nuvra::db::ora {

inline DbError make(long code, std::string text) { return DbError{code, std::move(text)}; }

inline DbError unique_violated() {
    return make(kUniqueViolated, "ORA-00001: unique constraint violated");
}
inline DbError resource_busy() {
    return make(kResourceBusy, "ORA-00054: resource busy and acquire with NOWAIT specified");
}
inline DbError invalid_statement() {
    return make(kInvalidStatement, "ORA-00900: invalid SQL statement");
}
inline DbError value_too_large() {
    return make(kValueTooLarge, "ORA-00910: specified length too long for its datatype");
}
inline DbError invalid_character() {
    return make(kInvalidCharacter, "ORA-00911: invalid character");
}
inline DbError missing_expression() {
    return make(kMissingExpression, "ORA-00936: missing expression");
}
inline DbError table_not_found() {
    return make(kTableNotFound, "ORA-00942: table or view does not exist");
}
inline DbError name_in_use() {
    return make(kNameInUse, "ORA-00955: name is already used by an existing object");
}
inline DbError invalid_identifier(const std::string& name) {
    return make(kInvalidIdentifier, "ORA-00904: \"" + name + "\": invalid identifier");
}
inline DbError logon_denied() {
    return make(kLogonDenied, "ORA-01017: invalid username/password; logon denied");
}
inline DbError insufficient_privileges() {
    return make(kInsufficientPrivileges, "ORA-01031: insufficient privileges");
}
inline DbError oracle_not_available(const std::string& detail) {
    return make(kOracleNotAvailable, "ORA-01034: ORACLE not available\n" + detail);
}
inline DbError user_cancel() {
    return make(kUserCancel, "ORA-01013: user requested cancel of current operation");
}
inline DbError variable_not_in_select_list() {
    return make(kVariableNotInSelectList, "ORA-01007: variable not in select list");
}
inline DbError not_all_bound() { return make(kNotAllBound, "ORA-01008: not all variables bound"); }
inline DbError illegal_variable() {
    return make(kIllegalVariable, "ORA-01036: illegal variable name/number");
}
inline DbError cannot_insert_null() {
    return make(kCannotInsertNull, "ORA-01400: cannot insert NULL");
}
inline DbError no_such_public_synonym() {
    return make(kNoSuchPublicSynonym, "ORA-01432: public synonym to be dropped does not exist");
}
inline DbError column_overflows_integer() {
    return make(kColumnOverflowsInteger, "ORA-01455: converting column overflows integer datatype");
}
inline DbError too_many_rows() {
    return make(kTooManyRows, "ORA-01422: exact fetch returns more than requested number of rows");
}
inline DbError invalid_number() { return make(kInvalidNumber, "ORA-01722: invalid number"); }
inline DbError unterminated_string() {
    return make(kUnterminatedString, "ORA-01756: quoted string not properly terminated");
}
inline DbError date_format_not_recognized() {
    return make(kDateFormatNotRecognized, "ORA-01821: date format not recognized");
}
inline DbError invalid_userenv_parameter() {
    return make(kInvalidUserenvParameter, "ORA-02003: invalid USERENV parameter");
}
inline DbError call_limit_exceeded() {
    return make(kCallLimitExceeded, "ORA-02393: exceeded call limit on CPU usage");
}
inline DbError not_connected() { return make(kNotConnected, "ORA-03114: not connected to ORACLE"); }
inline DbError unresolved_identifier() {
    return make(kUnresolvedIdentifier,
                "ORA-12154: TNS:could not resolve the connect identifier specified");
}
inline DbError password_expired() {
    return make(kPasswordExpired, "ORA-28001: the password has expired");
}
inline DbError password_will_expire(long days) {
    return make(kPasswordWillExpire,
                "ORA-28002: the password will expire within " + std::to_string(days) + " days");
}
inline DbError connect_timed_out() {
    return make(kConnectTimedOut, "ORA-12170: TNS:Connect timeout occurred");
}
inline DbError internal(const std::string& detail) {
    return make(kInternalError, "ORA-00600: internal error code, arguments: [" + detail + "]");
}

}  // namespace nuvra::db::ora
