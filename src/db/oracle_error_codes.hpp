#pragma once
// The error numbers a transaction reports in SQLDBCode, by name.
//
// Owns: every number that code above db/ compares SQLDBCode with, and the
// numbers of the errors the local server reports (oracle_errors.hpp pairs
// them with their texts).
// Promises: each is Oracle's own number for that error, except
// kInterfaceNotLoaded, which is the platform's (the database interface named
// by DBMS cannot be loaded).
// Refuses: nothing; a number that is not listed here is compared nowhere
// above db/.
namespace nuvra::db::ora {

inline constexpr long kInterfaceNotLoaded = 999;

inline constexpr long kUniqueViolated = 1;
inline constexpr long kResourceBusy = 54;
inline constexpr long kInternalError = 600;
inline constexpr long kInvalidStatement = 900;
inline constexpr long kInvalidIdentifier = 904;
inline constexpr long kValueTooLarge = 910;
inline constexpr long kInvalidCharacter = 911;
inline constexpr long kMissingExpression = 936;
inline constexpr long kTableNotFound = 942;
inline constexpr long kNameInUse = 955;
inline constexpr long kVariableNotInSelectList = 1007;
inline constexpr long kNotAllBound = 1008;
inline constexpr long kUserCancel = 1013;
inline constexpr long kLogonDenied = 1017;
inline constexpr long kInsufficientPrivileges = 1031;
inline constexpr long kOracleNotAvailable = 1034;
inline constexpr long kIllegalVariable = 1036;
inline constexpr long kCannotInsertNull = 1400;
inline constexpr long kTooManyRows = 1422;
inline constexpr long kNoSuchPublicSynonym = 1432;
inline constexpr long kColumnOverflowsInteger = 1455;
inline constexpr long kInvalidNumber = 1722;
inline constexpr long kUnterminatedString = 1756;
inline constexpr long kDateFormatNotRecognized = 1821;
inline constexpr long kInvalidUserenvParameter = 2003;
inline constexpr long kCallLimitExceeded = 2393;
inline constexpr long kNotConnected = 3114;
inline constexpr long kUnresolvedIdentifier = 12154;
inline constexpr long kConnectTimedOut = 12170;
inline constexpr long kPasswordExpired = 28001;
inline constexpr long kPasswordWillExpire = 28002;

}  // namespace nuvra::db::ora
