#pragma once
// The workbench as a scripted run: the real host behind the headless services,
// windows and printed host operations.
#include <istream>
#include <ostream>

#include "host/workbench_host.hpp"
#include "session/globals.hpp"
#include "ui/headless/headless_host.hpp"
#include "ui/headless/headless_host_ui.hpp"
#include "ui/headless/headless_services.hpp"
#include "ui/headless/script_runner.hpp"

namespace nuvra::ui::headless {

class HeadlessWorkbench {
  public:
    // The globals are filled already (the host's start-up).
    HeadlessWorkbench(session::Globals& g, std::ostream& out, host::HostSettings settings = {})
        : services(out),
          ui(out, services.answers()),
          workbench(g, services, ui, settings),
          host(workbench, out),
          runner(g, host, services, out) {
        services.help_viewer = [this](long owner, const std::string& file, int command, long data) {
            workbench.show_help(owner, file, command, data);
        };
        runner.set_workbench(workbench);
    }
    ~HeadlessWorkbench() { workbench.disconnect_all(); }
    HeadlessWorkbench(const HeadlessWorkbench&) = delete;
    HeadlessWorkbench& operator=(const HeadlessWorkbench&) = delete;

    int run(std::istream& script, std::ostream& err) { return runner.run(script, err); }

    HeadlessServices services;
    HeadlessHostUi ui;
    host::WorkbenchHost workbench;
    HeadlessHost host;
    ScriptRunner runner;
};

}  // namespace nuvra::ui::headless
