#pragma once
// The rows the start-up benchmark measures as ratios, each beside what it is
// held against in the same run, and the lines that state them at the end of
// the run. A row's benchmark repeats one pair of runs (A then B, so that the
// machine's drift falls on both sides alike) and its figure is the median of
// the pairs' ratios.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuvra::bench {

// The rows that ran, by benchmark and argument ("BM_Ratio_QtDialog/10000"),
// with the medians of their counters; none when the row failed.
using RowMedians = std::map<std::string, std::optional<benchmark::UserCounters>>;

// Notes run in medians when it is a row's; false when it is not.
bool keep_row_median(const benchmark::BenchmarkReporter::Run& run, RowMedians& medians);

// One line per row that ran, with its figures and its target, in the rows'
// order; a row without a median says so.
std::vector<std::string> row_lines(const RowMedians& medians);

}  // namespace nuvra::bench
