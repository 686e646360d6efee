#pragma once
// The workbench program's Qt entry points.
#include <filesystem>

#include "host/startup.hpp"
#include "runtime/workbench_dirs.hpp"

namespace nuvra::ui::qt {

// Starts the workbench in its directories with its windows: the frame, and
// at once the Connect dialog. Returns the program's exit code.
int run_workbench(int& argc, char** argv, const runtime::WorkbenchDirs& dirs,
                  const host::StartupOptions& options);

// Chooses the offscreen platform when no display is named, so that a
// screenshot can be written anywhere.
void prefer_offscreen_without_display();

// Writes a PNG of the Connect window as it opens in dir (its open event run).
// Uses the offscreen platform when there is no display. 0 on success; else a
// message on standard error and non-zero.
int write_logon_screenshot(int& argc, char** argv, const runtime::WorkbenchDirs& dirs,
                           const std::filesystem::path& png, const host::StartupOptions& options);
inline int write_logon_screenshot(int& argc, char** argv, const std::filesystem::path& dir,
                                  const std::filesystem::path& png,
                                  const host::StartupOptions& options) {
    return write_logon_screenshot(argc, argv, runtime::single_directory(dir), png, options);
}

}  // namespace nuvra::ui::qt
