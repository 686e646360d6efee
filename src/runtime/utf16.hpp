#pragma once
// UTF-16 text (as Windows writes profile files) to and from the UTF-8 the rest
// of the program uses. A lone surrogate becomes its generalised UTF-8 form and
// back, so that any file round-trips byte for byte.
#include <optional>
#include <string>
#include <string_view>

namespace nuvra::runtime {

// Decodes whole 16-bit units; an odd last byte is left out (the caller keeps it).
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian);
// nullopt for text that is not UTF-8 (or its generalised form).
std::optional<std::string> Utf8ToUtf16(std::string_view text, bool big_endian);

}  // namespace nuvra::runtime
