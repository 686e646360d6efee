#pragma once
// What the workbench program hands its Qt front end, a module loaded only
// when windows are wanted: a headless run never loads Qt.
#include <string>

#include "host/startup.hpp"
#include "runtime/workbench_dirs.hpp"

namespace nuvra::app {

struct QtLaunch {
    runtime::WorkbenchDirs dirs;
    host::StartupOptions startup;
    std::string screenshot;  // a PNG of the Connect window instead of running
};

// The module's entry point: Qt's own options are taken from argv.
using QtMain = int(int& argc, char** argv, const QtLaunch& launch);
inline constexpr const char* kQtMainSymbol = "nuvra_qt_main";
inline constexpr const char* kQtModuleFile = "nuvra-qt.so";

}  // namespace nuvra::app
