/*
 * Provides Oracle-style SQL functions on a SQLite connection and the date and number formatting
 * they share. The session functions read the SessionContext handed to register_oracle_functions as
 * SQLite user data, while to_number, to_char and nvl depend only on their arguments. to_char with
 * a format passes a 'YYYY-MM-DD HH:MM:SS' text to format_date, which is the same shape
 * nuvra_sysdate produces. Every failure is reported through sqlite3_result_error, using the Oracle
 * error's text as the message.
 */
#include "db/local/oracle_functions.hpp"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

// The user data is the pointer given to register_oracle_functions, so that context must still be
// alive whenever SQLite calls one of these functions.
const SessionContext& context_of(sqlite3_context* ctx) {
    return *static_cast<const SessionContext*>(sqlite3_user_data(ctx));
}

void raise(sqlite3_context* ctx, const DbError& error) {
    sqlite3_result_error(ctx, error.text.c_str(), static_cast<int>(error.text.size()));
}

// The length comes from sqlite3_value_bytes, taken after the text conversion, so embedded NULs are
// kept. A SQL null becomes an empty string.
std::string text_arg(sqlite3_value* v) {
    const auto* p = sqlite3_value_text(v);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

void userenv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto& session = context_of(ctx);
    // The parameter is upper-cased first, so 'sessionid' and 'SessionId' both match. Any name not
    // listed raises the invalid-parameter error.
    const std::string what = upper(text_arg(argv[0]));
    if (what == "SESSIONID") {
        sqlite3_result_int64(ctx, session.session_id);
    } else if (what == "TERMINAL") {
        sqlite3_result_text(ctx, session.terminal.c_str(), -1, SQLITE_TRANSIENT);
    } else if (what == "LANGUAGE") {
        sqlite3_result_text(ctx, "AMERICAN_AMERICA.WE8ISO8859P1", -1, SQLITE_STATIC);
    } else {
        raise(ctx, ora::invalid_userenv_parameter());
    }
}

void session_user(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_text(ctx, context_of(ctx).username.c_str(), -1, SQLITE_TRANSIENT);
}

void session_privilege(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_text(ctx, context_of(ctx).privilege.c_str(), -1, SQLITE_TRANSIENT);
}

// Uses local time, in the same layout that format_date expects. It is registered without
// SQLITE_DETERMINISTIC because its result changes from one call to the next.
void sysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> buf{};
    const auto len = std::strftime(buf.data(), buf.size(), "%Y-%m-%d %H:%M:%S", &local);
    sqlite3_result_text(ctx, buf.data(), static_cast<int>(len), SQLITE_TRANSIENT);
}

void to_number(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // Numbers are always returned as doubles, so an integer 5 comes back as 5.0.
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
            return;
        default:
            break;
    }
    // Text and blobs arrive here. Spaces on both ends are trimmed, and a leading '+' is skipped
    // because from_chars rejects it. For example, ' +12.5 ' gives 12.5, while '12x' or an infinite
    // result raises invalid number.
    std::string text = text_arg(argv[0]);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {  // Oracle's empty text is null
        sqlite3_result_null(ctx);
        return;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        raise(ctx, ora::invalid_number());
        return;
    }
    sqlite3_result_double(ctx, value);
}

