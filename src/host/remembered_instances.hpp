#pragma once
// The remembered instances in the INI file (the format and its one writer are
// session/remembered_list): read into the host globals, and written back as
// the instance set-up changes them, each password encrypted under the key
// file.
#include <string>
#include <vector>

#include "host/remembered_instance.hpp"
#include "session/globals.hpp"
#include "session/remembered_list.hpp"

namespace nuvra::host {

using session::kMaxRemembered;
using session::kRememberedSection;

// Reads every remembered instance; a password that does not decrypt reads as "".
std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g);
struct RememberedWrite {
    bool written = true;           // false when a write of the INI file failed
    std::string problem;           // why not, for the person
    std::string password_problem;  // why passwords could not be remembered (stored empty)
};
// Makes the INI file list exactly list. A stored password is kept as it is
// where it opens to the password given, or where it does not open at all and
// the entry (same name, connect string and user) gives none: only a new
// password is encrypted anew.
RememberedWrite write_remembered_instances(const session::Globals& g,
                                           const std::vector<RememberedInstance>& list);
// Applies a person's edit, from the list base to the list edited, to the list
// as the INI file holds it now: entries are found by name and connect string,
// and only what the person changed is written, so what another workbench
// wrote meanwhile stays. An entry another workbench removed that the person
// changed is added again; entries added go to the end. On success the host
// globals hold the list as written.
RememberedWrite merge_remembered_instances(session::Globals& g,
                                           const std::vector<RememberedInstance>& base,
                                           const std::vector<RememberedInstance>& edited);
struct LoadedInstances {
    long listed = 0;         // the count the INI file gives, read or not
    bool passwords = false;  // whether any password is remembered
};
// Reads every remembered instance into the host globals' list, each
// password left encrypted until it is read.
LoadedInstances load_remembered_instances(session::Globals& g);

}  // namespace nuvra::host
