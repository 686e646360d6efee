#include "db/local/search_functions.hpp"

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

constexpr int kStepsBetweenChecks = 1 << 14;

void report(sqlite3_context* context, const DbError& error) {
    sqlite3_result_error(context, error.text.c_str(), static_cast<int>(error.text.size()));
}

bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

// The first place of `needle` (not empty) in `text` at or after `from`.
// glibc's memmem takes time that grows with the text alone (Two-Way).
const char* find(std::string_view text, std::size_t from, std::string_view needle) {
    if (text.size() - from < needle.size()) return nullptr;
    return static_cast<const char*>(
        ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size()));
}

// A value's bytes, as text or as a blob; the copy (when one was needed) goes
// with it, leaving the argument as it was.
class Bytes {
  public:
    Bytes(sqlite3_value* value, bool as_text) {
        if (as_text && sqlite3_value_type(value) == SQLITE_BLOB) {
            copy_ = sqlite3_value_dup(value);
            value = copy_;
        }
        const void* data = as_text ? static_cast<const void*>(sqlite3_value_text(value))
                                   : sqlite3_value_blob(value);
        if (data)
            bytes_ = {static_cast<const char*>(data),
                      static_cast<std::size_t>(sqlite3_value_bytes(value))};
        ok_ = data != nullptr || (!as_text && sqlite3_value_bytes(value) == 0);
    }
    ~Bytes() { sqlite3_value_free(copy_); }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    bool ok() const { return ok_; }
    std::string_view view() const { return bytes_; }

  private:
    sqlite3_value* copy_ = nullptr;
    std::string_view bytes_;
    bool ok_ = false;
};

// instr(text, needle): the character position of the first match, 1 for an
// empty needle, 0 for none; byte positions when both are blobs.
void instr_function(sqlite3_context* context, int, sqlite3_value** argv) {
    const int text_type = sqlite3_value_type(argv[0]);
    const int needle_type = sqlite3_value_type(argv[1]);
    if (text_type == SQLITE_NULL || needle_type == SQLITE_NULL) return;
    if (sqlite3_value_bytes(argv[1]) <= 0) {
        sqlite3_result_int(context, 1);
        return;
    }
    const bool as_text = text_type != SQLITE_BLOB || needle_type != SQLITE_BLOB;
    const Bytes text(argv[0], as_text);
    const Bytes needle(argv[1], as_text);
    if (!text.ok() || !needle.ok()) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const std::string_view t = text.view();
    const std::string_view n = needle.view();
    if (!as_text) {
        const char* found = find(t, 0, n);
        sqlite3_result_int64(context, found ? found - t.data() + 1 : 0);
        return;
    }
    // A character starts at the text's first byte and at every byte that
    // continues none. A needle that starts with a continuation byte can only
    // match at the very start; any other matches where a character starts.
    if (continuation(n[0])) {
        sqlite3_result_int(context, t.starts_with(n) ? 1 : 0);
        return;
    }
    const char* found = find(t, 0, n);
    if (!found) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_int64 position = 1;
    for (const char* c = t.data() + 1; c <= found; ++c) position += continuation(*c) ? 0 : 1;
    sqlite3_result_int64(context, position);
}

// replace(text, old, new): every match of old, left to right and not
// overlapping, becomes new; byte for byte, and the result is text. An empty
// old (or one starting with NUL) gives the text back as it was.
void replace_function(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* text_data = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text_data) return;
    const std::string_view text(text_data, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    const auto* old_data = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!old_data) return;
    if (old_data[0] == 0) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const std::string_view old(old_data, static_cast<std::size_t>(sqlite3_value_bytes(argv[1])));
    const auto* new_data = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
    if (!new_data) return;
    const std::string_view replacement(new_data,
                                       static_cast<std::size_t>(sqlite3_value_bytes(argv[2])));

    // As SQLite's: room for the text and its NUL first, and a result that
    // grows only as long as a value may be.
    const auto longest = static_cast<std::size_t>(
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1));
    if (text.size() + 1 > longest) {
        sqlite3_result_error_toobig(context);
        return;
    }
    std::size_t matches = 0;
    for (const char* at = find(text, 0, old); at;
         at = find(text, static_cast<std::size_t>(at - text.data()) + old.size(), old))
        ++matches;
    const std::size_t size = text.size() - matches * old.size() + matches * replacement.size();
    if (replacement.size() > old.size() && size > longest) {
        sqlite3_result_error_toobig(context);
        return;
    }
    auto* out = static_cast<char*>(sqlite3_malloc64(size + 1));
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::size_t written = 0;
    std::size_t from = 0;
    for (const char* at = find(text, 0, old); at; at = find(text, from, old)) {
        const auto start = static_cast<std::size_t>(at - text.data());
        std::memcpy(out + written, text.data() + from, start - from);
        written += start - from;
        std::memcpy(out + written, replacement.data(), replacement.size());
        written += replacement.size();
        from = start + old.size();
    }
    std::memcpy(out + written, text.data() + from, text.size() - from);
    written += text.size() - from;
    out[written] = 0;
    sqlite3_result_text64(context, out, written, sqlite3_free, SQLITE_UTF8);
}

