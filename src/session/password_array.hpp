#pragma once
// The host's array of remembered passwords (g_passwrd), 1-based and unbounded
// like every host array, read as plain text. The passwords remembered in the
// INI file are opened one by one, when each is first read: a start with
// thousands of remembered instances opens the one the dialog shows.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nuvra::session {

class PasswordArray {
  public:
    // The plain text of remembered password `index`; "" when there is none
    // or it does not open.
    using Opener = std::function<std::string(long index)>;

    PasswordArray() = default;
    PasswordArray(std::initializer_list<std::string> passwords);
    // `count` passwords, those marked in `remembered` opened by opener when first
    // read, the others empty.
    PasswordArray(long count, std::vector<bool> remembered, std::shared_ptr<const Opener> opener);

    long UpperBound() const { return count_; }
    // The plain text at index; "" outside 1..UpperBound.
    std::string get(long index) const;
    // Writing past the end extends the array with empty passwords. Index must be >= 1.
    void set(long index, std::string password);

  private:
    long count_ = 0;
    mutable std::unordered_map<long, std::string> texts_;  // what is set or opened; others are ""
    mutable std::vector<bool> unopened_;                   // by index - 1
    std::shared_ptr<const Opener> opener_;
};

}  // namespace nuvra::session
