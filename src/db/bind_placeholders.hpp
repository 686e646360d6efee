#pragma once
// The placeholders of a statement, for binding values by name.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.hpp"

namespace nuvra::db {

// The distinct ":name" placeholders in the order they first appear, outside
// string literals, quoted names and comments; the i-th bind value belongs to
// the i-th name. Oracle does not tell names apart by case, so neither does this.
std::expected<std::vector<std::string>, DbError> placeholder_names(std::string_view sql);

}  // namespace nuvra::db
