#include "host/remembered_passwords.hpp"

#include <sodium.h>

#include <array>
#include <cstdlib>

#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

bool is_marker(std::string_view stored) { return stored.starts_with(kKeyringMarker); }

// A name no other item has: 128 random bits, base64url.
std::string new_id() {
    if (sodium_init() < 0) return {};
    std::array<unsigned char, 16> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string id(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(id.data(), id.size(), bytes.data(), bytes.size(), variant);
    id.resize(id.find('\0'));
    return id;
}

std::string text_of(const KeyringProblem& problem) {
    const std::string off =
        " To stop using it, set keyring=off in section [Settings] of the INI file.";
    switch (problem.trouble) {
        case KeyringTrouble::locked:
            return "The desktop keyring is locked. Remembered passwords are kept in the "
                   "encrypted INI file instead until it is unlocked, and those kept in the "
                   "keyring cannot be read meanwhile." +
                   off;
        case KeyringTrouble::silent:
            return "The desktop keyring did not answer " + problem.why +
                   ". Remembered passwords are kept in the encrypted INI file instead until "
                   "the workbench starts again." +
                   off;
        case KeyringTrouble::refused:
        case KeyringTrouble::absent:
            break;
    }
    return "The desktop keyring cannot keep passwords (" + problem.why +
           "). Remembered passwords are kept in the encrypted INI file instead." + off;
}

std::string key_file_of(const session::Globals& g) { return g.g_directory_name + "nuvra.key"; }

}  // namespace

bool keyring_switched_off(const std::string& setting) {
    const std::string v = runtime::Trim(setting);
    for (const char* off : {"off", "no", "0", "false"})
        if (runtime::SameNoCase(v, off)) return true;
    return false;
}

KeyringSettings keyring_settings_from_environment(KeyringSettings base) {
    if (const char* value = std::getenv("NUVRA_KEYRING"); value && keyring_switched_off(value))
        base.on = false;
    return base;
}

RememberedPasswords::RememberedPasswords(KeyringSettings keyring) : keyring_(keyring) {}

void RememberedPasswords::use_key_file(const std::filesystem::path& key_file,
                                       const std::string& code) {
    if (key_file == key_file_ && code == code_) return;
    key_file_ = key_file;
    code_ = code;
    unscrambler_.reset();
    held_scrambler_.reset();
}

std::expected<std::string, std::string> RememberedPasswords::encrypt(const std::string& password) {
    if (holds_ == 0) return scramble(password, code_, key_file_);
    // A save of thousands of passwords reads and checks the key file once.
    if (!held_scrambler_) {
        auto file_key = load_or_create_key(key_file_);
        if (!file_key) return std::unexpected(file_key.error());
        held_scrambler_.emplace(*file_key);
        sodium_memzero(file_key->data(), file_key->size());
    }
    return (*held_scrambler_)(password, code_);
}

Unscrambler* RememberedPasswords::unscrambler() {
    if (!unscrambler_) {
        auto file_key = load_key(key_file_);
        if (file_key) {
            unscrambler_ = std::make_unique<Unscrambler>(*file_key);
            sodium_memzero(file_key->data(), file_key->size());
        } else {
            unscrambler_ = nullptr;
        }
    }
    return unscrambler_->get();
}

std::optional<std::string> RememberedPasswords::open(const std::string& stored) {
    if (stored.empty()) return std::string();
    if (!is_marker(stored)) {
        Unscrambler* u = unscrambler();
        return u ? (*u)(stored, code_) : std::nullopt;
    }
    const auto found = keyring_.lookup(stored.substr(kKeyringMarker.size()));
    if (!found) {
        trouble(found.error());
        return std::nullopt;
    }
    return *found;
}

bool RememberedPasswords::keeps(const std::string& stored) {
    if (stored.empty()) return true;
    if (is_marker(stored)) {
        // Gone when another workbench on this file stored the logon anew.
        const auto found = keyring_.lookup(stored.substr(kKeyringMarker.size()));
        if (found) return found->has_value();
        trouble(found.error());
        return true;
    }
    // An encrypted value moves into a keyring that takes passwords now.
    const auto ready = keyring_.ready();
    if (ready) return false;
    trouble(ready.error());
    return true;
}

bool RememberedPasswords::refers_outside(const std::string& stored) const {
    return is_marker(stored);
}

void RememberedPasswords::dropped(const std::string& stored) {
    if (!is_marker(stored)) return;
    uncleared_.push_back(stored.substr(kKeyringMarker.size()));
    clear_dropped();
}

void RememberedPasswords::clear_dropped() {
    // An item a locked keyring kept is cleared once it takes a change again.
    std::erase_if(uncleared_, [this](const std::string& id) {
        const auto cleared = keyring_.clear(id);
        if (!cleared) trouble(cleared.error());
        return cleared || cleared.error().trouble == KeyringTrouble::absent;
    });
}

std::expected<std::string, std::string> RememberedPasswords::make(const std::string& password,
                                                                  const std::string& instance,
                                                                  const std::string& user) {
    if (password.empty()) return std::string();
    // A keyring that may not be asked would refuse at once: no id is drawn for it.
    if (const std::string id = keyring_.may_ask() ? new_id() : std::string(); !id.empty()) {
        const auto stored = keyring_.store({id, instance, user}, password);
        if (stored) {
            if (!uncleared_.empty()) clear_dropped();
            return std::string(kKeyringMarker) + id;
        }
        trouble(stored.error());
    }
    auto made = encrypt(password);
    // The key file may have been made just now.
    if (made && unscrambler_ && !*unscrambler_) unscrambler_.reset();
    return made;
}

void RememberedPasswords::trouble(const KeyringProblem& problem) {
    if (problem.trouble == KeyringTrouble::absent || !told_.insert(problem.trouble).second) return;
    waiting_.push_back(text_of(problem));
    tell_waiting();
}

void RememberedPasswords::tell_waiting() {
    if (!teller_ || holds_ > 0) return;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& text : waiting) teller_(text);
}

void RememberedPasswords::tell_through(const void* owner, Teller teller) {
    teller_owner_ = owner;
    teller_ = std::move(teller);
    tell_waiting();
}

void RememberedPasswords::release() {
    if (holds_ > 0) --holds_;
    if (holds_ == 0) held_scrambler_.reset();
    tell_waiting();
}

void RememberedPasswords::stop_telling(const void* owner) {
    if (owner != teller_owner_) return;
    teller_owner_ = nullptr;
    teller_ = nullptr;
}

std::shared_ptr<RememberedPasswords> remembered_passwords(session::Globals& g) {
    auto keeper = std::dynamic_pointer_cast<RememberedPasswords>(g.password_keeper);
    if (!keeper) {
        keeper = std::make_shared<RememberedPasswords>();
        g.password_keeper = keeper;
    }
    keeper->use_key_file(key_file_of(g), g.scramble_code);
    return keeper;
}

std::shared_ptr<RememberedPasswords> remembered_passwords(const session::Globals& g) {
    auto keeper = std::dynamic_pointer_cast<RememberedPasswords>(g.password_keeper);
    if (!keeper) keeper = std::make_shared<RememberedPasswords>();
    keeper->use_key_file(key_file_of(g), g.scramble_code);
    return keeper;
}

}  // namespace nuvra::host
