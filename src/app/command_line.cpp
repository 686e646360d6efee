#include "app/command_line.hpp"

#include <algorithm>
#include <cctype>

namespace nuvra::app {

namespace {

// A word that starts with a dash but is no option: "-" and negative numbers.
bool is_word(std::string_view arg) {
    return arg.size() < 2 || arg[0] != '-' ||
           (arg[1] != '-' && std::isdigit(static_cast<unsigned char>(arg[1])));
}

const OptionSpec* find_own(std::span<const OptionSpec> options, std::string_view name) {
    const bool short_form = name.size() == 2 && name[0] == '-' && name[1] != '-';
    for (const OptionSpec& known : options)
        if (short_form ? known.short_name == name[1] : known.name == name) return &known;
    return nullptr;
}

// The other reader's spelling of name ("--style" is its "-style"), and whether
// it takes a value; nullopt when the option is not the other reader's.
std::optional<std::pair<std::string, bool>> find_passed_on(const PassedOnOptions& passed_on,
                                                           std::string_view name) {
    const std::string_view single = name.starts_with("--") ? name.substr(1) : name;
    if (std::ranges::find(passed_on.with_value, single) != passed_on.with_value.end())
        return std::pair{std::string(single), true};
    if (std::ranges::find(passed_on.flags, single) != passed_on.flags.end())
        return std::pair{std::string(single), false};
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CommandLine::last(std::string_view option) const {
    const auto it = options.find(option);
    if (it == options.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

std::expected<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args,
                                                           std::span<const OptionSpec> options,
                                                           const PassedOnOptions& passed_on) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            line.words.insert(line.words.end(), args.begin() + static_cast<long>(i) + 1,
                              args.end());
            break;
        }
        if (is_word(arg)) {
            line.words.push_back(arg);
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool given_value = equals != std::string::npos;

        std::string key;
        bool takes_value = false;
        bool own = true;
        if (const OptionSpec* own_option = find_own(options, name)) {
            key = own_option->name;
            takes_value = own_option->takes_value;
        } else if (const auto other = find_passed_on(passed_on, name)) {
            key = other->first;
            takes_value = other->second;
            own = false;
        } else {
            return std::unexpected("unknown option " + name);
        }
        if (!takes_value && given_value) return std::unexpected(name + " takes no value");
        std::string value;
        if (takes_value) {
            if (given_value)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return std::unexpected(name + " needs a value");
        }
        if (own) {
            line.options[key].push_back(value);
        } else {
            line.passed_on.push_back(key);
            if (takes_value) line.passed_on.push_back(value);
        }
    }
    return line;
}

}  // namespace nuvra::app
