#include "db/value_conversion.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "db/oracle_errors.hpp"
#include "db/local/oracle_functions.hpp"

namespace nuvra::db {
namespace {

// Null stays null; Oracle's empty text is null too.
using Number = std::optional<double>;
using Integer = std::optional<long long>;

std::expected<Number, DbError> to_number(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return Number{};
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    const std::string& s = std::get<std::string>(value);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return Number{};
    const auto last = s.find_last_not_of(' ');
    const char* begin = s.data() + first + (s[first] == '+' ? 1 : 0);
    const char* end = s.data() + last + 1;
    double d = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, d);
    if (ec != std::errc{} || ptr != end || !std::isfinite(d))
        return std::unexpected(ora::invalid_number());
    return d;
}

std::expected<Integer, DbError> to_integer(const Value& value, long long lo, long long hi) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i < lo || *i > hi) return std::unexpected(ora::column_overflows_integer());
        return Integer{*i};
    }
    auto number = to_number(value);
    if (!number) return std::unexpected(number.error());
    if (!*number) return Integer{};
    const double t = std::trunc(**number);
    // Both bounds as doubles: hi itself may not be representable, so stay below 2^63.
    if (!(t >= static_cast<double>(lo)) || !(t < -static_cast<double>(lo)) ||
        t > static_cast<double>(hi))
        return std::unexpected(ora::column_overflows_integer());
    return Integer{static_cast<long long>(t)};
}

std::optional<std::string> to_text(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return number_text(*d);
    return std::get<std::string>(value);
}

}  // namespace

std::expected<std::function<void()>, DbError> prepare_store(const Target& target,
                                                            const Value& value) {
    using Step = std::function<void()>;
    using Result = std::expected<Step, DbError>;
    return std::visit(
        [&](auto* out) -> Result {
            using T = std::remove_pointer_t<decltype(out)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return Step([out, v = to_text(value).value_or("")] { *out = v; });
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                return Step([out, v = to_text(value)] { *out = v; });
            } else if constexpr (std::is_same_v<T, double> ||
                                 std::is_same_v<T, std::optional<double>>) {
                auto n = to_number(value);
                if (!n) return std::unexpected(n.error());
                if constexpr (std::is_same_v<T, double>)
                    return Step([out, v = n->value_or(0.0)] { *out = v; });
                else
                    return Step([out, v = *n] { *out = v; });
            } else {
                constexpr bool is_int = std::is_same_v<T, int>;
                auto n = is_int ? to_integer(value, INT_MIN, INT_MAX)
                                : to_integer(value, LONG_MIN, LONG_MAX);
                if (!n) return std::unexpected(n.error());
                if constexpr (is_int)
                    return Step([out, v = n->value_or(0)] { *out = static_cast<int>(v); });
                else if constexpr (std::is_same_v<T, long>)
                    return Step([out, v = n->value_or(0)] { *out = static_cast<long>(v); });
                else
                    return Step([out, v = *n] {
                        *out = v ? std::optional<long>(static_cast<long>(*v)) : std::nullopt;
                    });
            }
        },
        target);
}

}  // namespace nuvra::db
