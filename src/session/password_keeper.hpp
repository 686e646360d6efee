#pragma once
// Where the host keeps the remembered passwords the INI file refers to. The
// file holds each password in a stored form the host makes (remember_password): the
// password itself encrypted, or a reference to a place outside the file (the
// desktop keyring). The library never looks inside a stored form; it asks
// the keeper.
#include <optional>
#include <string>
#include <vector>

#include "session/remembered_list.hpp"

namespace nuvra::session {

class PasswordKeeper {
  public:
    virtual ~PasswordKeeper() = default;

    // The password a stored form holds; nullopt when it cannot be opened now
    // (another key, a keyring that is locked or gone).
    virtual std::optional<std::string> open(const std::string& stored) = 0;
    // Whether the same password, remembered again, keeps this stored form;
    // false when the host would now keep it elsewhere (a keyring appeared) or
    // holds it no more (another workbench on the same file let it go).
    virtual bool keeps(const std::string& stored) = 0;
    // Whether the stored form only refers to a password kept outside the file.
    virtual bool refers_outside(const std::string& stored) const = 0;
    // The INI file refers to this stored form no more: what is kept for it
    // outside the file goes.
    virtual void dropped(const std::string& stored) = 0;
};

// After a write of the remembered list: the keeper is told of each stored
// form that refers outside the file and that the file held before the write
// or that was made for it, and that the file no longer holds. Forms made for
// a write that never read the file are told too: they cannot be in it.
void drop_unreferenced(PasswordKeeper& keeper, const ListWrite& write,
                       const std::vector<std::string>& made);

}  // namespace nuvra::session
