// nuvra-server: creates and administers local servers.
#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/servers_directory.hpp"
#include "nuvra_version.hpp"
#include "password_input.hpp"
#include "runtime/workbench_dirs.hpp"
#include "server_sql.hpp"

namespace {

namespace fs = std::filesystem;
using nuvra::db::HashStrength;
using nuvra::db::LocalServerAdmin;

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

// Options any command may carry.
constexpr std::array kOptions = {nuvra::app::kHelpOption,
                                 nuvra::app::kVersionOption,
                                 nuvra::app::OptionSpec{"--dir", true},
                                 nuvra::app::OptionSpec{"--db-name", true},
                                 nuvra::app::OptionSpec{"--block-size", true},
                                 nuvra::app::OptionSpec{"--multiblock", true},
                                 nuvra::app::OptionSpec{"--banner", true},
                                 nuvra::app::OptionSpec{"--strength", true},
                                 nuvra::app::OptionSpec{"--osuser", true},
                                 nuvra::app::OptionSpec{"--null"},
                                 nuvra::app::OptionSpec{"--grace", true}};

using nuvra::app::CommandLine;

// What a command is given: its server directory, operands and options.
struct Call {
    fs::path dir;
    std::vector<std::string> operands;
    const CommandLine& line;
};

int usage_error(const std::string& message) {
    std::cerr << "nuvra-server: " << message << "\nTry 'nuvra-server --help'.\n";
    return kUsage;
}

int failure(const std::string& message) {
    std::cerr << "nuvra-server: " << message << '\n';
    return kFailed;
}

std::optional<long> number(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int done(const LocalServerAdmin::Result& result) {
    return result ? kDone : failure(result.error());
}

// Opens the call's server (its first operand) and runs the work on it.
int on_server(const Call& call,
              const std::function<LocalServerAdmin::Result(LocalServerAdmin&)>& work) {
    auto admin = LocalServerAdmin::open(call.dir, call.operands[0]);
    if (!admin) return failure(admin.error());
    return done(work(*admin));
}

std::optional<HashStrength> strength(const Call& call) {
    const auto name = call.line.last("--strength").value_or("interactive");
    if (name == "interactive") return HashStrength::interactive;
    if (name == "moderate") return HashStrength::moderate;
    if (name == "minimum") return HashStrength::minimum;
    return std::nullopt;
}

// add-account and set-password: the password from standard input.
int with_password(const Call& call, LocalServerAdmin::Result (LocalServerAdmin::*store)(
                                        const std::string&, std::string_view, HashStrength)) {
    const auto hash_strength = strength(call);
    if (!hash_strength) return usage_error("unknown strength " + *call.line.last("--strength"));
    auto admin = LocalServerAdmin::open(call.dir, call.operands[0]);
    if (!admin) return failure(admin.error());
    const auto password = nuvra::app::read_password(true);
    if (!password) return failure("no password given (or the two did not match)");
    return done(((*admin).*store)(call.operands[1], *password, *hash_strength));
}

int create(const Call& call) {
    // Such a server is removed as litter once the process it names is gone.
    if (nuvra::db::is_building_server_name(call.operands[0]))
        return failure("invalid server name '" + call.operands[0] +
                       "': names ending in .building-NUMBER are kept for servers being built");
    nuvra::db::ServerOptions options;
    if (auto name = call.line.last("--db-name")) options.db_name = *name;
    for (const auto* option : {"--block-size", "--multiblock"}) {
        const auto text = call.line.last(option);
        if (!text) continue;
        const auto n = number(*text);
        if (!n || *n <= 0)
            return usage_error(std::string(option) + ": not a positive number: " + *text);
        (std::string_view(option) == "--block-size" ? options.block_size
                                                    : options.multiblock_read_count) = *n;
    }
    if (call.line.has("--banner")) options.banner = call.line.options.at("--banner");
    auto admin = LocalServerAdmin::create(call.dir, call.operands[0], options);
    if (!admin) return failure(admin.error());
    std::cout << "created " << admin->file().string() << '\n';
    return kDone;
}

int list(const Call& call) {
    nuvra::db::clear_dead_litter(call.dir);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(call.dir, ec)) {
        const fs::path& file = entry.path();
        // Servers being built are not servers yet.
        if (file.extension() == ".db" && nuvra::db::valid_server_name(file.stem().string()) &&
            !nuvra::db::is_building_server_name(file.stem().string()))
            names.push_back(file.stem().string());
    }
    if (ec && ec != std::errc::no_such_file_or_directory)
        return failure(call.dir.string() + ": " + ec.message());
    std::ranges::sort(names);
    for (const auto& name : names) std::cout << name << '\n';
    return kDone;
}

int register_user(const Call& call) {
    const auto id = number(call.operands[2]);
    if (!id) return usage_error("not a number: " + call.operands[2]);
    return on_server(call, [&](LocalServerAdmin& a) {
        return a.register_user(call.operands[1], call.line.last("--osuser"), *id);
    });
}

int set_parameter(const Call& call) {
    const bool null = call.line.has("--null");
    if (null == (call.operands.size() == 3))
        return usage_error("set-parameter needs either VALUE or --null");
    return on_server(call, [&](LocalServerAdmin& a) {
        return a.set_parameter(call.operands[1],
                               null ? std::nullopt : std::optional<std::string>(call.operands[2]));
    });
}

int expire_password(const Call& call) {
    long grace = 0;
    if (const auto text = call.line.last("--grace")) {
        const auto days = number(*text);
        if (!days || *days < 0) return usage_error("--grace: not a number of days: " + *text);
        grace = *days;
    }
    return on_server(
        call, [&](LocalServerAdmin& a) { return a.expire_password(call.operands[1], grace); });
}

int sql(const Call& call) {
    const auto password = nuvra::app::read_password(false);
    if (!password) return failure("no password given");
    return nuvra::app::run_sql_session(call.dir, call.operands[0], call.operands[1], *password,
                                       std::cin, std::cout, std::cerr);
}

int show(const Call& call) {
    auto admin = LocalServerAdmin::open(call.dir, call.operands[0]);
    if (!admin) return failure(admin.error());
    auto text = admin->show();
    if (!text) return failure(text.error());
    std::cout << *text;
    return kDone;
}

// A command on the server's accounts or objects: two operands after SERVER.
template <LocalServerAdmin::Result (LocalServerAdmin::*action)(const std::string&,
                                                               const std::string&)>
int two_names(const Call& call) {
    return on_server(
        call, [&](LocalServerAdmin& a) { return (a.*action)(call.operands[1], call.operands[2]); });
}

struct Command {
    std::string_view name;
    std::string_view operands;  // as the help shows them
    std::size_t min, max;       // how many operands
    std::vector<std::string_view> options;
    std::function<int(const Call&)> run;
    std::string_view what;
};

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"create",
         "SERVER [--db-name NAME] [--block-size N] [--multiblock N] [--banner LINE]...",
         1,
         1,
         {"--db-name", "--block-size", "--multiblock", "--banner"},
         create,
         "make a new server"},
        {"list", "", 0, 0, {}, list, "the servers in DIR"},
        {"add-account",
         "SERVER NAME [--strength interactive|moderate|minimum]",
         2,
         2,
         {"--strength"},
         [](const Call& c) { return with_password(c, &LocalServerAdmin::add_account); },
         "a new account; the password is read from standard input, or prompted for"},
        {"set-password",
         "SERVER NAME [--strength interactive|moderate|minimum]",
         2,
         2,
         {"--strength"},
         [](const Call& c) { return with_password(c, &LocalServerAdmin::set_password); },
         "a new password; roles, view rights and registration stay"},
        {"drop-account",
         "SERVER NAME",
         2,
         2,
         {},
         [](const Call& c) {
             return on_server(c,
                              [&](LocalServerAdmin& a) { return a.drop_account(c.operands[1]); });
         },
         "remove an account with its roles"},
        {"grant-role",
         "SERVER ACCOUNT ROLE",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::grant_role>,
         ""},
        {"revoke-role",
         "SERVER ACCOUNT ROLE",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::revoke_role>,
         ""},
        {"expire-password",
         "SERVER ACCOUNT [--grace DAYS]",
         2,
         2,
         {"--grace"},
         expire_password,
         "expire the password at once, or let logons warn for DAYS days first"},
        {"grant-privilege",
         "SERVER ACCOUNT PRIV",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::grant_privilege>,
         "SYSDBA, SYSOPER, SYSBACKUP, SYSDG or SYSKM: logons \"AS PRIV\""},
        {"revoke-privilege",
         "SERVER ACCOUNT PRIV",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::revoke_privilege>,
         ""},
        {"grant-view",
         "SERVER ACCOUNT VIEW",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::grant_view>,
         "read rights on a dictionary view, e.g. 'sys.v_$version'"},
        {"revoke-view",
         "SERVER ACCOUNT VIEW",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::revoke_view>,
         ""},
        {"install",
         "SERVER VERSION BASE_VERSION",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::install_objects>,
         "tables nuvra_version_VERSION, nuvra_base_version_BASE_VERSION, nuvra_user and both "
         "synonyms"},
        {"point-synonym",
         "SERVER SYNONYM TABLE",
         3,
         3,
         {},
         two_names<&LocalServerAdmin::point_synonym>,
         "point a public synonym at any table name"},
        {"register-user",
         "SERVER CONNECT_USER ID [--osuser PATTERN]",
         3,
         3,
         {"--osuser"},
         register_user,
         "a workbench user"},
        {"set-parameter",
         "SERVER NAME VALUE|--null",
         2,
         3,
         {"--null"},
         set_parameter,
         "a server parameter as v_$parameter shows it"},
        {"show", "SERVER", 1, 1, {}, show, "everything about a server but password hashes"},
        {"sql",
         "SERVER USER",
         2,
         2,
         {},
         sql,
         "log on as USER (password as for add-account), run the statements on standard input "
         "(each ends with \";\" or a line \"/\"); exit 1 when one failed"},
    };
    return table;
}

