#pragma once
// The remembered instances in the INI file: names and connect strings in the
// host's section "Remembered Instances" (keys "count", "name_N", "connect_N"),
// user IDs and encrypted passwords in the library's section "instance"
// ("user_N", "passwrd_N").
#include <string>
#include <vector>

#include "host/remembered_instance.hpp"
#include "session/globals.hpp"

namespace nuvra::host {

inline constexpr const char* kRememberedSection = "Remembered Instances";
// More are not read (a damaged count must not make start-up endless); start-up says so.
inline constexpr long kMaxRemembered = 10000;

// The number of remembered instances the INI file lists ("count"), read or not.
long listed_remembered_instances(const session::Globals& g);

// Reads every remembered instance; a password that does not decrypt reads as "".
std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g);
struct RememberedWrite {
    bool written = true;           // false when a write of the INI file failed
    std::string password_problem;  // why passwords could not be remembered (stored empty)
};
// Replaces the remembered list in the INI file. Entries past the new end are
// blanked.
RememberedWrite write_remembered_instances(const session::Globals& g,
                                           const std::vector<RememberedInstance>& list);
struct LoadedInstances {
    long listed = 0;         // the count the INI file gives, read or not
    bool passwords = false;  // whether any password is remembered
};
// Reads every remembered instance into the host globals as load_into_globals
// would, each password left encrypted until it is read.
LoadedInstances load_remembered_instances(session::Globals& g);
// The host globals g_instance, g_connect, g_user, g_passwrd and g_instance_nbr.
void load_into_globals(session::Globals& g, const std::vector<RememberedInstance>& list);
std::vector<RememberedInstance> from_globals(const session::Globals& g);

}  // namespace nuvra::host
