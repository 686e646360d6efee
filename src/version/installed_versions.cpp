#include "version/installed_versions.hpp"

#include "runtime/strings.hpp"

namespace nuvra::version {
namespace {

using runtime::Mid;
using runtime::Pos;

void apply_r_rule(VersionNames& names) {
    if (runtime::Right(names.version, 1) == "R") names.version = std::string(kVersionZeroName);
}

// Replaces the first `from` in text by `to`, if there is one.
void replace_first(std::string& text, std::string_view from, std::string_view to) {
    const long at = Pos(text, from);
    if (at > 0) text = runtime::Replace(text, at, static_cast<long>(from.size()), to);
}

// A name written under a decimal comma must read under a decimal point and
// the other way round. The version name alone tells which way; the base name
// follows it.
void reconcile_separator(VersionNames& names, std::optional<double> client,
                         char decimal_separator) {
    const bool local_french = client && Pos(runtime::String(*client, decimal_separator), ",") > 0;
    const bool server_french = Pos(Mid(names.version, kVersionNumberStart), ",") > 0;
    if (server_french && !local_french) {
        replace_first(names.base_version, ",", ".");
        replace_first(names.version, ",", ".");
    }
    if (local_french && !server_french) {
        replace_first(names.base_version, ".", ",");
        replace_first(names.version, ".", ",");
    }
}

double number_from(std::string_view name, long start, char decimal_separator) {
    return runtime::Double(Mid(name, start), decimal_separator).value_or(0);
}

}  // namespace

VersionNames read_version_names(db::Transaction& transaction) {
    VersionNames names;
    std::string dummy;
    transaction.SelectInto(kVersionSynonymQuery, {&dummy, &names.version});
    if (transaction.SQLCode != 0) names.version = std::string(kNotFound);
    transaction.SelectInto(kBaseSynonymQuery, {&dummy, &names.base_version});
    if (transaction.SQLCode != 0) names.base_version = std::string(kNotFound);
    return names;
}

InstalledVersions convert_version_names(VersionNames& names, std::optional<double> client,
                                        char decimal_separator, CheckForm form) {
    if (form == CheckForm::global_function) apply_r_rule(names);
    reconcile_separator(names, client, decimal_separator);
    if (form == CheckForm::connect_sequence) apply_r_rule(names);
    return {installed_version_of(names.version, decimal_separator),
            number_from(names.base_version, kBaseNumberStart, decimal_separator)};
}

double installed_version_of(std::string_view version_name, char decimal_separator) {
    return number_from(version_name, kVersionNumberStart, decimal_separator);
}

}  // namespace nuvra::version
