#pragma once
// The desktop keyring: a Secret Service (GNOME Keyring, KWallet, KeePassXC)
// reached through libsecret on the session bus. Each remembered password is
// one item of the schema "org.nuvra.Workbench" in the default collection,
// with the attributes "instance" and "user" a person and tools such as
// secret-tool look it up by, and "id", which names the item from the INI file.
//
// Every call is bounded by a time-out: a keyring that does not answer in time
// is left (the call is cancelled) and not asked again in this run. Nothing
// here ever asks a person to unlock anything: a locked keyring is reported as
// locked.
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace nuvra::host {

inline constexpr const char* kKeyringSchema = "org.nuvra.Workbench";
inline constexpr const char* kSecretLibrary = "libsecret-1.so.0";

struct SecretApi;

struct KeyringSettings {
    bool on = true;                           // off: no keyring is asked
    std::chrono::milliseconds timeout{3000};  // the longest wait for one call
    std::string library = kSecretLibrary;     // opened when the keyring is first asked
};

enum class KeyringTrouble {
    absent,   // none runs here (no session bus, no Secret Service, no libsecret), or it is off
    locked,   // its default collection, or the item, is locked
    refused,  // it runs and would not (no default collection, an error)
    silent,   // it did not answer in time
};
struct KeyringProblem {
    KeyringTrouble trouble = KeyringTrouble::absent;
    // For a person: what failed ("it is locked"), or for silent when it did
    // not answer ("within 3 s").
    std::string why;
};

struct KeyringItem {
    std::string id, instance, user;
};

class Keyring {
  public:
    explicit Keyring(KeyringSettings settings = {}) : settings_(settings) {}

    const KeyringSettings& settings() const { return settings_; }
    // Whether this run may ask it at all: where not, every call below fails at
    // once, as absent (switched off, no session bus) or silent (it did not
    // answer before).
    bool may_ask() const { return !unusable(); }
    // Whether a password would be stored now.
    std::expected<void, KeyringProblem> ready();
    // Adds the item with this password.
    std::expected<void, KeyringProblem> store(const KeyringItem& item, const std::string& password);
    // The password of the item id; nullopt when there is no such item.
    std::expected<std::optional<std::string>, KeyringProblem> lookup(const std::string& id);
    // Deletes the item id; there being none is no error.
    std::expected<void, KeyringProblem> clear(const std::string& id);

    // What a person sees in the keyring's own window.
    static std::string label(const std::string& instance, const std::string& user);

  private:
    // Whether this run may ask the keyring at all; the problem when not.
    std::optional<KeyringProblem> unusable() const;
    // libsecret, opened at the first call that gets this far.
    std::expected<const SecretApi*, KeyringProblem> library();
    template <class T>
    std::expected<T, KeyringProblem> bounded(auto work);

    KeyringSettings settings_;
    bool silent_ = false;                       // it did not answer once: not asked again
    std::shared_ptr<const SecretApi> library_;  // null until opened
    std::string library_problem_;               // why it could not be opened
};

}  // namespace nuvra::host
