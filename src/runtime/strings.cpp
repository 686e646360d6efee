/*
 * Implements the platform's 1-based text functions and number formatting and parsing. Positions
 * are clamped into the text rather than refused, so arguments out of range give empty or shortened
 * results. Numbers become text through std::to_chars; the picture format rounds that decimal text
 * before it pads, trims and groups the digits.
 */
#include "runtime/strings.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace nuvra::runtime {

namespace {

long length_of(std::string_view s) { return static_cast<long>(s.size()); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string Left(std::string_view s, long n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<std::size_t>(std::min(n, length_of(s)))));
}

std::string Right(std::string_view s, long n) {
    if (n <= 0) return {};
    const long take = std::min(n, length_of(s));
    return std::string(s.substr(static_cast<std::size_t>(length_of(s) - take)));
}

std::string Mid(std::string_view s, long start, std::optional<long> length) {
    if (start < 1) start = 1;
    if (start > length_of(s)) return {};
    // available counts from start to the end: Mid("hello", 2) has 4 available and gives "ello";
    // Mid("hello", 2, 3) gives "ell"; a negative length makes take <= 0 and gives "".
    const long available = length_of(s) - (start - 1);
    const long take = length ? std::min(*length, available) : available;
    if (take <= 0) return {};
    return std::string(
        s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(take)));
}

long Pos(std::string_view s, std::string_view needle, long start) {
    if (needle.empty() || start < 1 || start > length_of(s)) return 0;
    const auto at = s.find(needle, static_cast<std::size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string Replace(std::string_view s, long start, long length, std::string_view replacement) {
    // Start past the end appends; a negative length replaces nothing.
    if (start < 1) start = 1;
    // from is clamped to the length so a start past the end appends, and count is clamped so it
    // never runs past the end: Replace("abc", 2, 10, "X") keeps "a" and gives "aX".
    const long from = std::min(start - 1, length_of(s));
    const long count = std::clamp(length, 0L, length_of(s) - from);
    std::string out(s.substr(0, static_cast<std::size_t>(from)));
    out += replacement;
    out += s.substr(static_cast<std::size_t>(from + count));
    return out;
}

std::string Trim(std::string_view s) {
    std::size_t first = 0, last = s.size();
    while (first < last && is_blank(s[first])) ++first;
    while (last > first && is_blank(s[last - 1])) --last;
    return std::string(s.substr(first, last - first));
}

std::string Space(long n) {
    return n <= 0 ? std::string() : std::string(static_cast<std::size_t>(n), ' ');
}

double Abs(double v) { return std::fabs(v); }
long Abs(long v) { return std::labs(v); }

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // Setting bit 0x20 lowers ASCII capitals; the lowered bytes count as equal only when they
        // are letters, so '@' (0x40) and '`' (0x60), which differ only in that bit, stay
        // different.
        const char x = static_cast<char>(a[i] | 0x20);
        if (x != (b[i] | 0x20) || x < 'a' || x > 'z') return false;
    }
    return true;
}

namespace {

// Shortest text that reads back, '.' as separator. Plain digits for the
// magnitudes people meet; exponent form only where plain digits would be absurd.
std::string shortest(double v) {
    if (v == 0) return "0";  // also -0
    char buffer[512];
    const double magnitude = std::fabs(v);
    // Fixed notation between 1e-6 and 1e21 gives plain digits, so 1e20 prints as all 21 of its
    // digits; outside that range general notation may use exponent form.
    const auto format = (magnitude >= 1e-6 && magnitude < 1e21) ? std::chars_format::fixed
                                                                : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, format);
    return std::string(buffer, result.ptr);
}

std::string with_separator(std::string text, char decimal_separator) {
    std::replace(text.begin(), text.end(), '.', decimal_separator);
    return text;
}

