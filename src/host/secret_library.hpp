#pragma once
// libsecret, the Secret Service's client library, and the GLib calls that go
// with it, opened when the keyring is first asked rather than when the
// program starts: most runs never ask it (no session bus, the keyring off),
// and GIO beneath it is the largest library a start would otherwise load.
//
// The library, once open, stays open for the rest of the process (GLib's
// types cannot be unloaded); opening it again only finds it. Promises every
// entry point resolved, or none and the loader's reason. What a call does is
// libsecret's.
#include <libsecret/secret.h>

#include <expected>
#include <string>

namespace nuvra::host {

struct SecretApi {
    decltype(&::g_bus_get_sync) g_bus_get_sync;
    decltype(&::g_cancellable_cancel) g_cancellable_cancel;
    decltype(&::g_cancellable_new) g_cancellable_new;
    decltype(&::g_dbus_connection_set_exit_on_close) g_dbus_connection_set_exit_on_close;
    decltype(&::g_dbus_error_quark) g_dbus_error_quark;
    decltype(&::g_error_free) g_error_free;
    decltype(&::g_error_matches) g_error_matches;
    decltype(&::g_hash_table_unref) g_hash_table_unref;
    decltype(&::g_io_error_quark) g_io_error_quark;
    decltype(&::g_list_free_full) g_list_free_full;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::secret_attributes_build) secret_attributes_build;
    decltype(&::secret_collection_for_alias_sync) secret_collection_for_alias_sync;
    decltype(&::secret_collection_get_locked) secret_collection_get_locked;
    decltype(&::secret_error_get_quark) secret_error_get_quark;
    decltype(&::secret_item_create_sync) secret_item_create_sync;
    decltype(&::secret_item_delete_sync) secret_item_delete_sync;
    decltype(&::secret_item_get_locked) secret_item_get_locked;
    decltype(&::secret_item_get_secret) secret_item_get_secret;
    decltype(&::secret_service_get_type) secret_service_get_type;
    decltype(&::secret_service_open_sync) secret_service_open_sync;
    decltype(&::secret_service_search_sync) secret_service_search_sync;
    decltype(&::secret_value_get) secret_value_get;
    decltype(&::secret_value_new) secret_value_new;
    decltype(&::secret_value_unref) secret_value_unref;
};

// The entry points of the library by this name.
std::expected<SecretApi, std::string> open_secret_library(const std::string& name);

}  // namespace nuvra::host
