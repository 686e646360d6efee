#pragma once
// The remembered instances as this workbench holds them in memory.
//
// Owns: every remembered instance's name, connect string, user ID and
// password, and their count. It is the only writer of them: the host fills it
// from the INI file, the Connect event remembers a logon in it, a script adds
// to it; everyone else reads.
// Promises: the four 1-based columns the Connect dialog's code reads
// (g_instance, g_connect, g_user, g_passwrd) each run to count(), so an index
// in 1..count() reads every column, and one outside reads "". A password
// loaded as stored opens when first read.
// Refuses: remembering a logon for an index outside 1..count()
// (std::out_of_range).
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text_array.hpp"
#include "session/password_array.hpp"
#include "session/remembered_instance.hpp"
#include "session/remembered_list.hpp"

namespace nuvra::session {

class PasswordKeeper;

class InstanceList {
  public:
    InstanceList() = default;
    InstanceList(std::initializer_list<RememberedInstance> entries);

    // The whole list as the INI file stores it, each password opened through
    // keeper when first read (kept as stored when keeper is null).
    void load(std::vector<StoredInstance> stored, std::shared_ptr<PasswordKeeper> keeper);
    // The same from the file's columns: their listed entries.
    void load(StoredColumns stored, std::shared_ptr<PasswordKeeper> keeper);
    // One more instance at the end.
    void add(RememberedInstance entry);
    // The logon remembered for instance n; an empty user forgets it. stored is
    // the password as the INI file now holds it, if known.
    void remember(long n, std::string user, std::string password, std::string stored = {});

    long count() const { return names_.UpperBound(); }
    const runtime::TextArray& names() const { return names_; }
    const runtime::TextArray& connects() const { return connects_; }
    const runtime::TextArray& users() const { return users_; }
    const PasswordArray& passwords() const { return passwords_; }

    std::vector<RememberedInstance> entries() const;

  private:
    runtime::TextArray names_, connects_, users_;
    PasswordArray passwords_;
};

}  // namespace nuvra::session
