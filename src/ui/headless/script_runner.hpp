#pragma once
// Drives the library's windows from a script, one line at a time, printing
// what a person would see. The caller owns the globals (already filled), the
// host and the services; the runner owns only the window that is open.
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "session/globals.hpp"
#include "session/logon_host.hpp"
#include "ui/headless/headless_services.hpp"

namespace nuvra::ui::headless {

class ScriptRunner {
  public:
    ScriptRunner(session::Globals& g, session::LogonHost& host, HeadlessServices& services,
                 std::ostream& out);
    ~ScriptRunner();

    // Runs every line; stops at the first bad one and names it with its line
    // number on err. 0 when every line ran, 1 otherwise.
    int run(std::istream& script, std::ostream& err);

    // Runs one line and the events it posted; the error text of a bad line.
    std::optional<std::string> execute(std::string_view line);

    logon::w_logon* window() { return window_.get(); }

    // The workbench behind the run, for what a person does outside the
    // dialog: the connection list, switching and disconnecting.
    void set_workbench(host::WorkbenchHost& workbench) { workbench_ = &workbench; }

  private:
    std::optional<std::string> dispatch(const std::string& command, std::string_view rest);
    std::optional<std::string> open(std::string_view rest);
    std::optional<std::string> remember(std::string_view rest);
    std::optional<std::string> pick(std::string_view rest);
    std::optional<std::string> type(std::string_view rest);
    std::optional<std::string> check(std::string_view rest);
    std::optional<std::string> focus(std::string_view rest);
    std::optional<std::string> click(std::string_view rest);
    std::optional<std::string> answer(std::string_view rest);
    std::optional<std::string> choose(std::string_view rest);
    std::optional<std::string> respond(std::string_view rest);
    std::optional<std::string> workbench_command(const std::string& command, std::string_view rest);
    void show();
    void slots();
    void aliases();

    session::Globals& g_;
    session::LogonHost& host_;
    HeadlessServices& services_;
    std::ostream& out_;
    std::unique_ptr<logon::w_logon> window_;
    host::WorkbenchHost* workbench_ = nullptr;
};

}  // namespace nuvra::ui::headless
