#pragma once
// A password for nuvra-server: from a terminal asked for without echo (twice
// when `confirm`), otherwise the first line of standard input.
#include <optional>
#include <string>

namespace nuvra::app {

std::optional<std::string> read_password(bool confirm);

}  // namespace nuvra::app
