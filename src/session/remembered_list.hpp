#pragma once
// The remembered instances as the INI file keeps them: names and connect
// strings in section "Remembered Instances" (keys "count", "name_N",
// "connect_N"), user IDs and stored (encrypted) passwords in section
// "instance" ("user_N", "passwrd_N"). Every write of the list goes through
// edit_stored_list: it reads the list as the file holds it under the file's
// lock and writes only the keys that change, so that two workbenches on one
// file do not undo each other's writes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/profile.hpp"
#include "runtime/text_list.hpp"

namespace nuvra::runtime {
class ProfileText;
}

namespace nuvra::session {

inline constexpr const char* kRememberedSection = "Remembered Instances";
inline constexpr const char* kLogonSection = "instance";
// More are not read (a damaged count must not make start-up endless); start-up says so.
inline constexpr long kMaxRemembered = 10000;

struct StoredInstance {
    std::string name, connect, user;
    std::string password;  // as stored: encrypted, or a value another program wrote
    bool operator==(const StoredInstance&) const = default;
};

struct StoredList {
    std::vector<StoredInstance> entries;  // the listed ones, 1 to count
    // Entries past the count that hold something (a logon a workbench of
    // another platform remembered, say): not listed, and never written over.
    std::vector<StoredInstance> beyond;
    long listed = 0;  // the count the file gives, read or not
    // Per entry (the listed ones, then those beyond), a bit per key the file
    // has: name, connect, user, password.
    std::vector<unsigned char> present;
};

// The same in columns, one text list per key, as start-up keeps them: a list
// of thousands costs its characters, not four strings an entry. Read from the
// file, the texts stay where the file's text is kept (mapped or read), which
// the columns hold. No write takes a value from them: every write of the list
// reads the file again under its lock.
struct StoredColumns {
    StoredColumns() = default;  // not from braces: a list of entries is meant there
    runtime::TextList name, connect, user, password;  // the listed ones, then those beyond
    long listed = 0;                                  // the count the file gives
    std::size_t read = 0;                             // how many of them are listed
    std::vector<unsigned char> present;               // as StoredList's
};

StoredList read_stored_list(const std::string& ini);
StoredColumns read_stored_columns(const std::string& ini);
StoredList stored_list_of(const runtime::ProfileText& text);

// Whether two connect strings name the same server as a logon uses them:
// blanks around them, one leading "@" and case do not count.
bool same_connect(std::string_view a, std::string_view b);

// The position (from 1) of the entry with this name and connect string; the
// one at hint when that is such an entry; 0 when there is none.
long find_stored(const std::vector<StoredInstance>& entries, const std::string& name,
                 const std::string& connect, long hint = 0);

struct ListWrite {
    runtime::ProfileWrite write = runtime::ProfileWrite::unchanged;
    std::string unsafe;  // why no password could be written there; nothing was
    // The stored passwords the file held before the call and those it holds
    // after it, listed or not; nullopt when the file was never read (its lock
    // was not had).
    std::optional<std::vector<std::string>> held_before, held;
    bool written() const {
        return unsafe.empty() && (write == runtime::ProfileWrite::written ||
                                  write == runtime::ProfileWrite::unchanged);
    }
};
// The new list, given the list as the file holds it now; nullopt to leave the
// file alone. Called under the file's lock: it must not read or write
// profiles itself.
using ListEdit = std::function<std::optional<std::vector<StoredInstance>>(const StoredList& now)>;
// Writes what edit makes of the list in one replacement of the file. Keys of
// entries that do not change are not touched; an entry that changes gets all
// four of its keys; entries past the new end are blanked, up to the old count. A password is
// written only where no other user can read or replace the file (the file is then its owner's
// only).
ListWrite edit_stored_list(const std::string& ini, const ListEdit& edit,
                           std::chrono::milliseconds lock_wait = runtime::kProfileLockWait);

// What a person is told when a write of the list did not happen.
std::string list_write_problem(const std::string& ini, const ListWrite& write);

}  // namespace nuvra::session
