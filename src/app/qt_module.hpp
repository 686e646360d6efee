#pragma once
// Finds and loads the Qt front end beside the program: in the install
// prefix's library directory, or (in the build tree) in the program's own.
#include <expected>
#include <string>

#include "app/qt_launch.hpp"

namespace nuvra::app {

std::expected<QtMain*, std::string> load_qt_front_end();

}  // namespace nuvra::app