void print_help(std::ostream& out) {
    out << "Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]\n\n"
           "Administers the local servers in DIR (default: the workbench's servers directory, "
        << nuvra::runtime::user_directories().servers.string()
        << ").\nOptions may stand anywhere; -- ends them.\n\nCommands:\n";
    for (const Command& c : commands()) {
        out << "  " << c.name << (c.operands.empty() ? "" : " ") << c.operands << '\n';
        if (!c.what.empty()) out << "      " << c.what << '\n';
    }
    out << "\n  -h, --help     this text\n  -V, --version  the program's version\n"
           "\nAn option's value may follow it or be joined to it: --dir DIR or --dir=DIR.\n\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

int run(const std::vector<std::string>& args) {
    const auto parsed = nuvra::app::parse_command_line(args, kOptions);
    if (!parsed) return usage_error(parsed.error());
    const CommandLine& line = *parsed;
    if (line.has("--help")) {
        print_help(std::cout);
        return kDone;
    }
    if (line.has("--version")) {
        std::cout << "nuvra-server " << nuvra::kVersion << '\n';
        return kDone;
    }
    if (line.words.empty()) {
        print_help(std::cerr);
        return kUsage;
    }
    const auto& table = commands();
    const auto command = std::ranges::find(table, line.words[0], &Command::name);
    if (command == table.end()) return usage_error("unknown command '" + line.words[0] + "'");
    const std::vector<std::string> operands(line.words.begin() + 1, line.words.end());
    const std::string synopsis = "usage: nuvra-server " + std::string(command->name) +
                                 (command->operands.empty() ? "" : " ") +
                                 std::string(command->operands);
    if (operands.size() < command->min || operands.size() > command->max)
        return usage_error(synopsis);
    for (const auto& [name, values] : line.options)
        if (name != "--dir" && std::ranges::find(command->options, name) == command->options.end())
            return usage_error(std::string(command->name) + " takes no " + name + "\n" + synopsis);
    const auto dir = line.last("--dir");
    return command->run(
        {dir ? fs::path(*dir) : nuvra::runtime::user_directories().servers, operands, line});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}
