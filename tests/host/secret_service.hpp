#pragma once
// A real Secret Service for the keyring tests: gnome-keyring-daemon on a
// D-Bus session bus of its own (dbus-daemon with a configuration that
// activates nothing), with its home and runtime directories in a temporary
// directory and a login keyring made and unlocked with a known password. One
// is started per test process (as GLib keeps one session bus connection a
// process) and each test begins with it running, unlocked and empty. While a
// test runs, the process uses that bus. What the keyring holds is read
// through the Secret Service's own D-Bus interface, not through the code
// under test.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.hpp"

namespace nuvra::host::test {

// A program on PATH; empty when there is none.
inline std::filesystem::path program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// One item of the keyring as the Secret Service shows it.
struct KeyringEntry {
    std::string label;
    std::map<std::string, std::string> attributes;
    std::string secret;
    bool locked = false;
};

class SecretService {
  public:
    static constexpr const char* kPassword = "keyring-password";

    // Whether both programs are installed; else why not.
    static std::string missing() {
        for (const char* p : {"dbus-daemon", "gnome-keyring-daemon"})
            if (program_on_path(p).empty())
                return std::string(p) + " is not installed (scripts/setup installs it)";
        return {};
    }

    // The one of this process, started when first asked for.
    static SecretService& of_this_process() {
        static SecretService service;
        return service;
    }

    // A test begins: the service runs, unlocked and empty, and this process
    // uses its bus with the keyring switched on.
    void enter() {
        saved_address_ = saved_switch_ = std::nullopt;
        if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_address_ = a;
        if (const char* s = std::getenv("NUVRA_KEYRING")) saved_switch_ = s;
        ::unsetenv("NUVRA_KEYRING");
        use_bus(true);
        thaw();
        if (keyring_pid_ <= 0) start_keyring();
        if (!wait_ready()) return;
        unlock();
        for (const auto& path : item_paths()) {
            GVariant* reply = call(path.c_str(), "org.freedesktop.Secret.Item", "Delete", nullptr);
            if (reply) g_variant_unref(reply);
        }
    }
    // The test ends: the environment is as it was.
    void leave() {
        thaw();
        if (saved_address_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_address_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (saved_switch_) ::setenv("NUVRA_KEYRING", saved_switch_->c_str(), 1);
    }

    bool running() const { return ready_; }
    const std::string& address() const { return address_; }

    // This process sees the bus (and the keyring switched on), or no bus at all.
    void use_bus(bool use) {
        if (use)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Locks the default collection, as a person's "Lock" in the keyring's window.
    void lock() {
        GVariant* reply = call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                               g_variant_new("(@ao)", object_paths({login_})));
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }
    // Unlocks it again with its password, as the login does (through
    // gnome-keyring's own interface: the standard one would ask a person).
    void unlock() {
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", plain_session().c_str(),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kPassword, std::strlen(kPassword), 1),
            "text/plain");
        GVariant* reply = call(
            "/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
            "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", login_.c_str(), secret));
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }
    // The daemon stops answering (it is stopped, as a hung process is) or answers again.
    void freeze() { ::kill(keyring_pid_, SIGSTOP); }
    void thaw() { ::kill(keyring_pid_, SIGCONT); }
    // The Secret Service goes; the bus stays.
    void quit() {
        thaw();
        stop(keyring_pid_);
    }

    // Every item of the schema, unlocked ones with their secret.
    std::vector<KeyringEntry> items() {
        std::vector<KeyringEntry> found;
        for (const auto& path : item_paths()) found.push_back(entry(path.c_str()));
        return found;
    }

  private:
    SecretService() {
        const auto& dir = temp_.path();
        std::filesystem::create_directories(dir / "home");
        std::filesystem::create_directories(dir / "run");
        std::filesystem::create_directories(dir / "services");
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        std::ofstream(dir / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type>\n"
               "<listen>unix:path="
            << (dir / "run" / "bus").string() << "</listen>\n<servicedir>"
            << (dir / "services").string()
            << "</servicedir>\n"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        start_bus();
    }
    ~SecretService() {
        if (connection_) g_object_unref(connection_);
        stop(keyring_pid_);
        stop(bus_pid_);
    }

    static void stop(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }

    std::vector<std::string> environment() const {
        const auto& dir = temp_.path();
        std::vector<std::string> env = {
            "HOME=" + (dir / "home").string(),
            "XDG_RUNTIME_DIR=" + (dir / "run").string(),
            "XDG_DATA_HOME=" + (dir / "home" / ".local" / "share").string(),
            "XDG_CONFIG_HOME=" + (dir / "home" / ".config").string(),
            "XDG_CACHE_HOME=" + (dir / "home" / ".cache").string(),
            "PATH=/usr/bin:/bin",
        };
        if (!address_.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
        return env;
    }

    // Starts a program with this environment; its standard input gets input,
    // its standard output goes to out (or /dev/null), its errors to a file.
    pid_t spawn(const std::vector<std::string>& argv, const std::string& input, int out) {
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return -1;
        const auto env = environment();
        const std::string errors =
            (temp_.path() / (argv[0].substr(argv[0].rfind('/') + 1) + ".err")).string();
        // Made before the fork: the child of a process with threads may only exec.
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(out >= 0 ? out : null, 1);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err >= 0 ? err : null, 2);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        return pid;
    }

    void start_bus() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        bus_pid_ = spawn({program_on_path("dbus-daemon").string(),
                          "--config-file=" + (temp_.path() / "bus.conf").string(), "--nofork",
                          "--print-address=1"},
                         "", out[1]);
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        address_ = line;
        if (address_.empty()) return;
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (error) {
            ADD_FAILURE() << "cannot reach the test's bus: " << error->message;
            g_error_free(error);
        }
    }

