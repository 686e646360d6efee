#pragma once
// The platform's string and number functions, with their edge behaviour.
// Positions are 1-based.
#include <optional>
#include <string>
#include <string_view>

namespace nuvra::runtime {

// First n characters; n <= 0 gives "".
std::string Left(std::string_view s, long n);
// Last n characters; n <= 0 gives "".
std::string Right(std::string_view s, long n);
// From start (1-based) for length characters (all when length is omitted).
// start < 1 is treated as 1; start past the end or length <= 0 gives "".
std::string Mid(std::string_view s, long start, std::optional<long> length = std::nullopt);
// Position of needle at or after start; 0 when not found, for an empty needle,
// for start < 1 or start past the end.
long Pos(std::string_view s, std::string_view needle, long start = 1);
// Replaces length characters from start with replacement.
std::string Replace(std::string_view s, long start, long length, std::string_view replacement);
// Removes leading and trailing blanks.
std::string Trim(std::string_view s);
// n blanks (none for n <= 0).
std::string Space(long n);
double Abs(double v);
long Abs(long v);
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// Whether a and b are the same text but for the case of their ASCII letters.
bool SameNoCase(std::string_view a, std::string_view b);

// Number to text as the platform writes it: the shortest text that reads back,
// with the given decimal separator (3.1 -> "3.1", 3 -> "3").
std::string String(double v, char decimal_separator = '.');
std::string String(long v);
inline std::string String(int v) { return String(static_cast<long>(v)); }
// Number to text with a picture format such as "##0.0": '0' is a digit always
// shown, '#' a digit shown only when significant, '.' the decimal separator.
std::string String(double v, std::string_view format, char decimal_separator = '.');
// Text to number with the given decimal separator; null when the text is no number.
std::optional<double> Double(std::string_view text, char decimal_separator = '.');

}  // namespace nuvra::runtime
