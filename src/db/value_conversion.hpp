#pragma once
// Puts a fetched column into a SELECT ... INTO target the way the platform
// does: numbers from text, text from numbers, NULL as an empty value (or
// std::nullopt for an optional target).
#include <expected>
#include <functional>

#include "db/value.hpp"

namespace nuvra::db {

// Converts without writing anything; the returned step writes the target.
// So a row is either stored whole or not at all. A double goes into an
// integer target truncated toward zero; text that is no number gives
// ORA-01722, a value out of the target's range ORA-01455.
std::expected<std::function<void()>, DbError> prepare_store(const Target& target,
                                                            const Value& value);

}  // namespace nuvra::db
