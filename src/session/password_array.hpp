#pragma once
// The host's array of remembered passwords (g_passwrd), 1-based and unbounded
// like every host array, read as plain text. The passwords remembered in the
// INI file are kept as stored there and each is opened when it is first read:
// a start with thousands of remembered instances opens the one the dialog
// shows, not all of them. The stored form stays known beside the plain text,
// so that a password remembered again unchanged is written as it was.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/text_list.hpp"

namespace nuvra::session {

class PasswordKeeper;

class PasswordArray {
  public:
    // The plain text of a stored password; "" when it does not open.
    using Opener = std::function<std::string(const std::string& stored)>;

    PasswordArray() = default;
    PasswordArray(std::initializer_list<std::string> passwords);
    // Stored passwords, each opened by opener when first read; "" is none.
    // Without an opener they are plain text.
    PasswordArray(std::vector<std::string> stored, std::shared_ptr<const Opener> opener);
    // The same, opened by the keeper. One that cannot be opened now (a locked
    // keyring) reads as "" and is tried again at the next read.
    static PasswordArray kept_by(std::shared_ptr<PasswordKeeper> keeper, runtime::TextList stored);

    long UpperBound() const { return static_cast<long>(size_); }
    // The plain text at index; "" outside 1..UpperBound.
    std::string get(long index) const;
    // The password at index as the INI file stores it; "" when that is not
    // known (a password typed and not stored, or none).
    std::string stored(long index) const;
    // Writing past the end extends the array with empty passwords; index < 1
    // throws std::out_of_range. The stored form is what the INI file now holds for it, if known.
    void set(long index, std::string password, std::string stored_form = {});

  private:
    // The passwords as given: stored forms where an opener opens them, else
    // plain text.
    runtime::TextList given_;
    bool plain_ = true;
    std::size_t size_ = 0;
    // Only the passwords read or set since, so that a list of thousands holds
    // what was shown, not all of them opened: the plain text, and for those
    // set, the stored form the INI file now holds ("" when not known).
    mutable std::unordered_map<std::size_t, std::string> opened_;
    std::unordered_map<std::size_t, std::string> stored_now_;
    std::function<std::optional<std::string>(const std::string& stored)> open_;
};

}  // namespace nuvra::session
