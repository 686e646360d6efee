// The rows (ratio_rows.hpp). Whole programs (the workbench, headless or its
// Qt window offscreen, and the yardsticks beside it) are timed by the CPU
// time the system counts for them. The save and the statement set are no
// programs of their own: they are timed by this thread's CPU time, and the
// save's yardstick times its save the same way. Every timed run is checked:
// a program must exit with 0 and say what it was asked to do, a save must
// leave every password readable, a statement set must find what it should.
// Both sides of a ratio read the same INI file and hold as many instances.
#include "ratio_rows.hpp"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench_server.hpp"
#include "child_cpu.hpp"
#include "db/interface_registry.hpp"
#include "db/transaction.hpp"
#include "host/remembered_instances.hpp"
#include "ini_text.hpp"
#include "statement_set.hpp"

namespace nuvra::bench {
namespace {

namespace fs = std::filesystem;
using Cpu = std::expected<double, std::string>;  // CPU seconds of one checked run

constexpr long kMany = 10000;
constexpr int kStatementSetsPerSide = 200;

// Where every row works: one directory with the key file, the local server
// "bench" and its accounts (bench_server.hpp), and an INI file per case,
// which the workbench is given with --ini.
struct Fixture {
    BenchServer server{"bench"};
    const fs::path dir = server.servers.parent_path();

