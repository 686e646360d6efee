#pragma once
// The command line of nuvra-server, read without running anything: which
// command, on which operands, with which settings, or why the line is wrong.
//
// Owns: the one table of the program's options (name, argument, help text,
// what each sets) and the table of its commands; the usage text is made
// from both.
// Promises: every wrong line (unknown option or command, a missing argument,
// a bad value, operands too few or too many, an option the command does not
// take) is refused with one message naming it, before any work is done.
// Refuses: nothing else; whether a server or an account exists is the
// command's business.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/local/local_server_admin.hpp"
#include "db/local/password_hash.hpp"

namespace nuvra::app {

enum class ServerCommand {
    create,
    list,
    add_account,
    set_password,
    drop_account,
    grant_role,
    revoke_role,
    expire_password,
    grant_privilege,
    revoke_privilege,
    grant_view,
    revoke_view,
    install,
    point_synonym,
    register_user,
    set_parameter,
    show,
    sql,
};

// What a command line asks of the program.
struct ServerRequest {
    enum class Action {
        run,      // the command, on its operands
        help,     // --help
        version,  // --version
        none,     // no command given
    };
    Action action = Action::run;
    ServerCommand command = ServerCommand::list;
    std::vector<std::string> operands;  // after the command's name
    std::optional<std::filesystem::path> dir;
    // What the options set.
    db::ServerOptions server;
    db::HashStrength strength = db::HashStrength::interactive;
    std::optional<std::string> osuser;
    bool null_value = false;
    long grace_days = 0;
    long user_id = 0;  // register-user's ID operand
};

struct ServerOption {
    std::string_view name;      // "--db-name"
    std::string_view argument;  // as the usage shows it, "NAME"; empty for a flag
    char short_name;            // 'h' for -h; 0 for none
    bool repeats;               // each value counts, not only the last
    std::string_view help;      // its line in the usage text
    // Sets the request from every value the option was given, in order; the
    // reason when a value is bad.
    std::optional<std::string> (*set)(ServerRequest& request,
                                      const std::vector<std::string>& values);
};

struct ServerCommandRow {
    ServerCommand command;
    std::string_view name;
    std::string_view operands;              // as the usage shows them, before the options
    std::size_t min, max;                   // how many operands
    std::vector<std::string_view> options;  // the options it takes besides --dir
    std::string_view help;
};

std::span<const ServerOption> server_options();
const std::vector<ServerCommandRow>& server_commands();

// "create SERVER [--db-name NAME] ...": a command as the usage shows it.
std::string server_synopsis(const ServerCommandRow& row);
// The whole --help text; default_dir is where the servers are without --dir.
std::string server_usage(const std::filesystem::path& default_dir);

// The arguments after the program's name; on a wrong line the message to
// show, such as "unknown option --frob" or "--grace needs a value".
std::expected<ServerRequest, std::string> parse_server_command_line(
    const std::vector<std::string>& args);

}  // namespace nuvra::app
