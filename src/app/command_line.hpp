#pragma once
// One reading of the command line for both programs. Long options take their
// value as "--opt VALUE" or "--opt=VALUE"; -h and -V stand for --help and
// --version; options may stand anywhere among the words, and "--" ends them.
// Options meant for another reader (Qt's) are kept apart, each as a name and
// its value, so that reader is given only what is its own.
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::app {

struct OptionSpec {
    std::string_view name;  // "--dir"
    bool takes_value = false;
    char short_name = 0;  // 'h' for -h; 0 for none
};

inline constexpr OptionSpec kHelpOption{"--help", false, 'h'};
inline constexpr OptionSpec kVersionOption{"--version", false, 'V'};

// Options of another reader, written with one dash ("-style"); also taken
// with two dashes, as that reader does.
struct PassedOnOptions {
    std::span<const std::string_view> with_value;
    std::span<const std::string_view> flags;
};

struct CommandLine {
    std::vector<std::string> words;                                        // the operands, in order
    std::map<std::string, std::vector<std::string>, std::less<>> options;  // by long name
    // The other reader's options, a value always as the next entry: "-style=x"
    // is passed on as "-style", "x".
    std::vector<std::string> passed_on;

    bool has(std::string_view option) const { return options.contains(option); }
    std::optional<std::string> last(std::string_view option) const;
};

// The arguments after the program's name; on a wrong command line the reason,
// such as "unknown option --frob" or "--dir needs a value".
std::expected<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args,
                                                           std::span<const OptionSpec> options,
                                                           const PassedOnOptions& passed_on = {});

}  // namespace nuvra::app
