#include "host/keyring.hpp"

#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/secret_library.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

const SecretSchema& schema() {
    static const SecretSchema kSchema = {kKeyringSchema,
                                         SECRET_SCHEMA_NONE,
                                         {{"instance", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"id", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};
    return kSchema;
}

// A cancelled call comes back at once; this long at most is waited for it.
constexpr std::chrono::milliseconds kCancelGrace{500};

// Owners of what libsecret and GLib hand out, each freed through the library.
template <class T>
struct Unref {
    const SecretApi* api;
    void operator()(T* object) const {
        if (object) api->g_object_unref(object);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorFree {
    const SecretApi* api;
    void operator()(GError* e) const { api->g_error_free(e); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct TableFree {
    const SecretApi* api;
    void operator()(GHashTable* t) const { api->g_hash_table_unref(t); }
};
using Attributes = std::unique_ptr<GHashTable, TableFree>;

struct ValueFree {
    const SecretApi* api;
    void operator()(SecretValue* v) const { api->secret_value_unref(v); }
};
using Value = std::unique_ptr<SecretValue, ValueFree>;

struct ItemsFree {
    const SecretApi* api;
    void operator()(GList* items) const { api->g_list_free_full(items, api->g_object_unref); }
};
using Items = std::unique_ptr<GList, ItemsFree>;

// A session bus this process may use without starting one: GLib would
// otherwise try to launch a bus of its own (X11 autolaunch).
bool session_bus_named() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

KeyringProblem problem_of(const SecretApi& api, const GError* e) {
    const auto is = [&](GQuark domain, int code) { return api.g_error_matches(e, domain, code); };
    const GQuark secret = api.secret_error_get_quark(), dbus = api.g_dbus_error_quark(),
                 io = api.g_io_error_quark();
    if (is(secret, SECRET_ERROR_IS_LOCKED)) return {KeyringTrouble::locked, "it is locked"};
    if (is(dbus, G_DBUS_ERROR_SERVICE_UNKNOWN) || is(dbus, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
        return {KeyringTrouble::absent, "no Secret Service runs"};
    // The session bus went away (the desktop session ended).
    if (is(io, G_IO_ERROR_CLOSED) || is(dbus, G_DBUS_ERROR_DISCONNECTED))
        return {KeyringTrouble::absent, "the session bus is gone"};
    if (is(dbus, G_DBUS_ERROR_TIMEOUT) || is(dbus, G_DBUS_ERROR_NO_REPLY) ||
        is(io, G_IO_ERROR_CANCELLED))
        return {KeyringTrouble::silent, "in time"};
    return {KeyringTrouble::refused, e->message ? e->message : "an unknown error"};
}

// The Secret Service with a session open for passing secrets.
std::expected<Ref<SecretService>, KeyringProblem> open_service(const SecretApi& api,
                                                               GCancellable* cancel) {
    GError* raw = nullptr;
    Ref<GDBusConnection> bus(api.g_bus_get_sync(G_BUS_TYPE_SESSION, cancel, &raw), {&api});
    Error error(raw, {&api});
    if (!bus) return std::unexpected(KeyringProblem{KeyringTrouble::absent, error->message});
    // GLib ends a program whose shared bus goes away; a keyring is not worth that.
    api.g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    Ref<SecretService> service(
        api.secret_service_open_sync(api.secret_service_get_type(), nullptr,
                                     SECRET_SERVICE_OPEN_SESSION, cancel, &raw),
        {&api});
    error.reset(raw);
    if (!service) return std::unexpected(problem_of(api, error.get()));
    return service;
}

// The collection new items go to, unlocked.
std::expected<Ref<SecretCollection>, KeyringProblem> default_collection(const SecretApi& api,
                                                                        SecretService* service,
                                                                        GCancellable* cancel) {
    GError* raw = nullptr;
    Ref<SecretCollection> collection(
        api.secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                             SECRET_COLLECTION_NONE, cancel, &raw),
        {&api});
    Error error(raw, {&api});
    if (error) return std::unexpected(problem_of(api, error.get()));
    if (!collection)
        return std::unexpected(
            KeyringProblem{KeyringTrouble::refused, "it has no default keyring"});
    if (api.secret_collection_get_locked(collection.get()))
        return std::unexpected(KeyringProblem{KeyringTrouble::locked, "it is locked"});
    return collection;
}

// The items of this schema with this id; locked ones without their secret.
std::expected<Items, KeyringProblem> find(const SecretApi& api, SecretService* service,
                                          const std::string& id, SecretSearchFlags flags,
                                          GCancellable* cancel) {
    Attributes attributes(api.secret_attributes_build(&schema(), "id", id.c_str(), nullptr),
                          {&api});
    GError* raw = nullptr;
    Items items(api.secret_service_search_sync(
                    service, &schema(), attributes.get(),
                    static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | flags), cancel, &raw),
                {&api});
    Error error(raw, {&api});
    if (error) return std::unexpected(problem_of(api, error.get()));
    return items;
}

void wipe(std::string& s) {
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
}

}  // namespace

std::string Keyring::label(const std::string& instance, const std::string& user) {
    return "Nuvra Workbench: " + user + " on " + instance;
}

std::optional<KeyringProblem> Keyring::unusable() const {
    if (!settings_.on) return KeyringProblem{KeyringTrouble::absent, "it is switched off"};
    if (silent_) return KeyringProblem{KeyringTrouble::silent, "when asked before"};
    if (!session_bus_named()) return KeyringProblem{KeyringTrouble::absent, "no session bus"};
    return std::nullopt;
}

std::expected<const SecretApi*, KeyringProblem> Keyring::library() {
    if (!library_ && library_problem_.empty()) {
        auto opened = open_secret_library(settings_.library);
        if (opened)
            library_ = std::make_shared<const SecretApi>(*opened);
        else
            library_problem_ = "libsecret cannot be loaded: " + opened.error();
    }
    if (!library_) return std::unexpected(KeyringProblem{KeyringTrouble::absent, library_problem_});
    return library_.get();
}

// Runs work on a thread of its own and waits at most the time-out for it: a
// keyring that hangs (or a prompt no one answers) must not hang the logon.
// A call still running then is cancelled and, should it not return even so,
// left behind with everything it uses.
template <class T>
std::expected<T, KeyringProblem> Keyring::bounded(auto work) {
    if (auto problem = unusable()) return std::unexpected(*problem);
    const auto api = library();
    if (!api) return std::unexpected(api.error());
    struct Shared {
        explicit Shared(const SecretApi& a) : api(a), cancel(api.g_cancellable_new()) {}
        ~Shared() { api.g_object_unref(cancel); }
        const SecretApi api;  // its own copy: a call left behind may outlive the keyring
        std::mutex mutex;
        std::condition_variable done;
        std::optional<std::expected<T, KeyringProblem>> result;
        GCancellable* cancel;
    };
    auto shared = std::make_shared<Shared>(**api);
    try {
        std::thread([shared, work = std::move(work)]() mutable {
            auto result = work(shared->api, shared->cancel);
            std::lock_guard lock(shared->mutex);
            shared->result.emplace(std::move(result));
            shared->done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(KeyringProblem{KeyringTrouble::refused, e.what()});
    }
    std::unique_lock lock(shared->mutex);
    if (shared->done.wait_for(lock, settings_.timeout, [&] { return shared->result.has_value(); }))
        return std::move(*shared->result);
    shared->api.g_cancellable_cancel(shared->cancel);
    shared->done.wait_for(lock, kCancelGrace, [&] { return shared->result.has_value(); });
    silent_ = true;
    const double seconds = std::chrono::duration<double>(settings_.timeout).count();
    return std::unexpected(
        KeyringProblem{KeyringTrouble::silent, "within " + runtime::String(seconds) + " s"});
}

std::expected<void, KeyringProblem> Keyring::ready() {
    return bounded<void>(
        [](const SecretApi& api, GCancellable* cancel) -> std::expected<void, KeyringProblem> {
            auto service = open_service(api, cancel);
            if (!service) return std::unexpected(service.error());
            auto collection = default_collection(api, service->get(), cancel);
            if (!collection) return std::unexpected(collection.error());
            return {};
        });
}

std::expected<void, KeyringProblem> Keyring::store(const KeyringItem& item,
                                                   const std::string& password) {
    return bounded<void>([item, password = std::string(password)](
                             const SecretApi& api,
                             GCancellable* cancel) mutable -> std::expected<void, KeyringProblem> {
        auto service = open_service(api, cancel);
        std::expected<void, KeyringProblem> result;
        if (!service) {
            result = std::unexpected(service.error());
        } else if (auto collection = default_collection(api, service->get(), cancel); !collection) {
            result = std::unexpected(collection.error());
        } else {
            Attributes attributes(
                api.secret_attributes_build(&schema(), "instance", item.instance.c_str(), "user",
                                            item.user.c_str(), "id", item.id.c_str(), nullptr),
                {&api});
            Value value(api.secret_value_new(password.data(), static_cast<gssize>(password.size()),
                                             "text/plain"),
                        {&api});
            GError* raw = nullptr;
            Ref<SecretItem> created(
                api.secret_item_create_sync(collection->get(), &schema(), attributes.get(),
                                            label(item.instance, item.user).c_str(), value.get(),
                                            SECRET_ITEM_CREATE_NONE, cancel, &raw),
                {&api});
            Error error(raw, {&api});
            if (!created) result = std::unexpected(problem_of(api, error.get()));
        }
        wipe(password);
        return result;
    });
}

std::expected<std::optional<std::string>, KeyringProblem> Keyring::lookup(const std::string& id) {
    using Found = std::optional<std::string>;
    return bounded<Found>(
        [id](const SecretApi& api, GCancellable* cancel) -> std::expected<Found, KeyringProblem> {
            auto service = open_service(api, cancel);
            if (!service) return std::unexpected(service.error());
            auto items = find(api, service->get(), id, SECRET_SEARCH_LOAD_SECRETS, cancel);
            if (!items) return std::unexpected(items.error());
            bool locked = false;
            for (GList* at = items->get(); at; at = at->next) {
                auto* item = static_cast<SecretItem*>(at->data);
                if (api.secret_item_get_locked(item)) {
                    locked = true;
                    continue;
                }
                Value value(api.secret_item_get_secret(item), {&api});
                if (!value) continue;
                gsize length = 0;
                const gchar* bytes = api.secret_value_get(value.get(), &length);
                return Found(std::string(bytes, length));
            }
            if (locked)
                return std::unexpected(KeyringProblem{KeyringTrouble::locked, "it is locked"});
            return Found();
        });
}

std::expected<void, KeyringProblem> Keyring::clear(const std::string& id) {
    return bounded<void>(
        [id](const SecretApi& api, GCancellable* cancel) -> std::expected<void, KeyringProblem> {
            auto service = open_service(api, cancel);
            if (!service) return std::unexpected(service.error());
            auto items = find(api, service->get(), id, SECRET_SEARCH_NONE, cancel);
            if (!items) return std::unexpected(items.error());
            for (GList* at = items->get(); at; at = at->next) {
                auto* item = static_cast<SecretItem*>(at->data);
                if (api.secret_item_get_locked(item))
                    return std::unexpected(KeyringProblem{KeyringTrouble::locked, "it is locked"});
                GError* raw = nullptr;
                if (!api.secret_item_delete_sync(item, cancel, &raw)) {
                    Error error(raw, {&api});
                    return std::unexpected(problem_of(api, error.get()));
                }
            }
            return {};
        });
}

}  // namespace nuvra::host
