#pragma once
// Where the workbench keeps a remembered password: in the desktop keyring
// where one takes it, the INI file then holding only "keyring:ID" (the
// item's id); else encrypted in the INI value itself ("v2:...", as
// host/scramble makes it). A password kept in the file moves into the keyring
// when it is remembered again and a keyring takes it; the encrypted copy goes
// only once the keyring has stored it. A keyring that is locked, refuses or
// does not answer is named once per run, and the file keeps the password.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/keyring.hpp"
#include "host/scramble.hpp"
#include "session/globals.hpp"
#include "session/password_keeper.hpp"

namespace nuvra::host {

inline constexpr std::string_view kKeyringMarker = "keyring:";

// Whether a setting's text switches the keyring off: "off" (or "no", "0",
// "false"), in any case.
bool keyring_switched_off(const std::string& setting);
// The keyring as the environment sets it: NUVRA_KEYRING=off switches it off.
KeyringSettings keyring_settings_from_environment(KeyringSettings base = {});

class RememberedPasswords : public session::PasswordKeeper {
  public:
    // Without settings the keyring is off: only the workbench's start-up
    // (host/startup) switches it on.
    explicit RememberedPasswords(KeyringSettings keyring = {.on = false});
    RememberedPasswords(const RememberedPasswords&) = delete;
    RememberedPasswords& operator=(const RememberedPasswords&) = delete;

    // Encrypted values are made and opened under this key file and label.
    void use_key_file(const std::filesystem::path& key_file, const std::string& code);
    void use_keyring(KeyringSettings settings) { keyring_ = Keyring(settings); }

    std::optional<std::string> open(const std::string& stored) override;
    bool keeps(const std::string& stored) override;
    bool refers_outside(const std::string& stored) const override;
    void dropped(const std::string& stored) override;

    // The stored form of password, remembered for user on instance: a
    // keyring item where a keyring takes it, else the encrypted value; "" for
    // "". Fails, saying why, when it can be kept nowhere.
    std::expected<std::string, std::string> make(const std::string& password,
                                                 const std::string& instance,
                                                 const std::string& user);

    // Who tells a person about the keyring. What there is to tell before one
    // is set waits for it. owner names the teller, so that only it unsets it.
    using Teller = std::function<void(const std::string& text)>;
    void tell_through(const void* owner, Teller teller);
    void stop_telling(const void* owner);
    // While held (as while the INI file is locked for a write of the list),
    // what there is to tell waits until the last hold is released, and the
    // passwords made meanwhile share one read of the key file, one key per
    // label and draws of many nonces; the keys are wiped at the release.
    void hold() { ++holds_; }
    void release();

  private:
    void trouble(const KeyringProblem& problem);
    void tell_waiting();
    void clear_dropped();
    Unscrambler* unscrambler();
    std::expected<std::string, std::string> encrypt(const std::string& password);

    Keyring keyring_;
    std::filesystem::path key_file_;
    std::string code_;
    std::optional<std::unique_ptr<Unscrambler>> unscrambler_;  // made when first needed
    std::optional<Scrambler> held_scrambler_;                  // while held, once needed
    Teller teller_;
    const void* teller_owner_ = nullptr;
    int holds_ = 0;
    std::vector<std::string> waiting_;
    std::vector<std::string> uncleared_;  // ids of items dropped that the keyring kept
    std::set<KeyringTrouble> told_;
};

// The keeper of g's remembered passwords, made (its keyring off) when g has
// none, over g's key file and label.
std::shared_ptr<RememberedPasswords> remembered_passwords(session::Globals& g);
// For reading: g's keeper, or one of its own over g's key file, keyring off.
std::shared_ptr<RememberedPasswords> remembered_passwords(const session::Globals& g);

}  // namespace nuvra::host
