#pragma once
// The workbench program's Qt entry points.
#include <filesystem>

#include "host/startup.hpp"

namespace nuvra::ui::qt {

// Starts the workbench in dir with its windows: the frame, and at once the
// Connect dialog. Returns the program's exit code.
int run_workbench(int& argc, char** argv, const std::filesystem::path& dir,
                  const host::StartupOptions& options);

// Writes a PNG of the Connect window as it opens in dir (its open event run).
// Uses the offscreen platform when there is no display. 0 on success; else a
// message on standard error and non-zero.
int write_logon_screenshot(int& argc, char** argv, const std::filesystem::path& dir,
                           const std::filesystem::path& png, const host::StartupOptions& options);

}  // namespace nuvra::ui::qt
