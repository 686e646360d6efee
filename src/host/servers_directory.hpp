#pragma once
// The directory of the local servers, made where it is missing. The workbench
// starts without it (logons to Oracle need no local server), so a fault is a
// reason to tell the person, not to stop.
#include <filesystem>
#include <string>

namespace nuvra::host {

// Makes the directory when missing (readable by its owner only); why no local
// server can be kept there, or empty when one can.
std::string prepare_servers_directory(const std::filesystem::path& dir);

}  // namespace nuvra::host