void to_char(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // A null value or a null format yields null rather than an error.
    if (type == SQLITE_NULL || (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        // With one argument, text passes through unchanged and numbers go through number_text.
        // With two arguments, only text is accepted, and it is read as a date.
        const std::string text = type == SQLITE_TEXT || type == SQLITE_BLOB
                                     ? text_arg(argv[0])
                                     : number_text(sqlite3_value_double(argv[0]));
        sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    if (type != SQLITE_TEXT) {
        raise(ctx, ora::make(1481, "ORA-01481: invalid number format model"));
        return;
    }
    bool ok = false;
    const std::string out = format_date(text_arg(argv[0]), text_arg(argv[1]), ok);
    if (!ok) {
        raise(ctx, ora::date_format_not_recognized());
        return;
    }
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The first argument is returned unless it is SQL null, in which case the second one is
    // returned whatever its type.
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// Oracle writes a name element in the case its format element is written in.
std::string cased(std::string name, std::string_view element) {
    // Only the first two letters of the element are checked. 'MONTH' gives 'JANUARY', 'Month'
    // gives 'January', and 'month' or 'mONTH' gives 'january'.
    const bool first_upper = std::isupper(static_cast<unsigned char>(element[0]));
    const bool second_upper =
        element.size() > 1 && std::isupper(static_cast<unsigned char>(element[1]));
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool up = i == 0 ? first_upper : (first_upper && second_upper);
        name[i] = static_cast<char>(up ? std::toupper(c) : std::tolower(c));
    }
    return name;
}

}  // namespace

std::string number_text(double value) {
    // Whole values below 1e15 print with no fraction, so -42.0 gives '-42'. Other values use the
    // shortest round-trip form from to_chars, so 0.1 gives '0.1'. If to_chars fails, the result is
    // empty.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::string();
}

std::string format_date(const std::string& iso, const std::string& format, bool& ok) {
    ok = false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // At least year, month and day must parse. Missing time fields stay 0, so '2020-05-01' formats
    // with hour 00. A month outside 1..12 fails.
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) < 3 ||
        mo < 1 || mo > 12)
        return {};
    static constexpr std::array<const char*, 12> kMonths{
        "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    auto two = [](int v) {
        std::array<char, 8> b{};
        std::snprintf(b.data(), b.size(), "%02d", v);
        return std::string(b.data());
    };
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        // rest is an upper-cased copy, so elements match in any case. element keeps the original
        // case so that cased can follow it.
        const std::string rest = upper(std::string_view(format).substr(i));
        const std::string_view element = std::string_view(format).substr(i);
        auto take = [&](std::string_view e, const std::string& text) {
            if (!rest.starts_with(e)) return false;
            out += text;
            i += e.size();
            return true;
        };
        const char c = format[i];
        // Text in quotes is copied verbatim without its quotes. A quote that is never closed fails
        // the whole format.
        if (c == '"') {
            const auto close = format.find('"', i + 1);
            if (close == std::string::npos) return {};
            out += format.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (std::string_view("-/,.;: ").find(c) != std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        // Maps hour 0 to 12 and hour 13 to 1, as the 12-hour elements need.
        const int h12 = h % 12 == 0 ? 12 : h % 12;
        // Order matters. HH24 and HH12 must be tried before HH, YYYY before YY, and MONTH before
        // MON, or the shorter element would match first and leave its tail unmatched. AM and PM
        // both print the meridian of the hour, so at 15:00 'HH:MI AM' gives '03:00 PM'.
        if (take("YYYY", std::to_string(y)) || take("HH24", two(h)) || take("HH12", two(h12)) ||
            (rest.starts_with("MONTH") &&
             take("MONTH", cased(kMonths[static_cast<std::size_t>(mo - 1)], element))) ||
            (rest.starts_with("MON") &&
             take("MON",
                  cased(std::string(kMonths[static_cast<std::size_t>(mo - 1)], 3), element))) ||
            take("MM", two(mo)) || take("MI", two(mi)) || take("DD", two(d)) ||
            take("SS", two(s)) || take("HH", two(h12)) || take("YY", two(y % 100)) ||
            take("AM", h < 12 ? "AM" : "PM") || take("PM", h < 12 ? "AM" : "PM"))
            continue;
        // Any other character ends formatting with ok still false.
        return {};
    }
    ok = true;
    return out;
}

// The && chain stops at the first registration that fails and returns false, leaving the earlier
// registrations in place. The session functions lack SQLITE_DETERMINISTIC because they read the
// session context or the clock. The const_cast only fits SQLite's void* user data, since the
// functions only ever read the context.
bool register_oracle_functions(sqlite3* db, const SessionContext* context) {
    void* data = const_cast<SessionContext*>(context);
    constexpr int kPure = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    constexpr int kSession = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    return sqlite3_create_function(db, "userenv", 1, kSession, data, userenv, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "nuvra_session_user", 0, kSession, data, session_user,
                                   nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "nuvra_session_privilege", 0, kSession, data,
                                   session_privilege, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "nuvra_sysdate", 0, kSession, data, sysdate, nullptr,
                                   nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "to_number", 1, kPure, data, to_number, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "to_char", 1, kPure, data, to_char, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "to_char", 2, kPure, data, to_char, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "nvl", 2, kPure, data, nvl, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace nuvra::db
