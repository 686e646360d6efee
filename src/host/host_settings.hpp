#pragma once
// Settings of the workbench host that are not host globals.
#include <filesystem>

namespace nuvra::host {

struct HostSettings {
    double base_version = 3.0;  // the oldest client that works with what w_install creates
    // The screen that centre_window centres on, in layout units. A front
    // end that knows the real screen converts it with its own unit function.
    int screen_width = 6000;
    int screen_height = 3600;
    // Where help looks for a help file that is not where the library says
    // (settings and data may live in different directories), as WinHelp
    // searches its own places for a file name.
    std::filesystem::path help_directory;
};

}  // namespace nuvra::host
