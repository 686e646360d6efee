#pragma once
// The message a person gets when no Oracle client library can be loaded:
// what was tried and what to do about it.
#include <string>

#include "db/oracle/oracle_client_library.hpp"

namespace nuvra::db {

std::string no_client_message(const ClientLoadFailure& failure);

}  // namespace nuvra::db