    void start_keyring() {
        if (!connection_) return;
        session_.clear();  // a session is the daemon's that opened it
        keyring_pid_ = spawn({program_on_path("gnome-keyring-daemon").string(), "--foreground",
                              "--unlock", "--components=secrets"},
                             kPassword, -1);
    }

    // Ready once the service answers with a login keyring; a few seconds at most.
    bool wait_ready() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (connection_ && std::chrono::steady_clock::now() < deadline) {
            GVariant* reply = call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                   "ReadAlias", g_variant_new("(s)", "default"), false);
            if (reply) {
                const gchar* path = nullptr;
                g_variant_get(reply, "(&o)", &path);
                login_ = path;
                g_variant_unref(reply);
                if (login_ != "/") return ready_ = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "gnome-keyring-daemon did not come up on the test's bus";
        return ready_ = false;
    }

    // The items of the schema, unlocked and locked.
    std::vector<std::string> item_paths(const std::string& schema = "org.nuvra.Workbench") {
        std::vector<std::string> found;
        GVariantBuilder attributes;
        g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
        g_variant_builder_add(&attributes, "{ss}", "xdg:schema", schema.c_str());
        GVariant* reply = call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                               "SearchItems", g_variant_new("(a{ss})", &attributes));
        if (!reply) return found;
        GVariant *unlocked = nullptr, *locked = nullptr;
        g_variant_get(reply, "(@ao@ao)", &unlocked, &locked);
        for (GVariant* list : {unlocked, locked}) {
            gsize n = 0;
            const gchar** paths = g_variant_get_objv(list, &n);
            for (gsize i = 0; i < n; ++i) found.push_back(paths[i]);
            g_free(paths);
            g_variant_unref(list);
        }
        g_variant_unref(reply);
        return found;
    }

    GVariant* call(const char* path, const char* interface, const char* method, GVariant* arguments,
                   bool report = true) {
        if (!connection_) return nullptr;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.secrets", path, interface, method, arguments, nullptr,
            G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &error);
        if (error) {
            if (report) ADD_FAILURE() << method << ": " << error->message;
            g_error_free(error);
        }
        return reply;
    }

    GVariant* property(const char* path, const char* name) {
        GVariant* reply = call(path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", "org.freedesktop.Secret.Item", name));
        if (!reply) return nullptr;
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    static GVariant* object_paths(const std::vector<std::string>& paths) {
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE("ao"));
        for (const auto& p : paths) g_variant_builder_add(&b, "o", p.c_str());
        return g_variant_builder_end(&b);
    }

    // Secrets pass in plain text here: the bus is this test's own.
    const std::string& plain_session() {
        if (session_.empty()) {
            GVariant* reply =
                call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                     g_variant_new("(sv)", "plain", g_variant_new_string("")));
            if (reply) {
                GVariant* output = nullptr;
                const gchar* path = nullptr;
                g_variant_get(reply, "(v&o)", &output, &path);
                session_ = path;
                g_variant_unref(output);
                g_variant_unref(reply);
            }
        }
        return session_;
    }

    KeyringEntry entry(const gchar* path) {
        KeyringEntry e;
        if (GVariant* locked = property(path, "Locked")) {
            e.locked = g_variant_get_boolean(locked);
            g_variant_unref(locked);
        }
        if (GVariant* label = property(path, "Label")) {
            e.label = g_variant_get_string(label, nullptr);
            g_variant_unref(label);
        }
        if (GVariant* attributes = property(path, "Attributes")) {
            GVariantIter iter;
            g_variant_iter_init(&iter, attributes);
            const gchar *key = nullptr, *value = nullptr;
            while (g_variant_iter_next(&iter, "{&s&s}", &key, &value)) e.attributes[key] = value;
            g_variant_unref(attributes);
        }
        if (e.locked) return e;
        GVariant* reply = call(path, "org.freedesktop.Secret.Item", "GetSecret",
                               g_variant_new("(o)", plain_session().c_str()));
        if (reply) {
            GVariant* secret = g_variant_get_child_value(reply, 0);
            GVariant* value = g_variant_get_child_value(secret, 2);
            gsize n = 0;
            const auto* bytes =
                static_cast<const char*>(g_variant_get_fixed_array(value, &n, sizeof(guchar)));
            e.secret.assign(bytes ? bytes : "", n);
            g_variant_unref(value);
            g_variant_unref(secret);
            g_variant_unref(reply);
        }
        return e;
    }

    nuvra::test::TempDir temp_{"keyring"};
    std::string address_;
    GDBusConnection* connection_ = nullptr;
    pid_t bus_pid_ = -1, keyring_pid_ = -1;
    std::string login_, session_;
    bool ready_ = false;
    std::optional<std::string> saved_address_, saved_switch_;
};

}  // namespace nuvra::host::test
