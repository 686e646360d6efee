#include "db/local/pattern_functions.hpp"

#include <string_view>

#include "db/local/pattern_match.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

struct PatternFunction {
    PatternRules rules;
    StatementDeadline* deadline;
    bool blobs_never_match;  // as the SQLite in use was built
};

std::string_view text_of(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// like(pattern, text[, escape]) and glob(pattern, text): `text LIKE pattern`
// calls like() with the pattern first. The checks come in SQLite's order, so
// that the same inputs give the same errors.
void pattern_function(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto& function = *static_cast<const PatternFunction*>(sqlite3_user_data(context));
    if (function.blobs_never_match && (sqlite3_value_type(argv[0]) == SQLITE_BLOB ||
                                       sqlite3_value_type(argv[1]) == SQLITE_BLOB)) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(context);
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    PatternRules rules = function.rules;
    if (argc == 3) {
        if (!sqlite3_value_text(argv[2])) return;
        const std::string_view escape = text_of(argv[2]);
        std::size_t at = 0;
        const char32_t c = next_character(escape, at);
        if (c == 0 || next_character(escape, at) != 0) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        rules.escape = c;
    }
    if (!sqlite3_value_text(argv[0]) || !sqlite3_value_text(argv[1])) return;
    const std::string_view pattern = text_of(argv[0]);
    const std::string_view text = text_of(argv[1]);
    StatementDeadline& deadline = *function.deadline;
    const MatchResult result =
        match_pattern(pattern, text, rules, [&] { return !deadline.passed(); });
    if (result == MatchResult::stopped) {
        const std::string error = ora::call_limit_exceeded().text;
        sqlite3_result_error(context, error.c_str(), static_cast<int>(error.size()));
        return;
    }
    sqlite3_result_int(context, result == MatchResult::match ? 1 : 0);
}

void destroy(void* function) { delete static_cast<PatternFunction*>(function); }

bool add(sqlite3* db, const char* name, int argc, PatternFunction* function,
         void (*free_function)(void*)) {
    // Innocuous: it reads its arguments and the clock, so views may use it.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(db, name, argc, flags, function, pattern_function, nullptr,
                                      nullptr, free_function) == SQLITE_OK;
}

}  // namespace

bool register_pattern_functions(sqlite3* db, StatementDeadline& deadline, bool ignore_ascii_case) {
    const bool blobs_never_match = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    auto* like = new PatternFunction{like_rules(ignore_ascii_case), &deadline, blobs_never_match};
    auto* glob = new PatternFunction{kGlobRules, &deadline, blobs_never_match};
    // The 3-argument like() owns the record both forms share. SQLite frees a
    // record whose registration fails.
    if (!add(db, "like", 2, like, nullptr)) {
        delete like;
        delete glob;
        return false;
    }
    if (!add(db, "like", 3, like, destroy)) {
        delete glob;
        return false;
    }
    return add(db, "glob", 2, glob, destroy);
}

}  // namespace nuvra::db
