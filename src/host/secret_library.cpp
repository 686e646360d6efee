#include "host/secret_library.hpp"

#include <dlfcn.h>

namespace nuvra::host {
namespace {

// The entry point named by the member's own name; false with the loader's
// reason when it is missing.
template <typename F>
bool resolve(void* handle, const char* name, F& into, std::string& why) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        const char* text = dlerror();
        why = "missing entry point " + std::string(name) + (text ? std::string(": ") + text : "");
        return false;
    }
    into = reinterpret_cast<F>(symbol);
    return true;
}

}  // namespace

std::expected<SecretApi, std::string> open_secret_library(const std::string& name) {
    // Local: GLib's symbols stay out of the program's own lookups. Never
    // closed, as GLib's type system cannot be unloaded.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        return std::unexpected(text ? std::string(text) : name + " cannot be opened");
    }
    SecretApi api{};
    std::string why;
#define NUVRA_RESOLVE(entry) resolve(handle, #entry, api.entry, why)
    const bool all =
        NUVRA_RESOLVE(g_bus_get_sync) && NUVRA_RESOLVE(g_cancellable_cancel) &&
        NUVRA_RESOLVE(g_cancellable_new) && NUVRA_RESOLVE(g_dbus_connection_set_exit_on_close) &&
        NUVRA_RESOLVE(g_dbus_error_quark) && NUVRA_RESOLVE(g_error_free) &&
        NUVRA_RESOLVE(g_error_matches) && NUVRA_RESOLVE(g_hash_table_unref) &&
        NUVRA_RESOLVE(g_io_error_quark) && NUVRA_RESOLVE(g_list_free_full) &&
        NUVRA_RESOLVE(g_object_unref) && NUVRA_RESOLVE(secret_attributes_build) &&
        NUVRA_RESOLVE(secret_collection_for_alias_sync) &&
        NUVRA_RESOLVE(secret_collection_get_locked) && NUVRA_RESOLVE(secret_error_get_quark) &&
        NUVRA_RESOLVE(secret_item_create_sync) && NUVRA_RESOLVE(secret_item_delete_sync) &&
        NUVRA_RESOLVE(secret_item_get_locked) && NUVRA_RESOLVE(secret_item_get_secret) &&
        NUVRA_RESOLVE(secret_service_get_type) && NUVRA_RESOLVE(secret_service_open_sync) &&
        NUVRA_RESOLVE(secret_service_search_sync) && NUVRA_RESOLVE(secret_value_get) &&
        NUVRA_RESOLVE(secret_value_new) && NUVRA_RESOLVE(secret_value_unref);
#undef NUVRA_RESOLVE
    if (!all) return std::unexpected(name + ": " + why);
    return api;
}

}  // namespace nuvra::host
