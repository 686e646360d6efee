// Start-up (the host reads its directory and the Connect dialog opens), a
// whole logon and the save of the remembered list, in this process, as the
// number of remembered instances and the size of the INI file grow. Each run
// starts from a freshly written INI file, as a new program would find it.
// With them run the rows measured as ratios against yardsticks, whole
// programs among them (ratio_rows.hpp). At the end each case's ratio to the
// smallest of its family is printed, and each row's ratio with its target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench_server.hpp"
#include "connect/connect_sequence.hpp"
#include "host/remembered_instances.hpp"
#include "host/startup.hpp"
#include "host/workbench_host.hpp"
#include "ini_text.hpp"
#include "logon/w_logon.hpp"
#include "ratio_rows.hpp"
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

std::string ini_text(long instances, std::size_t size) {
    return bench::ini_text(instances, size, "WB", directory() / "nuvra.key");
}
void place(const std::string& text) { bench::place(directory() / "nuvra.ini", text); }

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
// family, then the rows' ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (bench::keep_row_median(run, medians_)) continue;
            if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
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
        if (!lines_.empty()) std::cout << "\nRatios to the smallest case of each family:\n";
        for (const auto& line : lines_) std::cout << "  " << line << '\n';
        if (medians_.empty()) return;
        std::cout << "\nRatios (medians of interleaved pairs):\n";
        for (const auto& line : bench::row_lines(medians_)) std::cout << "  " << line << '\n';
    }

  private:
    static std::string fmt(double x) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", x);
        return buffer;
    }
    std::map<std::string, std::pair<double, double>> firsts_;
    std::vector<std::string> lines_;
    bench::RowMedians medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A reporter of one's own is not given --benchmark_color: colour only on a terminal.
    RatioReporter reporter(::isatty(STDOUT_FILENO) ? RatioReporter::OO_Defaults
                                                   : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
