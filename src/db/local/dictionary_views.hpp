#pragma once
// The Oracle dictionary views the local server engine offers, by the name
// Oracle gives them and the name of the read-only table that answers for them
// in a session (dictionary_tables.hpp).
#include <span>
#include <string>
#include <string_view>

namespace nuvra::db {

struct DictionaryView {
    std::string_view key;          // canonical Oracle name, e.g. "V_$VERSION"
    std::string_view sqlite_name;  // e.g. "sys_v_version"
    std::string_view definition;   // the engine's query that fills it
    std::string_view columns;      // its columns with the types of what fills them
    bool dba_only;                 // as Oracle's DBA_ views: others do not see it
};

std::span<const DictionaryView> dictionary_views();

// Finds a view by any of its Oracle spellings: "sys.v_$version", "V$VERSION",
// "v_$version" all name the same view. nullptr when it is none of them.
const DictionaryView* find_dictionary_view(std::string_view oracle_name);

// The same, by the table's name in a session (as the authorizer reports it).
const DictionaryView* find_dictionary_view_by_sqlite_name(std::string_view sqlite_name);

}  // namespace nuvra::db
