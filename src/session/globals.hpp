#pragma once
// Every host global the logon library reads or writes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/interface_registry.hpp"
#include "runtime/array.hpp"
#include "runtime/message.hpp"
#include "session/connection_slots.hpp"
#include "session/instance_list.hpp"
#include "session/password_keeper.hpp"
#include "session/u_orbil.hpp"

namespace nuvra::session {

struct Globals {
    runtime::Message message;

    // The slots and the slot numbers, written only through its operations.
    ConnectionSlots g_connection_array;
    int gi_default_trans_index() const { return g_connection_array.default_index(); }
    int gi_active_trans_index() const { return g_connection_array.active_index(); }
    int gi_connections() const { return g_connection_array.connections(); }
    bool gb_successful_connect = false;

    std::string g_directory_name;  // ends with a path separator
    std::string g_ini_file;

    std::string g_product_name = "Nuvra";
    std::optional<double> g_nuvra_version;
    std::string gs_product_release;
    std::string gs_product_status;

    // The remembered instances, written only through its operations; the
    // Connect dialog's code reads them as the host's arrays.
    InstanceList remembered;
    int g_instance_nbr() const { return static_cast<int>(remembered.count()); }
    const runtime::TextArray& g_instance() const { return remembered.names(); }
    const runtime::TextArray& g_connect() const { return remembered.connects(); }
    const runtime::TextArray& g_user() const { return remembered.users(); }
    const PasswordArray& g_passwrd() const { return remembered.passwords(); }
    int g_instance_index = 0;  // the instance chosen last, 0 for none
    // Where the host keeps the passwords g_passwrd's stored forms refer to;
    // null: each stored form is kept as it is.
    std::shared_ptr<PasswordKeeper> password_keeper;

    std::shared_ptr<u_orbil> gnv_orbil;
    std::string gs_orbil_version;
    bool gb_instance_list_changed = false;

    // Platform settings.
    char decimal_separator = '.';        // "," acts as a machine with a decimal comma
    std::string scramble_code = "VKMP";  // the label the remembered password is scrambled under
    // The help file help reads: the installed one, or the person's own copy.
    // Empty: the file the library names.
    std::string help_file;

    // The malformed tnsnames.ora last named in the status bar: each fault is named once.
    std::string tns_fault_named;

    // The database interfaces new transactions connect through.
    std::shared_ptr<db::InterfaceRegistry> db_interfaces;

    std::string ini_path() const { return g_directory_name + g_ini_file; }
};

}  // namespace nuvra::session
