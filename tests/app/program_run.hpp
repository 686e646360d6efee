#pragma once
// Runs one of the programs through the shell, as a person would, and keeps
// its exit code and both streams.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nuvra::test {

struct ProgramRun {
    int code = -1;
    std::string out, err;

    std::string first_line(bool of_err) const {
        const std::string& text = of_err ? err : out;
        return text.substr(0, text.find('\n'));
    }
};

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `command` is a shell command line; `scratch` a directory for the streams.
inline ProgramRun run_program(const std::string& command, const std::string& input,
                              const std::filesystem::path& scratch) {
    std::ofstream(scratch / "stdin.txt", std::ios::binary) << input;
    const std::string line = command + " < '" + (scratch / "stdin.txt").string() + "' > '" +
                             (scratch / "stdout.txt").string() + "' 2> '" +
                             (scratch / "stderr.txt").string() + "'";
    const int status = std::system(line.c_str());
    ProgramRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(scratch / "stdout.txt");
    run.err = read_file(scratch / "stderr.txt");
    return run;
}

}  // namespace nuvra::test
