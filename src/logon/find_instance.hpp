#pragma once
// Finding a remembered instance in the instance list by name.
#include <string>

#include "runtime/control.hpp"

namespace nuvra::logon {

// The position of the entry named exactly `name`; failing that, of one that
// differs only in case; failing that, of the first entry that begins with it;
// -1 when there is none. So "Demo" finds "Demo" even when "Demo2" or "DEMO"
// stands before it.
int find_instance(const runtime::Control& list, const std::string& name);

}  // namespace nuvra::logon
