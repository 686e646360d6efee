#pragma once
// The versions of the workbench's objects installed on a server, as the two
// synonyms name them: "nuvra_version_" + number text, and a 19-character
// prefix + number text for the base version.
#include <optional>
#include <string>
#include <string_view>

#include "db/transaction.hpp"
#include "session/library_statements.hpp"
#include "version/check_form.hpp"

namespace nuvra::version {

// Stands for a synonym that does not exist or could not be read.
inline constexpr std::string_view kNotFound = "Not Found";
// Stands for an installed version whose name ends in "R".
inline constexpr std::string_view kVersionZeroName = "nuvra_version_0";
// Where the number text starts in each name.
inline constexpr long kVersionNumberStart = 15;
inline constexpr long kBaseNumberStart = 20;

inline constexpr std::string_view kVersionSynonymQuery = session::statements::version_synonym;
inline constexpr std::string_view kBaseSynonymQuery = session::statements::base_version_synonym;

// The table names the two synonyms designate, or "Not Found".
struct VersionNames {
    std::string version;
    std::string base_version;
};

struct InstalledVersions {
    double installed = 0;  // I
    double base = 0;       // B
};

// Runs the two synonym queries through the transaction; a failing query
// (no synonym, or an error) gives "Not Found" and is not reported.
VersionNames read_version_names(db::Transaction& transaction);

// Applies the "R" rule and reconciles the decimal separator of the names with
// the client's (both in place, as the callers keep using the names), then
// converts them: text that is no number gives 0. The global function applies
// the "R" rule before the separator steps, the Connect sequence after them.
InstalledVersions convert_version_names(VersionNames& names, std::optional<double> client,
                                        char decimal_separator, CheckForm form);

// The number a version table name carries (from character 15), 0 when none.
double installed_version_of(std::string_view version_name, char decimal_separator);

}  // namespace nuvra::version
