// Start-up (the host reads its directory and the Connect dialog opens) and a
// whole logon, as the number of remembered instances and the size of the INI
// file grow, in this process and as whole programs. Each run starts from a
// freshly written INI file, as a new program would find it, and the ratios to
// the smallest case are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_server.hpp"
#include "connect/connect_sequence.hpp"
#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host/startup.hpp"
#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "scripted_services.hpp"

namespace {

using namespace nuvra;
namespace fs = std::filesystem;

bench::BenchServer& server() {
    static bench::BenchServer s("bench");
    return s;
}
fs::path directory() { return server().servers.parent_path(); }

class QuietUi : public host::HostUi {
  public:
    std::string choose_upgrade() override { return ""; }
    void install_progress(const std::string&) override {}
    void show_connection_list(const std::vector<host::ConnectionRow>&) override {}
    void close_connection_list() override {}
    void menu_status(const host::MenuState&) override {}
    void edit_instances(const std::vector<host::RememberedInstance>&,
                        const SaveInstances&) override {}
    void show_help_topic(const std::string&, const std::string&) override {}
};

// An INI file as a person has it after logging on to instance 1 with the
// password remembered: `instances` remembered instances (each with the user
// and its encrypted password), then unrelated sections up to `size` bytes.
std::string ini_text(long instances, std::size_t size, const std::string& user = "WB") {
    const std::string password =
        host::scramble(user + "_pw", "VKMP", directory() / "nuvra.key").value_or("");
    std::string names = "[Remembered Instances]\r\ncount=" + std::to_string(instances) + "\r\n";
    std::string users = "[instance]\r\n";
    for (long i = 1; i <= instances; ++i) {
        const std::string n = std::to_string(i);
        names += "name_" + n + "=Instance " + n + "\r\nconnect_" + n + "=bench\r\n";
        users += "user_" + n + "=" + user + "\r\npasswrd_" + n + "=" + password + "\r\n";
    }
    std::string text =
        "[Settings]\r\nscramble_code=VKMP\r\n[Demo]\r\ncreated=1\r\n"
        "[Logon]\r\nDataBase=Instance 1\r\nServerString=bench\r\norawin=O73\r\n" +
        names + users;
    for (long s = 1; text.size() < size; ++s) {
        text += "[Tool " + std::to_string(s) + "]\r\n";
        for (int k = 1; k <= 20; ++k)
            text += "setting_" + std::to_string(k) + "=some value of a tool's own\r\n";
    }
    return text;
}

// Puts the INI text in place as a new file, so nothing read before is reused.
void place(const std::string& text) {
    const fs::path ini = directory() / "nuvra.ini", temp = directory() / "nuvra.ini.bench";
    std::ofstream(temp, std::ios::binary) << text;
    fs::rename(temp, ini);
}

// One start: returns false when something did not work.
bool start_and_maybe_log_on(bool log_on, long instances) {
    session::Globals g;
    host::StartupOptions options;
    options.keyring.on = false;  // the file's passwords, never the keyring of whoever runs it
    if (!host::startup(g, directory(), options) || g.g_instance_nbr() != instances) return false;
    nuvra::test::ScriptedServices services;
    QuietUi ui;
    host::WorkbenchHost host(g, services, ui);
    logon::w_logon w(session::Environment{g, host, services}, connect::run_connect_sequence);
    w.open();
    if (w.sle_usrid.text() != "WB" || w.sle_passwd.text() != "WB_pw") return false;
    if (!log_on) return true;
    w.cb_ok_clicked();
    const bool ok = w.result() == 1.0;
    if (ok) g.g_connection_array.at(1).t_sqlca->Disconnect();
    return ok;
}

void run(benchmark::State& state, bool log_on, long instances, std::size_t size) {
    const std::string text = ini_text(instances, size);
    for (auto _ : state) {
        state.PauseTiming();
        place(text);
        state.ResumeTiming();
        if (!start_and_maybe_log_on(log_on, instances)) state.SkipWithError("the start failed");
    }
    state.counters["ini_kb"] = static_cast<double>(text.size()) / 1024;
}

void BM_StartupByInstances(benchmark::State& state) { run(state, false, state.range(0), 0); }
void BM_LogonByInstances(benchmark::State& state) { run(state, true, state.range(0), 0); }
void BM_StartupByIniKb(benchmark::State& state) {
    run(state, false, 1, static_cast<std::size_t>(state.range(0)) * 1024);
}
void BM_LogonByIniKb(benchmark::State& state) {
    run(state, true, 1, static_cast<std::size_t>(state.range(0)) * 1024);
}

// The whole program as a person starts it, loading and exit included: the
// CPU time (user and system) the operating system counts for the child.
// Headless: the Connect dialog opens and is cancelled. Qt: the dialog is
// shown on the offscreen platform and saved as a picture. Where a program
// run takes its pages fresh from the system, as on virtual machines, this is
// where holding many instances shows.
std::optional<double> run_program(const std::vector<std::string>& args, const fs::path& in,
                                  const fs::path& out) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Program { headless_open, headless_logon, qt_open };

void run_whole_program(benchmark::State& state, Program program, long instances, std::size_t size,
                       const std::string& user = "WB") {
    place(ini_text(instances, size, user));
    const fs::path script = directory() / "script.txt", out = directory() / "program.out",
                   picture = directory() / "connect.png";
    const bool logon = program == Program::headless_logon;
    // The remembered instance 1 is shown with its user and password: OK logs on.
    std::ofstream(script) << (logon ? "open\nclick cb_ok\n" : "open\nclick cb_cancel\n");
    std::vector<std::string> args{NUVRA_WORKBENCH, "--dir", directory().string()};
    if (program == Program::qt_open) {
        args.insert(args.end(), {"--screenshot", picture.string()});
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        args.push_back("--headless");
    }
    for (auto _ : state) {
        fs::remove(picture);
        const auto cpu = run_program(args, script, out);
        // The run counts only when the dialog really opened, or logged on.
        const std::string said = contents(out);
        const bool done = program == Program::qt_open ? fs::exists(picture)
                          : logon ? said.find("\nclosed 1\n") != std::string::npos
                                  : said.starts_with("opened Connect");
        if (!cpu || !done) {
            state.SkipWithError("the program did not do what it was asked");
            break;
        }
        state.SetIterationTime(*cpu);
    }
}

// The yardstick: the least any start-up with as many instances (or a logon
// with as large an INI file, which puts the file back) must do.
void run_least(benchmark::State& state, long instances, std::size_t size, bool rewrite) {
    place(ini_text(instances, size));
    const fs::path out = directory() / "least.out";
    std::vector<std::string> args{NUVRA_LEAST_STARTUP, (directory() / "nuvra.ini").string()};
    if (rewrite) args.insert(args.begin() + 1, "--rewrite");
    for (auto _ : state) {
        const auto cpu = run_program(args, "/dev/null", out);
        if (!cpu || contents(out) != std::to_string(instances) + "\n") {
            state.SkipWithError("the yardstick did not read every instance");
            break;
        }
        state.SetIterationTime(*cpu);
    }
}

void BM_LeastStartupByInstances(benchmark::State& state) {
    run_least(state, state.range(0), 0, false);
}
void BM_LeastLogonByIniKb(benchmark::State& state) {
    run_least(state, 1, static_cast<std::size_t>(state.range(0)) * 1024, true);
}

void BM_ProgramStartupByInstances(benchmark::State& state) {
    run_whole_program(state, Program::headless_open, state.range(0), 0);
}
void BM_QtProgramStartupByInstances(benchmark::State& state) {
    run_whole_program(state, Program::qt_open, state.range(0), 0);
}
void BM_ProgramLogonByIniKb(benchmark::State& state) {
    run_whole_program(state, Program::headless_logon, 1,
                      static_cast<std::size_t>(state.range(0)) * 1024);
}
// The same with the password strength real accounts have.
void BM_ProgramInteractiveLogonByIniKb(benchmark::State& state) {
    run_whole_program(state, Program::headless_logon, 1,
                      static_cast<std::size_t>(state.range(0)) * 1024, "WBI");
}

BENCHMARK(BM_ProgramStartupByInstances)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastStartupByInstances)
    ->Arg(1)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtProgramStartupByInstances)
    ->Arg(1)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramLogonByIniKb)
    ->Arg(2)
    ->Arg(1024)
    ->Arg(10240)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastLogonByIniKb)
    ->Arg(2)
    ->Arg(10240)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramInteractiveLogonByIniKb)
    ->Arg(2)
    ->Arg(10240)
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

