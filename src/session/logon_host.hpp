#pragma once
#include <memory>
#include <string>

#include "runtime/window.hpp"
#include "session/u_orbil.hpp"

namespace nuvra::session {

// What became of an installation or an upgrade of the workbench's server
// objects.
enum class ObjectsResult { done, failed };

// What the logon library needs of the program it runs in: the workbench
// implements it for real, the headless front end prints each call before
// passing it on, and tests record the calls.
//
// Owns: nothing of the library's. The host keeps its own state (menus, the
// connection list, preferences, the advisor, the remembered passwords) and
// may read and write the globals it shares with the library.
// Promises: each call runs to completion on the calling thread, inside the
// library's event, and reports through its result only; nothing is left in
// the message object for the library to read back.
// Refuses: nothing by throwing. A host that cannot do what is asked says so
// to the person itself and answers with its failure value (an empty text,
// ObjectsResult::failed).
class LogonHost {
  public:
    virtual ~LogonHost() = default;

    // --- The logon window among the host's windows.
    // Centres the window on the screen.
    virtual void centre_window(runtime::Window& window) = 0;
    // The main window's handle, the owner of what the library shows for it.
    virtual long main_window_handle() = 0;
    // The help file's path, as the front end's help service is to open it.
    virtual std::string help_file() = 0;
    // Opens the host's set-up of remembered instances. The library posts it,
    // so that the logon window has closed first.
    virtual void open_instance_setup() = 0;

    // --- Connections changed.
    // Switches the host's menus: "disconnected", "connected", "showbatch" or
    // "hidebatch"; any other status is no state of the menus and changes nothing.
    virtual void set_menu_status(const std::string& status) = 0;
    // The host's list of open connections may or may not be open; the library
    // asks before each use.
    virtual bool connection_list_open() = 0;
    virtual void rebuild_connection_list() = 0;
    virtual void close_connection_list() = 0;

    // --- Remembering a logon.
    // What the INI file is to keep for the password of the logon being
    // remembered (the chosen instance, its user ID already set); empty when
    // it cannot be kept. The text is a password: never shown nor logged.
    virtual std::string remember_password(const std::string& password) = 0;
    // Loads the connection settings of slot trans_index into the globals.
    virtual void load_preferences(int trans_index) = 0;

    // --- The workbench's server objects, through the connection of slot trans_index.
    // Installs them for the account user_id typed in the logon window.
    virtual ObjectsResult install_objects(const std::string& user_id, int trans_index) = 0;
    // Asks the person: "UPGRADE" or "INSTALL"; anything else is no choice.
    virtual std::string choose_upgrade() = 0;
    // Upgrades objects of installed_version (as the library read it) to the
    // client's version.
    virtual ObjectsResult upgrade_objects(double installed_version, int trans_index) = 0;

    // --- The tuning-advice service, started with the host's first connection.
    virtual std::shared_ptr<u_orbil> create_advisor() = 0;
    // 0 when it started.
    virtual long start_advisor() = 0;
};

}  // namespace nuvra::session
