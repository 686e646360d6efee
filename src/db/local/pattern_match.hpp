#pragma once
// LIKE and GLOB matching with the results of SQLite's built-in functions, in
// steps that can be stopped: a long pattern over a long text is a matter of
// minutes, which no statement may take.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace nuvra::db {

struct PatternRules {
    char32_t any_sequence = 0;       // '%' or '*': zero or more characters
    char32_t any_one = 0;            // '_' or '?': exactly one character
    std::optional<char32_t> escape;  // makes the character after it plain
    bool sets = false;               // "[...]" and "[^...]" (GLOB)
    bool ignore_ascii_case = false;  // 'a' matches 'A' (A to Z only)
};

inline constexpr PatternRules kGlobRules{'*', '?', std::nullopt, true, false};
inline PatternRules like_rules(bool ignore_ascii_case) {
    return {'%', '_', std::nullopt, false, ignore_ascii_case};
}

enum class MatchResult { match, no_match, stopped };

// The characters of `text` and `pattern` are read as SQLite reads UTF-8:
// both end at their first NUL, and a malformed sequence reads as U+FFFD.
// `go_on` is asked every few thousand steps; once it answers false the
// match stops with MatchResult::stopped.
MatchResult match_pattern(std::string_view pattern, std::string_view text,
                          const PatternRules& rules, const std::function<bool()>& go_on);

// The next character of `text` from byte `at`, as SQLite reads it; 0 at the
// end (or at a NUL). `at` moves past it.
char32_t next_character(std::string_view text, std::size_t& at);

}  // namespace nuvra::db
