#pragma once
// The text of one tnsnames.ora file, read by Oracle Net's rules for its
// configuration files: an entry begins in the first column of a line and runs
// on over the indented lines after it; "#" starts a comment that runs to the
// end of the line; quotes (" or ') hold characters that would otherwise mean
// something; one entry may carry several names ("PROD.WORLD, PROD =
// (DESCRIPTION=...)"); "IFILE = path" reads another file in its place.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::db {

struct TnsEntry {
    std::vector<std::string> names;  // as written; empty for an IFILE
    std::string include;             // IFILE: the path as written, without quotes
    int line = 0;                    // where the entry begins, from 1
};

struct TnsSyntaxFault {
    int line = 0;
    std::string reason;
};

struct TnsFileText {
    std::vector<TnsEntry> entries;  // in the file's order, up to the first fault
    std::optional<TnsSyntaxFault> fault;
};

TnsFileText parse_tnsnames(std::string_view text);

}  // namespace nuvra::db
