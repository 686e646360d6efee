#pragma once
// Values that travel between the library and a server.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace nuvra::db {

// A column or bind value; std::monostate is SQL NULL.
using Value = std::variant<std::monostate, std::string, std::int64_t, double>;

// Where a SELECT ... INTO puts one column. Optional targets receive NULL as
// std::nullopt; a plain target receives NULL as its empty value.
using Target = std::variant<std::string*, std::optional<std::string>*, long*, std::optional<long>*,
                            double*, std::optional<double>*, int*>;

// A server error: Oracle's own number and its full text ("ORA-01017: ...").
struct DbError {
    long code = 0;
    std::string text;
};

}  // namespace nuvra::db
