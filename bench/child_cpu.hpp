#pragma once
// A whole program run as a person starts it, loading and exit included,
// timed by the CPU time (user and system) the system counts for it. It owns
// nothing between runs: standard input comes from a file, standard output and
// error go to files beside it and are read back after the run, when their
// reading no longer counts.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace nuvra::bench {

struct ChildRun {
    double cpu_seconds = 0;
    std::string output;  // what it wrote on standard output
};

// Runs program (args[0], a path) with the rest of args. Fails, saying what
// happened and what the program wrote on standard error, when it cannot be
// started or does not exit with 0.
std::expected<ChildRun, std::string> run_child(const std::vector<std::string>& args,
                                               const std::filesystem::path& input,
                                               const std::filesystem::path& scratch);

// What a file holds (what a program wrote), read whole; "" when it cannot be read.
std::string file_contents(const std::filesystem::path& file);

}  // namespace nuvra::bench
