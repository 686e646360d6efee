#include "db/local/pattern_match.hpp"

#include <cstring>
#include <utility>
#include <vector>

namespace nuvra::db {
namespace {

constexpr int kStepsBetweenChecks = 1 << 14;

struct Token {
    enum class Kind { sequence, one, literal, set };
    Kind kind = Kind::literal;
    char32_t c = 0;         // a literal's character
    std::size_t first = 0;  // a set's ranges in Compiled::ranges
    std::size_t count = 0;
    bool invert = false;  // "[^...]"
};

struct Compiled {
    std::vector<Token> tokens;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    bool never = false;  // an escape or a set left open: nothing matches
};

// A set after its '[', as SQLite reads one: ']' first is a member, '-'
// between two characters makes a range.
void read_set(std::string_view pattern, std::size_t& at, Compiled& out) {
    Token set{Token::Kind::set, 0, out.ranges.size(), 0, false};
    char32_t c = next_character(pattern, at);
    if (c == '^') {
        set.invert = true;
        c = next_character(pattern, at);
    }
    if (c == ']') {
        out.ranges.emplace_back(c, c);
        c = next_character(pattern, at);
    }
    char32_t prior = 0;
    while (c != 0 && c != ']') {
        if (c == '-' && at < pattern.size() && pattern[at] != ']' && prior > 0) {
            c = next_character(pattern, at);
            out.ranges.emplace_back(prior, c);
            prior = 0;
        } else {
            out.ranges.emplace_back(c, c);
            prior = c;
        }
        c = next_character(pattern, at);
    }
    if (c == 0) out.never = true;
    set.count = out.ranges.size() - set.first;
    out.tokens.push_back(set);
}

Compiled compile(std::string_view pattern, PatternRules rules) {
    // An escape that is also a wildcard character is only the escape.
    if (rules.escape && *rules.escape == rules.any_sequence) rules.any_sequence = 0;
    if (rules.escape && *rules.escape == rules.any_one) rules.any_one = 0;
    Compiled out;
    std::size_t at = 0;
    while (!out.never) {
        char32_t c = next_character(pattern, at);
        if (c == 0) break;
        if (rules.any_sequence != 0 && c == rules.any_sequence) {
            if (out.tokens.empty() || out.tokens.back().kind != Token::Kind::sequence)
                out.tokens.push_back({Token::Kind::sequence});
        } else if (rules.escape && c == *rules.escape) {
            c = next_character(pattern, at);
            if (c == 0) out.never = true;
            out.tokens.push_back({Token::Kind::literal, c});
        } else if (rules.sets && c == '[') {
            read_set(pattern, at, out);
        } else if (rules.any_one != 0 && c == rules.any_one) {
            out.tokens.push_back({Token::Kind::one});
        } else {
            out.tokens.push_back({Token::Kind::literal, c});
        }
    }
    return out;
}

char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool takes(const Token& token, char32_t c, const Compiled& compiled, bool ignore_ascii_case) {
    switch (token.kind) {
        case Token::Kind::one:
            return true;
        case Token::Kind::literal:
            return token.c == c || (ignore_ascii_case && c < 0x80 && token.c < 0x80 &&
                                    ascii_lower(token.c) == ascii_lower(c));
        case Token::Kind::set: {
            bool seen = false;
            for (std::size_t i = token.first; i < token.first + token.count && !seen; ++i)
                seen = c >= compiled.ranges[i].first && c <= compiled.ranges[i].second;
            return seen != token.invert;
        }
        case Token::Kind::sequence:
            break;
    }
    return false;
}

std::string_view up_to_nul(std::string_view text) {
    if (text.empty()) return text;
    const void* nul = std::memchr(text.data(), 0, text.size());
    return nul ? text.substr(0, static_cast<const char*>(nul) - text.data()) : text;
}

}  // namespace

char32_t next_character(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] == 0) return 0;
    std::uint32_t c = static_cast<unsigned char>(text[at++]);
    if (c < 0xc0) return c;
    // The lead byte's own bits, then six from each continuation byte.
    c = c < 0xe0   ? c & 0x1f
        : c < 0xf0 ? c & 0x0f
        : c < 0xf8 ? c & 0x07
        : c < 0xfc ? c & 0x03
        : c < 0xfe ? c & 0x01
                   : 0;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80)
        c = (c << 6) + (static_cast<unsigned char>(text[at++]) & 0x3f);
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    return c;
}

// Left to right, with one place to go back to: the last sequence wildcard
// and where it began in the text. Every other token takes exactly one
// character, so on a mismatch that wildcard taking one character more is the
// only choice left; at worst pattern length times text length steps.
MatchResult match_pattern(std::string_view pattern, std::string_view text,
                          const PatternRules& rules, const std::function<bool()>& go_on) {
    pattern = up_to_nul(pattern);
    text = up_to_nul(text);
    const Compiled compiled = compile(pattern, rules);
    if (compiled.never) return MatchResult::no_match;
    const auto& tokens = compiled.tokens;

    std::size_t p = 0;                  // the token to match next
    std::size_t at = 0;                 // the byte of the text to match next
    std::optional<std::size_t> resume;  // the token after the last sequence wildcard
    std::size_t resume_at = 0;          // where in the text that wildcard's match ends
    int steps = kStepsBetweenChecks;
    for (;;) {
        if (--steps == 0) {
            if (!go_on()) return MatchResult::stopped;
            steps = kStepsBetweenChecks;
        }
        if (p < tokens.size() && tokens[p].kind == Token::Kind::sequence) {
            if (++p == tokens.size()) return MatchResult::match;  // it takes the rest
            resume = p;
            resume_at = at;
            continue;
        }
        if (at < text.size()) {
            std::size_t next = at;
            const char32_t c = next_character(text, next);
            if (p < tokens.size() && takes(tokens[p], c, compiled, rules.ignore_ascii_case)) {
                ++p;
                at = next;
                continue;
            }
        } else if (p == tokens.size()) {
            return MatchResult::match;
        }
        if (!resume || resume_at >= text.size()) return MatchResult::no_match;
        next_character(text, resume_at);
        p = *resume;
        at = resume_at;
    }
}

}  // namespace nuvra::db
