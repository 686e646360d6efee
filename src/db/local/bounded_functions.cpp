#include "db/local/bounded_functions.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/local/sqlite_handle.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

// A connection of its own whose functions are SQLite's: the bounded calls are
// handed to it once their arguments are known to be small enough.
struct Formatter {
    SqliteDb db;
    SqliteStmt calls[8];  // "SELECT printf(?1, ..., ?n)" by argument count, made when first needed
    SqliteStmt patch;     // "SELECT json_patch(?1, ?2)"
};

// Hands the call to `call` on the formatter's connection, made from `sql`
// when first needed, and gives back its result (a JSON result stays JSON).
void hand_over(sqlite3_context* context, Formatter& formatter, SqliteStmt& call,
               const std::string& sql, int argc, sqlite3_value** argv) {
    if (!call) {
        call = prepare(formatter.db.get(), sql);
        if (!call) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    for (int i = 0; i < argc; ++i) sqlite3_bind_value(call.get(), i + 1, argv[i]);
    if (sqlite3_step(call.get()) == SQLITE_ROW) {
        sqlite3_value* result = sqlite3_column_value(call.get(), 0);
        sqlite3_result_value(context, result);
        if (const unsigned subtype = sqlite3_value_subtype(result))
            sqlite3_result_subtype(context, subtype);
    } else {
        sqlite3_result_error_code(context, sqlite3_errcode(formatter.db.get()));
    }
    sqlite3_reset(call.get());
    sqlite3_clear_bindings(call.get());
}

// Whether any field of `format`, literal or taken from an argument by '*',
// is wider than the bound.
bool too_wide(std::string_view format, int argc, sqlite3_value** argv) {
    int next = 1;  // argv[0] is the format
    auto star = [&]() -> long long {
        const long long n = next < argc ? sqlite3_value_int64(argv[next]) : 0;
        ++next;
        return n;
    };
    std::size_t i = 0;
    // A field's width or precision: taken from an argument by '*', or written.
    auto number = [&]() -> long long {
        if (i < format.size() && format[i] == '*') {
            ++i;
            return star();
        }
        long long n = 0;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            n = std::min(n * 10 + (format[i++] - '0'), kWidestField + 1);
        return n;
    };
    for (; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0!,", format[i])) ++i;
        const long long width = number();
        long long precision = 0;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = number();
        }
        if (width > kWidestField || width < -kWidestField || precision > kWidestField) return true;
        ++next;  // the value converted
    }
    return false;
}

void bounded_printf(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1) return;
    auto* formatter = static_cast<Formatter*>(sqlite3_user_data(context));
    const auto* text = sqlite3_value_text(argv[0]);
    if (!text) return;
    const std::string_view format(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    if (too_wide(format, argc, argv)) {
        sqlite3_result_error(context, "ORA-01489: result of string concatenation is too long", -1);
        return;
    }
    if (argc > static_cast<int>(std::size(formatter->calls))) {
        sqlite3_result_error(context, "ORA-00939: too many arguments for function", -1);
        return;
    }
    std::string sql = "SELECT printf(?1";
    for (int i = 2; i <= argc; ++i) sql += ", ?" + std::to_string(i);
    hand_over(context, *formatter, formatter->calls[argc - 1], sql + ")", argc, argv);
}

// SQLite's json_patch() looks each key of the patch up among all the keys of
// the target at its level: its time grows with the product of their sizes.
void bounded_patch(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* formatter = static_cast<Formatter*>(sqlite3_user_data(context));
    const auto target = static_cast<unsigned long long>(sqlite3_value_bytes(argv[0]));
    const auto patch = static_cast<unsigned long long>(sqlite3_value_bytes(argv[1]));
    if (target * patch > kLargestPatchWork) {
        const std::string error = ora::value_too_large().text;
        sqlite3_result_error(context, error.c_str(), static_cast<int>(error.size()));
        return;
    }
    hand_over(context, *formatter, formatter->patch, "SELECT json_patch(?1, ?2)", argc, argv);
}

}  // namespace

bool register_bounded_functions(sqlite3* db) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    auto* formatter = new Formatter{SqliteDb(raw), {}, {}};
    // The same bound on a value as the session's.
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1));
    // Innocuous, as SQLite's own: views may use them.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, "printf", -1, flags, formatter, bounded_printf, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
        delete formatter;
        return false;
    }
    if (sqlite3_create_function_v2(db, "json_patch", 2, flags, formatter, bounded_patch, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
        delete formatter;
        return false;
    }
    // The last registration owns the formatter and frees it with the session.
    return sqlite3_create_function_v2(
               db, "format", -1, flags, formatter, bounded_printf, nullptr, nullptr,
               [](void* p) { delete static_cast<Formatter*>(p); }) == SQLITE_OK;
}

}  // namespace nuvra::db
