// nuvra-server: creates and administers local servers.
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "db/local/local_server_admin.hpp"

namespace {

using nuvra::db::HashStrength;
using nuvra::db::LocalServerAdmin;

constexpr const char* kUsage = R"(Usage: nuvra-server [--dir DIR] COMMAND SERVER [ARGUMENTS]

Administers the local servers in DIR (default: the current directory).

Commands:
  create SERVER [--db-name NAME] [--block-size N] [--multiblock N] [--banner LINE]...
  add-account SERVER NAME [--strength interactive|moderate|minimum]
                          (the password is read from standard input, or prompted for)
  drop-account SERVER NAME
  grant-role SERVER ACCOUNT ROLE        revoke-role SERVER ACCOUNT ROLE
  expire-password SERVER ACCOUNT [--grace DAYS]
                          (expired at once, or logons warn for DAYS days first)
  grant-privilege SERVER ACCOUNT PRIV   revoke-privilege SERVER ACCOUNT PRIV
                          (SYSDBA, SYSOPER, SYSBACKUP, SYSDG or SYSKM: logons "AS PRIV")
  revoke-view SERVER ACCOUNT VIEW       grant-view SERVER ACCOUNT VIEW
                          (read rights on a dictionary view, e.g. sys.v_$version)
  install SERVER VERSION BASE_VERSION   tables nuvra_version_VERSION,
                          nuvra_base_version_BASE_VERSION, nuvra_user and both synonyms
  point-synonym SERVER SYNONYM TABLE    point a public synonym at any table name
  register-user SERVER CONNECT_USER ID [--osuser PATTERN]
  set-parameter SERVER NAME VALUE|--null
  show SERVER
)";

int fail(const std::string& message) {
    std::cerr << "nuvra-server: " << message << '\n';
    return 1;
}

std::optional<long> number(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// From a terminal: asked for twice without echo. Otherwise the first line.
std::optional<std::string> read_password() {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    auto ask = [&](const char* prompt) -> std::optional<std::string> {
        std::string line;
        if (tty) {
            std::cerr << prompt << std::flush;
            tcgetattr(STDIN_FILENO, &saved);
            termios quiet = saved;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        const bool ok = static_cast<bool>(std::getline(std::cin, line));
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            std::cerr << '\n';
        }
        if (!ok) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    auto first = ask("Password: ");
    if (!first || !tty) return first;
    auto again = ask("Password again: ");
    if (!again || *again != *first) return std::nullopt;
    return first;
}

// Password expiry and administrative privileges; nullopt for other commands.
std::optional<int> account_command(LocalServerAdmin& admin, const std::string& command,
                                   const std::vector<std::string>& rest) {
    auto done = [](const LocalServerAdmin::Result& r) { return r ? 0 : fail(r.error()); };
    if (command == "expire-password" && (rest.size() == 1 || rest.size() == 3)) {
        long grace = 0;
        if (rest.size() == 3) {
            const auto days = number(rest[2]);
            if (rest[1] != "--grace") return fail("unknown option " + rest[1]);
            if (!days || *days < 0) return fail("not a number of days: " + rest[2]);
            grace = *days;
        }
        return done(admin.expire_password(rest[0], grace));
    }
    if (command == "grant-privilege" && rest.size() == 2)
        return done(admin.grant_privilege(rest[0], rest[1]));
    if (command == "revoke-privilege" && rest.size() == 2)
        return done(admin.revoke_privilege(rest[0], rest[1]));
    return std::nullopt;
}

int run(std::vector<std::string> args) {
    std::string dir = ".";
    if (args.size() >= 2 && args[0] == "--dir") {
        dir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args.size() < 2) return fail("missing server name (see --help)");
    const std::string command = args[0];
    const std::string server = args[1];
    const std::vector<std::string> rest(args.begin() + 2, args.end());

    auto done = [](const LocalServerAdmin::Result& r) { return r ? 0 : fail(r.error()); };
    auto need = [&](std::size_t n) { return rest.size() == n; };

    if (command == "create") {
        nuvra::db::ServerOptions options;
        std::vector<std::string> banner;
        for (std::size_t i = 0; i < rest.size(); i += 2) {
            if (i + 1 >= rest.size()) return fail("missing value after " + rest[i]);
            const std::string& value = rest[i + 1];
            if (rest[i] == "--db-name") {
                options.db_name = value;
            } else if (rest[i] == "--block-size" || rest[i] == "--multiblock") {
                const auto n = number(value);
                if (!n || *n <= 0) return fail("not a positive number: " + value);
                (rest[i] == "--block-size" ? options.block_size : options.multiblock_read_count) =
                    *n;
            } else if (rest[i] == "--banner") {
                banner.push_back(value);
            } else {
                return fail("unknown option " + rest[i]);
            }
        }
        if (!banner.empty()) options.banner = banner;
        auto admin = LocalServerAdmin::create(dir, server, options);
        if (!admin) return fail(admin.error());
        std::cout << "created " << admin->file().string() << '\n';
        return 0;
    }

    auto admin = LocalServerAdmin::open(dir, server);
    if (!admin) return fail(admin.error());
    if (command == "add-account" && (need(1) || need(3))) {
        HashStrength strength = HashStrength::interactive;
        if (need(3)) {
            if (rest[1] != "--strength") return fail("unknown option " + rest[1]);
            if (rest[2] == "moderate")
                strength = HashStrength::moderate;
            else if (rest[2] == "minimum")
                strength = HashStrength::minimum;
            else if (rest[2] != "interactive")
                return fail("unknown strength " + rest[2]);
        }
        const auto password = read_password();
        if (!password) return fail("no password given (or the two did not match)");
        return done(admin->add_account(rest[0], *password, strength));
    }
    if (const auto result = account_command(*admin, command, rest)) return *result;
    if (command == "drop-account" && need(1)) return done(admin->drop_account(rest[0]));
    if (command == "grant-role" && need(2)) return done(admin->grant_role(rest[0], rest[1]));
    if (command == "revoke-role" && need(2)) return done(admin->revoke_role(rest[0], rest[1]));
    if (command == "revoke-view" && need(2)) return done(admin->revoke_view(rest[0], rest[1]));
    if (command == "grant-view" && need(2)) return done(admin->grant_view(rest[0], rest[1]));
    if (command == "install" && need(2)) return done(admin->install_objects(rest[0], rest[1]));
    if (command == "point-synonym" && need(2)) return done(admin->point_synonym(rest[0], rest[1]));
    if (command == "set-parameter" && need(2))
        return done(admin->set_parameter(
            rest[0], rest[1] == "--null" ? std::nullopt : std::optional<std::string>(rest[1])));
    if (command == "register-user" && (need(2) || need(4))) {
        const auto id = number(rest[1]);
        if (!id) return fail("not a number: " + rest[1]);
        std::optional<std::string> pattern;
        if (need(4)) {
            if (rest[2] != "--osuser") return fail("unknown option " + rest[2]);
            pattern = rest[3];
        }
        return done(admin->register_user(rest[0], pattern, *id));
    }
    if (command == "show" && need(0)) {
        auto text = admin->show();
        if (!text) return fail(text.error());
        std::cout << *text;
        return 0;
    }
    return fail("unknown command or wrong arguments: " + command + " (see --help)");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