// Rounds the plain decimal digits "123.456" to `decimals` places, half away
// from zero, working on the decimal text so that 3.05 rounds like people expect.
std::string round_decimal(const std::string& plain, int decimals, bool& negative) {
    std::string digits = plain;
    negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    auto dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // Only the first dropped digit decides: to 1 place "2.45" sees '4' and gives "2.4", while
    // "2.35" sees '5' and gives "2.4".
    const bool round_up =
        static_cast<int>(frac.size()) > decimals && frac[static_cast<std::size_t>(decimals)] >= '5';
    frac.resize(static_cast<std::size_t>(decimals), '0');
    std::string all = whole + frac;
    if (round_up) {
        // The carry runs left through nines: "9.96" to 1 place keeps "99", which carries to "100",
        // a new leading 1, and gives "10.0".
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9')
            all[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<std::size_t>(i)];
    }
    const std::size_t whole_len = all.size() - static_cast<std::size_t>(decimals);
    std::string result = all.substr(0, whole_len);
    if (decimals > 0) result += "." + all.substr(whole_len);
    // A value that rounds to all zeros, such as -0.04 to 1 place, loses its sign so that it does
    // not print as "-0.0".
    if (std::all_of(all.begin(), all.end(), [](char c) { return c == '0'; })) negative = false;
    return result;
}

}  // namespace

std::string String(double v, char decimal_separator) {
    if (std::isnan(v) || std::isinf(v)) return shortest(v);
    return with_separator(shortest(v), decimal_separator);
}

std::string String(long v) { return std::to_string(v); }

std::string String(double v, std::string_view format, char decimal_separator) {
    // Only the first section counts; a second one (for negatives) is not used here.
    format = format.substr(0, format.find(';'));
    if (std::isnan(v) || std::isinf(v) || format.empty()) return String(v, decimal_separator);

    const auto dot = format.find('.');
    const std::string_view int_part = format.substr(0, dot);
    const std::string_view frac_part =
        dot == std::string_view::npos ? std::string_view() : format.substr(dot + 1);
    // Only counts are read from the picture: "##0.0#" gives min_int 1, min_frac 1 and max_frac 2,
    // and any ',' before the point turns grouping on.
    const int min_int = static_cast<int>(std::count(int_part.begin(), int_part.end(), '0'));
    const int min_frac = static_cast<int>(std::count(frac_part.begin(), frac_part.end(), '0'));
    const int max_frac =
        min_frac + static_cast<int>(std::count(frac_part.begin(), frac_part.end(), '#'));
    const bool grouped = int_part.find(',') != std::string_view::npos;

    std::string plain = shortest(v);
    // round_decimal needs plain digits, so an exponent form from shortest is written again in
    // fixed notation.
    if (plain.find_first_of("eE") != std::string::npos) {
        char buffer[512];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        plain.assign(buffer, r.ptr);
    }
    bool negative = false;
    std::string rounded = round_decimal(plain, max_frac, negative);

    const auto rdot = rounded.find('.');
    std::string whole = rounded.substr(0, rdot);
    std::string frac = rdot == std::string::npos ? std::string() : rounded.substr(rdot + 1);
    while (static_cast<int>(frac.size()) > min_frac && frac.back() == '0') frac.pop_back();
    // Leading zeros go and min_int zeros come back: 0.5 with "#.##" keeps an empty whole part and
    // prints ".5".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (static_cast<int>(whole.size()) < min_int)
        whole.insert(0, static_cast<std::size_t>(min_int) - whole.size(), '0');
    if (grouped) {
        // The group mark is whichever of ',' and '.' is not the decimal separator, inserted every
        // three digits from the right: "1234567" becomes "1,234,567".
        const char group = decimal_separator == ',' ? '.' : ',';
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<std::size_t>(i), 1, group);
    }

    std::string out = negative ? "-" : "";
    out += whole;
    if (!frac.empty()) out += decimal_separator + frac;
    // A value that rounds away with no digit required, such as 0.3 with "#", still prints "0".
    if (out.empty() || out == "-") out = "0";
    return out;
}

std::optional<double> Double(std::string_view text, char decimal_separator) {
    // Blanks around the text are allowed; the text is rebuilt in the form std::from_chars reads,
    // with '.' as the point and no leading '+', which from_chars does not take.
    const std::string t = Trim(text);
    // Accepted: [sign] digits [separator digits] [e [sign] digits], at least one mantissa digit.
    std::string normal;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') normal += '-';
        ++i;
    }
    int mantissa_digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        normal += t[i++], ++mantissa_digits;
    if (i < t.size() && t[i] == decimal_separator) {
        normal += '.';
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            normal += t[i++], ++mantissa_digits;
    }
    if (mantissa_digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
        int exponent_digits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            normal += t[i++], ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

}  // namespace nuvra::runtime
