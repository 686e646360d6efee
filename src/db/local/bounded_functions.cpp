#include "db/local/bounded_functions.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {
namespace {

// A connection of its own whose printf() is SQLite's: the bounded calls are
// handed to it once their fields are known to be small.
struct Formatter {
    SqliteDb db;
    SqliteStmt calls[8];  // "SELECT printf(?1, ..., ?n)" by argument count, made when first needed
};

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
    SqliteStmt& call = formatter->calls[argc - 1];
    if (!call) {
        std::string sql = "SELECT printf(?1";
        for (int i = 2; i <= argc; ++i) sql += ", ?" + std::to_string(i);
        call = prepare(formatter->db.get(), sql + ")");
        if (!call) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    for (int i = 0; i < argc; ++i) sqlite3_bind_value(call.get(), i + 1, argv[i]);
    if (sqlite3_step(call.get()) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(call.get(), 0));
    else
        sqlite3_result_error_code(context, sqlite3_errcode(formatter->db.get()));
    sqlite3_reset(call.get());
    sqlite3_clear_bindings(call.get());
}

}  // namespace

bool register_bounded_functions(sqlite3* db) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    auto* formatter = new Formatter{SqliteDb(raw), {}};
    // The same bound on a value as the session's.
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(db, "printf", -1, flags, formatter, bounded_printf, nullptr,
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