    Fixture() {
        // The programs keep passwords in the INI file, never in the keyring of
        // whoever runs this, and draw offscreen.
        ::setenv("NUVRA_KEYRING", "off", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const fs::path key = dir / "nuvra.key";
        place(dir / "start-1.ini", ini_text(1, 0, "WB", key));
        place(dir / "start-many.ini", ini_text(kMany, 0, "WB", key));
        place(dir / "logon-2kb.ini", ini_text(1, 2 << 10, "WB", key));
        place(dir / "logon-10mb.ini", ini_text(1, 10 << 20, "WB", key));
        place(dir / "logon-interactive.ini", ini_text(1, 2 << 10, "WBI", key));
        std::ofstream(dir / "cancel.txt") << "open\nclick cb_cancel\n";
        std::ofstream(dir / "show.txt") << "open\nshow\nclick cb_cancel\n";
        std::ofstream(dir / "logon.txt") << "open\nclick cb_ok\n";
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double thread_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long occurrences(std::string_view text, std::string_view part) {
    long found = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// The workbench, headless, on ini with a script; the run counts when what it
// printed holds `expected`.
std::expected<ChildRun, std::string> headless_run(const std::string& ini, const std::string& script,
                                                  std::string_view expected) {
    const Fixture& f = fixture();
    auto run = run_child({NUVRA_WORKBENCH, "--headless", "--dir", f.dir.string(), "--ini", ini},
                         f.dir / script, f.dir / "workbench");
    if (run && run->output.find(expected) == std::string::npos)
        return std::unexpected("the workbench on " + ini + " printed:\n" + run->output);
    return run;
}

Cpu headless(const std::string& ini, const std::string& script, std::string_view expected) {
    const auto run = headless_run(ini, script, expected);
    if (!run) return std::unexpected(run.error());
    return run->cpu_seconds;
}

// Once, untimed: the Connect dialog lists every instance of ini, and shows
// the remembered user and a password for the last instance used.
std::optional<std::string> check_listed(const std::string& ini, long instances) {
    const auto run = headless_run(ini, "show.txt", "\ntext sle_usrid WB\n");
    if (!run) return run.error();
    const std::string_view said = run->output;
    const auto list = said.find("\nlist ddlb_instance ");
    const std::string_view items =
        list == said.npos ? "" : said.substr(list + 1, said.find('\n', list + 1) - list - 1);
    if (items.empty() || occurrences(items, " | ") + 1 != instances ||
        said.find("\ntext sle_passwd *") == said.npos)
        return "the dialog on " + ini + " does not show every instance with its logon";
    return std::nullopt;
}

Cpu lean_startup(const std::string& ini, long instances) {
    const Fixture& f = fixture();
    const auto run =
        run_child({NUVRA_LEAN_STARTUP, (f.dir / ini).string()}, "/dev/null", f.dir / "lean");
    if (!run) return std::unexpected(run.error());
    if (run->output != std::to_string(instances) + "\n")
        return std::unexpected("the lean start-up kept " + run->output);
    return run->cpu_seconds;
}

Cpu least_logon() {
    const Fixture& f = fixture();
    const auto run =
        run_child({NUVRA_LEAST_LOGON, (f.server.servers / "bench.db").string(), "WBI", "WBI_pw"},
                  "/dev/null", f.dir / "least-logon");
    if (!run) return std::unexpected(run.error());
    // Seven rows for the benchmark's account: all but the DBA role's.
    if (run->output != "rows 7 user 8\n")
        return std::unexpected("the least logon printed " + run->output);
    return run->cpu_seconds;
}

#ifdef NUVRA_BARE_DIALOG
Cpu qt_dialog(const std::string& ini) {
    const Fixture& f = fixture();
    const fs::path picture = f.dir / "connect.png";
    fs::remove(picture);
    const auto run = run_child(
        {NUVRA_WORKBENCH, "--screenshot", picture.string(), "--dir", f.dir.string(), "--ini", ini},
        "/dev/null", f.dir / "qt");
    if (!run) return std::unexpected(run.error());
    if (!fs::exists(picture) || fs::file_size(picture) == 0)
        return std::unexpected("the workbench wrote no picture of the Connect dialog");
    return run->cpu_seconds;
}

Cpu bare_dialog(long items) {
    const Fixture& f = fixture();
    const fs::path picture = f.dir / "bare.png";
    fs::remove(picture);
    const auto run = run_child({NUVRA_BARE_DIALOG, picture.string(), std::to_string(items)},
                               "/dev/null", f.dir / "bare");
    if (!run) return std::unexpected(run.error());
    if (!fs::exists(picture) || fs::file_size(picture) == 0)
        return std::unexpected("the bare dialog wrote no picture");
    return run->cpu_seconds;
}
#endif

// The instance set-up's Save of kMany instances into an INI file that holds
// none yet.
Cpu library_save() {
    const Fixture& f = fixture();
    static const std::vector<host::RememberedInstance> list = [] {
        std::vector<host::RememberedInstance> instances;
        for (long i = 1; i <= kMany; ++i)
            instances.push_back({"Instance " + std::to_string(i), "bench", "WB", "WB_pw"});
        return instances;
    }();
    place(f.dir / "save.ini", ini_text(0, 0, "WB", f.dir / "nuvra.key"));
    session::Globals g;
    g.g_directory_name = f.dir.string() + "/";
    g.g_ini_file = "save.ini";
    const double start = thread_cpu_seconds();
    const auto written = host::write_remembered_instances(g, list);
    const double cpu = thread_cpu_seconds() - start;
    if (!written.written || !written.password_problem.empty())
        return std::unexpected("the list was not saved: " + written.problem +
                               written.password_problem);
    const auto read = host::read_remembered_instances(g);
    if (read.size() != list.size() || !std::ranges::all_of(read, [](const auto& instance) {
            return instance.password == "WB_pw";
        }))
        return std::unexpected("the saved list does not read back whole");
    return cpu;
}

Cpu least_save() {
    const Fixture& f = fixture();
    const fs::path ini = f.dir / "least-save.ini";
    const auto run = run_child({NUVRA_LEAST_SAVE, ini.string(), std::to_string(kMany)}, "/dev/null",
                               f.dir / "least-save");
    if (!run) return std::unexpected(run.error());
    long saved = 0;
    double cpu = 0;
    if (std::sscanf(run->output.c_str(), "%ld %lf", &saved, &cpu) != 2 || saved != kMany ||
        occurrences(file_contents(ini), "=v2:VktNUA:") != kMany)
        return std::unexpected("the least save did not write every password: " + run->output);
    return cpu;
}

Cpu library_statement_sets(db::Transaction& t) {
    const double start = thread_cpu_seconds();
    for (int i = 0; i < kStatementSetsPerSide; ++i)
        if (const auto problem = run_statement_set(t)) return std::unexpected(*problem);
    return thread_cpu_seconds() - start;
}

Cpu plain_statement_sets(PlainStatementSet& plain) {
    const double start = thread_cpu_seconds();
    for (int i = 0; i < kStatementSetsPerSide; ++i)
        if (const auto problem = plain.run()) return std::unexpected(*problem);
    return thread_cpu_seconds() - start;
}

// A row across its repetitions, by its benchmark's name and argument.
struct Row {
    std::string key;
    bool warmed = false;
};

// The rows of which a run failed: their medians would leave that run out.
std::set<std::string>& failed_rows() {
    static std::set<std::string> failed;
    return failed;
}

// Stops the row's benchmark, saying why, and keeps the row's figure out.
void fail(benchmark::State& state, const Row& row, const std::string& why) {
    std::cerr << '\n' << row.key << ": " << why << '\n';
    failed_rows().insert(row.key);
    state.SkipWithError(why.c_str());
}

// One round of a row: each side once, in turn. The row's first round is
// preceded by one untimed (files read once, programs loaded once). Nullopt
// when a side failed; the benchmark is then stopped with the reason.
std::optional<std::vector<double>> round(benchmark::State& state,
                                         const std::vector<std::function<Cpu()>>& sides, Row& row) {
    std::vector<double> cpu;
    for (int pass = row.warmed ? 1 : 0; pass < 2; ++pass) {
        cpu.clear();
        for (const auto& side : sides) {
            const Cpu seconds = side();
            if (!seconds) {
                fail(state, row, seconds.error());
                return std::nullopt;
            }
            cpu.push_back(*seconds);
        }
    }
    row.warmed = true;
    return cpu;
}

// The pair's figures: a against b.
void pair_counters(benchmark::State& state, double a, double b) {
    state.SetIterationTime(a);
    state.counters["ratio"] = a / b;
    state.counters["a_ms"] = a * 1e3;
    state.counters["b_ms"] = b * 1e3;
}

void BM_Ratio_HeadlessStartup(benchmark::State& state) {
    static Row row{"BM_Ratio_HeadlessStartup"};
    if (!row.warmed)
        for (const auto& [ini, instances] :
             {std::pair{"start-1.ini", 1L}, {"start-many.ini", kMany}})
            if (const auto problem = check_listed(ini, instances))
                return fail(state, row, *problem);
    const std::string_view cancelled = "\nclosed -1\n";
    for (auto _ : state) {
        const auto cpu = round(state,
                               {[&] { return headless("start-1.ini", "cancel.txt", cancelled); },
                                [&] { return headless("start-many.ini", "cancel.txt", cancelled); },
                                [] { return lean_startup("start-1.ini", 1); },
                                [] { return lean_startup("start-many.ini", kMany); }},
                               row);
        if (!cpu) return;
        const auto& c = *cpu;
        pair_counters(state, c[1], c[0]);
        state.counters["growth_ms"] = (c[1] - c[0]) * 1e3;
        state.counters["lean_growth_ms"] = (c[3] - c[2]) * 1e3;
    }
}

void BM_Ratio_LogonByIniSize(benchmark::State& state) {
    static Row row{"BM_Ratio_LogonByIniSize"};
    const std::string_view logged_on = "\nclosed 1\n";
    for (auto _ : state) {
        const auto cpu = round(state,
                               {[&] { return headless("logon-10mb.ini", "logon.txt", logged_on); },
                                [&] { return headless("logon-2kb.ini", "logon.txt", logged_on); }},
                               row);
        if (!cpu) return;
        pair_counters(state, (*cpu)[0], (*cpu)[1]);
    }
}

#ifdef NUVRA_BARE_DIALOG
void BM_Ratio_QtDialog(benchmark::State& state) {
    static Row one{"BM_Ratio_QtDialog/1"}, many{"BM_Ratio_QtDialog/" + std::to_string(kMany)};
    const long instances = state.range(0);
    const std::string ini = instances == 1 ? "start-1.ini" : "start-many.ini";
    for (auto _ : state) {
        const auto cpu =
            round(state, {[&] { return qt_dialog(ini); }, [&] { return bare_dialog(instances); }},
                  instances == 1 ? one : many);
        if (!cpu) return;
        pair_counters(state, (*cpu)[0], (*cpu)[1]);
    }
}
#endif

void BM_Ratio_Save(benchmark::State& state) {
    static Row row{"BM_Ratio_Save"};
    for (auto _ : state) {
        const auto cpu = round(state, {library_save, least_save}, row);
        if (!cpu) return;
        pair_counters(state, (*cpu)[0], (*cpu)[1]);
    }
}

void BM_Ratio_HeadlessLogon(benchmark::State& state) {
    static Row row{"BM_Ratio_HeadlessLogon"};
    const std::string_view logged_on = "\nclosed 1\n";
    for (auto _ : state) {
        const auto cpu =
            round(state,
                  {[&] { return headless("logon-interactive.ini", "logon.txt", logged_on); },
                   least_logon},
                  row);
        if (!cpu) return;
        pair_counters(state, (*cpu)[0], (*cpu)[1]);
    }
}

void BM_Ratio_StatementSet(benchmark::State& state) {
    static Row row{"BM_Ratio_StatementSet"};
    const Fixture& f = fixture();
    db::InterfaceRegistry registry(f.server.servers);
    db::Transaction t(registry);
    t.DBMS = "O73";
    t.ServerName = "bench";
    t.LogID = "WB";
    t.LogPass = "WB_pw";
    t.Connect();
    if (t.SQLCode != 0) return fail(state, row, t.SQLErrText);
    PlainStatementSet plain(f.server.servers / "bench.db", "WB");
    if (!plain.problem().empty()) return fail(state, row, plain.problem());
    for (auto _ : state) {
        const auto cpu = round(state,
                               {[&] { return library_statement_sets(t); },
                                [&] { return plain_statement_sets(plain); }},
                               row);
        if (!cpu) return;
        pair_counters(state, (*cpu)[0], (*cpu)[1]);
    }
    t.Disconnect();
}

// A row: one pair per repetition, only the repetitions' statistics shown.
void as_row(benchmark::internal::Benchmark* row, int pairs) {
    row->Iterations(1)->Repetitions(pairs)->ReportAggregatesOnly()->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
    as_row(benchmark::RegisterBenchmark("BM_Ratio_HeadlessStartup", BM_Ratio_HeadlessStartup), 21);
    as_row(benchmark::RegisterBenchmark("BM_Ratio_LogonByIniSize", BM_Ratio_LogonByIniSize), 15);
#ifdef NUVRA_BARE_DIALOG
    as_row(benchmark::RegisterBenchmark("BM_Ratio_QtDialog", BM_Ratio_QtDialog)->Arg(kMany)->Arg(1),
           11);
#endif
    as_row(benchmark::RegisterBenchmark("BM_Ratio_Save", BM_Ratio_Save), 11);
    as_row(benchmark::RegisterBenchmark("BM_Ratio_HeadlessLogon", BM_Ratio_HeadlessLogon), 11);
    as_row(benchmark::RegisterBenchmark("BM_Ratio_StatementSet", BM_Ratio_StatementSet), 21);
    return true;
}();

// "x1.85, 31.2 vs 16.9 ms (target <= 2: met)"
std::string figure(const benchmark::UserCounters& row, double target) {
    const double ratio = row.at("ratio");
    char text[160];
    std::snprintf(text, sizeof text, "x%.2f, %.1f vs %.1f ms CPU (target <= %g: %s)", ratio,
                  row.at("a_ms").value, row.at("b_ms").value, target,
                  ratio <= target ? "met" : "NOT MET");
    return text;
}

}  // namespace

bool keep_row_median(const benchmark::BenchmarkReporter::Run& run, RowMedians& medians) {
    const auto& name = run.run_name;
    if (!name.function_name.starts_with("BM_Ratio_")) return false;
    auto& row = medians[name.function_name + (name.args.empty() ? "" : "/" + name.args)];
    if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate &&
        run.aggregate_name == "median")
        row = run.counters;
    return true;
}

std::vector<std::string> row_lines(const RowMedians& medians) {
    // "" for a row that did not run.
    auto line = [&](const std::string& what, const std::string& row,
                    const std::function<std::string(const benchmark::UserCounters&)>& says) {
        const auto found = medians.find(row);
        if (found == medians.end()) return std::string();
        const bool failed = !found->second || failed_rows().contains(row);
        return what + ": " +
               (failed ? "no figure (a run failed, see above)" : says(*found->second));
    };
    std::vector<std::string> lines;
    lines.push_back(
        line("headless start-up 10000/1", "BM_Ratio_HeadlessStartup", [](const auto& c) {
            const double ours = c.at("growth_ms"), lean = c.at("lean_growth_ms");
            char growth[160];
            std::snprintf(growth, sizeof growth,
                          "; growth %+.1f ms vs lean %+.1f ms: x%.2f (target <= 1.5: %s)", ours,
                          lean, ours / lean, ours <= 1.5 * lean ? "met" : "NOT MET");
            return figure(c, 2) + growth;
        }));
    lines.push_back(line("logon 10 MB/2 KB", "BM_Ratio_LogonByIniSize",
                         [](const auto& c) { return figure(c, 2); }));
#ifdef NUVRA_BARE_DIALOG
    const std::string many = line("Qt dialog 10000 vs bare", "BM_Ratio_QtDialog/10000",
                                  [](const auto& c) { return figure(c, 1.2); });
    const std::string one = line("Qt dialog 1 vs bare", "BM_Ratio_QtDialog/1",
                                 [](const auto& c) { return figure(c, 1.2); });
    lines.push_back(many + (many.empty() || one.empty() ? "" : "; ") + one);
#else
    lines.push_back("Qt dialog: not measured (built without Qt 6 Widgets)");
#endif
    lines.push_back(line("save 10000 vs least save", "BM_Ratio_Save",
                         [](const auto& c) { return figure(c, 2); }));
    lines.push_back(line("headless logon vs least logon", "BM_Ratio_HeadlessLogon",
                         [](const auto& c) { return figure(c, 1.1); }));
    lines.push_back(line("statement set vs plain SQLite", "BM_Ratio_StatementSet",
                         [](const auto& c) { return figure(c, 1.25); }));
    std::erase(lines, std::string());
    return lines;
}

}  // namespace nuvra::bench