// The characters of a trim set as SQLite reads them (a lead byte with the
// continuation bytes after it), each by its first place in the set, and the
// byte lengths they come in.
struct TrimSet {
    std::unordered_map<std::string_view, std::size_t> first;
    std::set<std::size_t> lengths;

    explicit TrimSet(std::string_view set) {
        for (std::size_t at = 0, index = 0; at < set.size(); ++index) {
            const std::size_t start = at;
            if (static_cast<unsigned char>(set[at++]) >= 0xc0)
                while (at < set.size() && continuation(set[at])) ++at;
            first.emplace(set.substr(start, at - start), index);
            lengths.insert(at - start);
        }
    }

    // The length of the character earliest in the set among those `take`
    // gives for each length; 0 when there is none.
    template <typename Take>
    std::size_t first_match(std::size_t left, Take take) const {
        std::size_t best = 0;
        std::size_t best_index = 0;
        for (const std::size_t length : lengths) {
            if (length > left) break;
            const auto it = first.find(take(length));
            if (it != first.end() && (best == 0 || it->second < best_index)) {
                best = length;
                best_index = it->second;
            }
        }
        return best;
    }
};

struct Trim {
    StatementDeadline* deadline;
    bool left;
    bool right;
};

// ltrim(), rtrim() and trim() with a set: characters of the set come off the
// start, the end or both; the result is text.
void trim_function(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto& trim = *static_cast<const Trim*>(sqlite3_user_data(context));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    const auto* in = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!in) return;
    std::string_view text(in, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    const auto* set_data = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!set_data) return;
    const std::string_view set(set_data, std::strlen(set_data));
    const int longest_set =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (set.size() > static_cast<std::size_t>(longest_set)) {
        report(context, ora::value_too_large());
        return;
    }
    const TrimSet characters(set);
    int steps = kStepsBetweenChecks;
    bool stopped = false;
    auto go_on = [&] {
        if (--steps > 0) return true;
        steps = kStepsBetweenChecks;
        stopped = trim.deadline->passed();
        return !stopped;
    };
    while (trim.left && !text.empty() && go_on()) {
        const std::size_t length =
            characters.first_match(text.size(), [&](std::size_t n) { return text.substr(0, n); });
        if (length == 0) break;
        text.remove_prefix(length);
    }
    while (trim.right && !text.empty() && go_on()) {
        const std::size_t length = characters.first_match(
            text.size(), [&](std::size_t n) { return text.substr(text.size() - n); });
        if (length == 0) break;
        text.remove_suffix(length);
    }
    if (stopped) {
        report(context, ora::call_limit_exceeded());
        return;
    }
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

bool add_trim(sqlite3* db, const char* name, StatementDeadline& deadline, bool left, bool right) {
    return sqlite3_create_function_v2(db, name, 2, kFlags, new Trim{&deadline, left, right},
                                      trim_function, nullptr, nullptr,
                                      [](void* p) { delete static_cast<Trim*>(p); }) == SQLITE_OK;
}

}  // namespace

bool register_search_functions(sqlite3* db, StatementDeadline& deadline) {
    return sqlite3_create_function_v2(db, "instr", 2, kFlags, nullptr, instr_function, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "replace", 3, kFlags, nullptr, replace_function, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           add_trim(db, "ltrim", deadline, true, false) &&
           add_trim(db, "rtrim", deadline, false, true) &&
           add_trim(db, "trim", deadline, true, true);
}

}  // namespace nuvra::db
