// nuvra-server: creates and administers local servers.
#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/server_command_line.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/servers_directory.hpp"
#include "nuvra_version.hpp"
#include "password_input.hpp"
#include "runtime/workbench_dirs.hpp"
#include "server_sql.hpp"

namespace {

namespace fs = std::filesystem;
using nuvra::app::ServerCommand;
using nuvra::app::ServerRequest;
using nuvra::db::HashStrength;
using nuvra::db::LocalServerAdmin;

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

// What a command is given: its server directory and the request read from
// the command line.
struct Call {
    fs::path dir;
    const ServerRequest& request;
    const std::vector<std::string>& operands = request.operands;
};

int usage_error(const std::string& message) {
    std::cerr << "nuvra-server: " << message << "\nTry 'nuvra-server --help'.\n";
    return kUsage;
}

int failure(const std::string& message) {
    std::cerr << "nuvra-server: " << message << '\n';
    return kFailed;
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

// add-account and set-password: the password from standard input.
int with_password(const Call& call, LocalServerAdmin::Result (LocalServerAdmin::*store)(
                                        const std::string&, std::string_view, HashStrength)) {
    auto admin = LocalServerAdmin::open(call.dir, call.operands[0]);
    if (!admin) return failure(admin.error());
    const auto password = nuvra::app::read_password(true);
    if (!password) return failure("no password given (or the two did not match)");
    return done(((*admin).*store)(call.operands[1], *password, call.request.strength));
}

int create(const Call& call) {
    // Such a server is removed as litter once the process it names is gone.
    if (nuvra::db::is_building_server_name(call.operands[0]))
        return failure("invalid server name '" + call.operands[0] +
                       "': names ending in .building-NUMBER are kept for servers being built");
    auto admin = LocalServerAdmin::create(call.dir, call.operands[0], call.request.server);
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
    return on_server(call, [&](LocalServerAdmin& a) {
        return a.register_user(call.operands[1], call.request.osuser, call.request.user_id);
    });
}

int set_parameter(const Call& call) {
    return on_server(call, [&](LocalServerAdmin& a) {
        return a.set_parameter(
            call.operands[1],
            call.request.null_value ? std::nullopt : std::optional<std::string>(call.operands[2]));
    });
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

int run_command(const Call& call) {
    using C = ServerCommand;
    switch (call.request.command) {
        case C::create:
            return create(call);
        case C::list:
            return list(call);
        case C::add_account:
            return with_password(call, &LocalServerAdmin::add_account);
        case C::set_password:
            return with_password(call, &LocalServerAdmin::set_password);
        case C::drop_account:
            return on_server(call,
                             [&](LocalServerAdmin& a) { return a.drop_account(call.operands[1]); });
        case C::grant_role:
            return two_names<&LocalServerAdmin::grant_role>(call);
        case C::revoke_role:
            return two_names<&LocalServerAdmin::revoke_role>(call);
        case C::expire_password:
            return on_server(call, [&](LocalServerAdmin& a) {
                return a.expire_password(call.operands[1], call.request.grace_days);
            });
        case C::grant_privilege:
            return two_names<&LocalServerAdmin::grant_privilege>(call);
        case C::revoke_privilege:
            return two_names<&LocalServerAdmin::revoke_privilege>(call);
        case C::grant_view:
            return two_names<&LocalServerAdmin::grant_view>(call);
        case C::revoke_view:
            return two_names<&LocalServerAdmin::revoke_view>(call);
        case C::install:
            return two_names<&LocalServerAdmin::install_objects>(call);
        case C::point_synonym:
            return two_names<&LocalServerAdmin::point_synonym>(call);
        case C::register_user:
            return register_user(call);
        case C::set_parameter:
            return set_parameter(call);
        case C::show:
            return show(call);
        case C::sql:
            return sql(call);
    }
    return failure("unknown command");
}

int run(const std::vector<std::string>& args) {
    const auto request = nuvra::app::parse_server_command_line(args);
    if (!request) return usage_error(request.error());
    const auto servers = [] { return nuvra::runtime::user_directories().servers; };
    switch (request->action) {
        case ServerRequest::Action::help:
            std::cout << nuvra::app::server_usage(servers());
            return kDone;
        case ServerRequest::Action::version:
            std::cout << "nuvra-server " << nuvra::kVersion << '\n';
            return kDone;
        case ServerRequest::Action::none:
            std::cerr << nuvra::app::server_usage(servers());
            return kUsage;
        case ServerRequest::Action::run:
            break;
    }
    return run_command({request->dir ? *request->dir : servers(), *request});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}
