#include "app/server_command_line.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/command_line.hpp"

namespace nuvra::app {
namespace {

using Values = std::vector<std::string>;
using Problem = std::optional<std::string>;

std::optional<long> number(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Problem positive(const char* option, const std::string& text, long& into) {
    const auto n = number(text);
    if (!n || *n <= 0) return std::string(option) + ": not a positive number: " + text;
    into = *n;
    return std::nullopt;
}

constexpr ServerOption kOptions[] = {
    {"--help", "", 'h', false, "this text",
     [](ServerRequest& r, const Values&) -> Problem {
         r.action = ServerRequest::Action::help;
         return std::nullopt;
     }},
    {"--version", "", 'V', false, "the program's version",
     [](ServerRequest& r, const Values&) -> Problem {
         r.action = ServerRequest::Action::version;
         return std::nullopt;
     }},
    {"--dir", "DIR", 0, false, "the directory of the servers",
     [](ServerRequest& r, const Values& v) -> Problem {
         r.dir = v.back();
         return std::nullopt;
     }},
    {"--db-name", "NAME", 0, false, "the database name the server reports",
     [](ServerRequest& r, const Values& v) -> Problem {
         r.server.db_name = v.back();
         return std::nullopt;
     }},
    {"--block-size", "N", 0, false, "db_block_size in bytes",
     [](ServerRequest& r, const Values& v) -> Problem {
         return positive("--block-size", v.back(), r.server.block_size);
     }},
    {"--multiblock", "N", 0, false, "db_file_multiblock_read_count",
     [](ServerRequest& r, const Values& v) -> Problem {
         return positive("--multiblock", v.back(), r.server.multiblock_read_count);
     }},
    {"--banner", "LINE", 0, true, "a line of the version banner, one option a line",
     [](ServerRequest& r, const Values& v) -> Problem {
         r.server.banner = v;
         return std::nullopt;
     }},
    {"--strength", "interactive|moderate|minimum", 0, false,
     "how hard the password hash is to compute (default interactive)",
     [](ServerRequest& r, const Values& v) -> Problem {
         const std::string& name = v.back();
         if (name == "interactive")
             r.strength = db::HashStrength::interactive;
         else if (name == "moderate")
             r.strength = db::HashStrength::moderate;
         else if (name == "minimum")
             r.strength = db::HashStrength::minimum;
         else
             return "unknown strength " + name;
         return std::nullopt;
     }},
    {"--osuser", "PATTERN", 0, false,
     "the operating-system users the registration is for (default: all)",
     [](ServerRequest& r, const Values& v) -> Problem {
         r.osuser = v.back();
         return std::nullopt;
     }},
    {"--null", "", 0, false, "set the parameter to null",
     [](ServerRequest& r, const Values&) -> Problem {
         r.null_value = true;
         return std::nullopt;
     }},
    {"--grace", "DAYS", 0, false, "days in which logons warn before the password expires",
     [](ServerRequest& r, const Values& v) -> Problem {
         const auto days = number(v.back());
         if (!days || *days < 0) return "--grace: not a number of days: " + v.back();
         r.grace_days = *days;
         return std::nullopt;
     }},
};

const ServerOption& option_named(std::string_view name) {
    return *std::ranges::find(kOptions, name, &ServerOption::name);
}

std::string shown(const ServerOption& option) {
    return std::string(option.name) + (option.argument.empty() ? "" : " ") +
           std::string(option.argument);
}

// The checks on a command's operands that no option table can make.
Problem check_operands(ServerRequest& r) {
    if (r.command == ServerCommand::register_user) {
        const auto id = number(r.operands[2]);
        if (!id) return "not a number: " + r.operands[2];
        r.user_id = *id;
    }
    if (r.command == ServerCommand::set_parameter && r.null_value == (r.operands.size() == 3))
        return "set-parameter needs either VALUE or --null";
    return std::nullopt;
}

}  // namespace

std::span<const ServerOption> server_options() { return kOptions; }

const std::vector<ServerCommandRow>& server_commands() {
    using C = ServerCommand;
    static const std::vector<ServerCommandRow> table = {
        {C::create,
         "create",
         "SERVER",
         1,
         1,
         {"--db-name", "--block-size", "--multiblock", "--banner"},
         "make a new server"},
        {C::list, "list", "", 0, 0, {}, "the servers in DIR"},
        {C::add_account,
         "add-account",
         "SERVER NAME",
         2,
         2,
         {"--strength"},
         "a new account; the password is read from standard input, or prompted for"},
        {C::set_password,
         "set-password",
         "SERVER NAME",
         2,
         2,
         {"--strength"},
         "a new password; roles, view rights and registration stay"},
        {C::drop_account,
         "drop-account",
         "SERVER NAME",
         2,
         2,
         {},
         "remove an account with its roles"},
        {C::grant_role, "grant-role", "SERVER ACCOUNT ROLE", 3, 3, {}, ""},
        {C::revoke_role, "revoke-role", "SERVER ACCOUNT ROLE", 3, 3, {}, ""},
        {C::expire_password,
         "expire-password",
         "SERVER ACCOUNT",
         2,
         2,
         {"--grace"},
         "expire the password at once, or let logons warn for DAYS days first"},
        {C::grant_privilege,
         "grant-privilege",
         "SERVER ACCOUNT PRIV",
         3,
         3,
         {},
         "SYSDBA, SYSOPER, SYSBACKUP, SYSDG or SYSKM: logons \"AS PRIV\""},
        {C::revoke_privilege, "revoke-privilege", "SERVER ACCOUNT PRIV", 3, 3, {}, ""},
        {C::grant_view,
         "grant-view",
         "SERVER ACCOUNT VIEW",
         3,
         3,
         {},
         "read rights on a dictionary view, e.g. 'sys.v_$version'"},
        {C::revoke_view, "revoke-view", "SERVER ACCOUNT VIEW", 3, 3, {}, ""},
        {C::install,
         "install",
         "SERVER VERSION BASE_VERSION",
         3,
         3,
         {},
         "tables nuvra_version_VERSION, nuvra_base_version_BASE_VERSION, nuvra_user and both "
         "synonyms"},
        {C::point_synonym,
         "point-synonym",
         "SERVER SYNONYM TABLE",
         3,
         3,
         {},
         "point a public synonym at any table name"},
        {C::register_user,
         "register-user",
         "SERVER CONNECT_USER ID",
         3,
         3,
         {"--osuser"},
         "a workbench user"},
        // --null stands for the VALUE operand: the operands name it.
        {C::set_parameter,
         "set-parameter",
         "SERVER NAME VALUE|--null",
         2,
         3,
         {"--null"},
         "a server parameter as v_$parameter shows it"},
        {C::show, "show", "SERVER", 1, 1, {}, "everything about a server but password hashes"},
        {C::sql,
         "sql",
         "SERVER USER",
         2,
         2,
         {},
         "log on as USER (password as for add-account), run the statements on standard input "
         "(each ends with \";\" or a line \"/\"); exit 1 when one failed"},
    };
    return table;
}

std::string server_synopsis(const ServerCommandRow& row) {
    std::string text(row.name);
    if (!row.operands.empty()) text += " " + std::string(row.operands);
    for (const std::string_view name : row.options) {
        if (row.operands.find(name) != std::string_view::npos) continue;
        const ServerOption& option = option_named(name);
        text += " [" + shown(option) + "]" + (option.repeats ? "..." : "");
    }
    return text;
}

std::string server_usage(const std::filesystem::path& default_dir) {
    std::ostringstream out;
    out << "Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]\n\n"
           "Administers the local servers in DIR (default: the workbench's servers directory, "
        << default_dir.string() << ").\nOptions may stand anywhere; -- ends them.\n\nCommands:\n";
    for (const ServerCommandRow& row : server_commands()) {
        out << "  " << server_synopsis(row) << '\n';
        if (!row.help.empty()) out << "      " << row.help << '\n';
    }
    out << "\nOptions:\n";
    for (const ServerOption& option : kOptions) {
        out << "  " << (option.short_name ? std::string{'-', option.short_name, ',', ' '} : "")
            << shown(option) << "\n      " << option.help << '\n';
    }
    out << "\nAn option's value may follow it or be joined to it: --dir DIR or --dir=DIR.\n\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
    return out.str();
}

std::expected<ServerRequest, std::string> parse_server_command_line(
    const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = [] {
        std::vector<OptionSpec> list;
        for (const ServerOption& option : kOptions)
            list.push_back({option.name, !option.argument.empty(), option.short_name});
        return list;
    }();
    const auto line = parse_command_line(args, specs);
    if (!line) return std::unexpected(line.error());

    ServerRequest request;
    for (const char* first : {"--help", "--version"})
        if (line->has(first)) {
            (void)option_named(first).set(request, line->options.at(first));
            return request;
        }
    if (line->words.empty()) {
        request.action = ServerRequest::Action::none;
        return request;
    }
    const auto& table = server_commands();
    const auto row = std::ranges::find(table, line->words[0], &ServerCommandRow::name);
    if (row == table.end()) return std::unexpected("unknown command '" + line->words[0] + "'");
    request.command = row->command;
    request.operands.assign(line->words.begin() + 1, line->words.end());
    const std::string usage = "usage: nuvra-server " + server_synopsis(*row);
    if (request.operands.size() < row->min || request.operands.size() > row->max)
        return std::unexpected(usage);
    for (const auto& [name, values] : line->options)
        if (name != "--dir" && std::ranges::find(row->options, name) == row->options.end())
            return std::unexpected(std::string(row->name) + " takes no " + name + "\n" + usage);
    for (const auto& [name, values] : line->options)
        if (auto problem = option_named(name).set(request, values))
            return std::unexpected(*problem);
    if (auto problem = check_operands(request)) return std::unexpected(*problem);
    return request;
}

}  // namespace nuvra::app