// Saving the remembered list (the instance set-up's Save) into an INI file
// that holds none yet: all of it new to the file.
void BM_SaveListByInstances(benchmark::State& state) {
    const long instances = state.range(0);
    std::vector<host::RememberedInstance> list;
    for (long i = 1; i <= instances; ++i)
        list.push_back({"Instance " + std::to_string(i), "bench", "WB", "WB_pw"});
    session::Globals g;
    g.g_directory_name = directory().string() + "/";
    g.g_ini_file = "nuvra.ini";
    for (auto _ : state) {
        state.PauseTiming();
        place(ini_text(0, 0));
        state.ResumeTiming();
        if (!host::write_remembered_instances(g, list).written) {
            state.SkipWithError("the list was not saved");
            break;
        }
    }
}

BENCHMARK(BM_SaveListByInstances)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StartupByInstances)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogonByInstances)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupByIniKb)->Arg(2)->Arg(1024)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogonByIniKb)->Arg(2)->Arg(1024)->Arg(10240)->Unit(benchmark::kMillisecond);

// Prints each case's time and CPU time as a ratio to the first case of its
// family. For the whole-program families the time is the program's CPU time;
// their CPU time is this process's, which only waits.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const std::string family = name.substr(0, name.find('/'));
            auto& first =
                firsts_.try_emplace(family, run.GetAdjustedRealTime(), run.GetAdjustedCPUTime())
                    .first->second;
            lines_.push_back(name + ": time x" + fmt(run.GetAdjustedRealTime() / first.first) +
                             ", CPU x" + fmt(run.GetAdjustedCPUTime() / first.second));
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::cout << "\nRatios to the smallest case of each family:\n";
        for (const auto& line : lines_) std::cout << "  " << line << '\n';
    }

  private:
    static std::string fmt(double x) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", x);
        return buffer;
    }
    std::map<std::string, std::pair<double, double>> firsts_;
    std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
