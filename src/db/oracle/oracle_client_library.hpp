#pragma once
// Finding and opening the Oracle client library (libclntsh) at run time, so
// that the program builds and runs on machines without it.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/oracle/oci_declarations.hpp"

namespace nuvra::db {

// Where to look for the client.
struct OracleClientSettings {
    std::filesystem::path
        library_dir;  // set by the user (INI "Oracle", "client_dir"); may be empty
    std::filesystem::path oracle_home;  // $ORACLE_HOME; may be empty

    // library_dir as given, oracle_home from this process's environment.
    static OracleClientSettings from_environment(std::filesystem::path library_dir = {});
};

// The file names the client goes by, newest release first after the plain name.
const std::vector<std::string>& client_library_names();

// Every name to try, in order: the user's directory, the system's own search
// (bare names), then $ORACLE_HOME/lib.
std::vector<std::string> client_library_candidates(const OracleClientSettings& settings);

// Why no client could be used.
struct ClientLoadFailure {
    std::vector<std::string> tried;  // in the order tried
    std::vector<std::string>
        messages;         // one per name tried: the loader's text, or why it was refused
    std::string refused;  // the first library that opened but is no usable client
    // The first client found whose loading failed for a library it needs
    // (a companion such as libclntshcore.so.19.1, or libaio.so.1), and that library.
    std::string needs_client;
    std::string needs_library;
    // The release of the first client refused as too old ("18.3"), else empty.
    std::string too_old;

    // "tried a, b, c (first: <loader text>[; refused: <why>])"
    std::string summary() const;
};

struct ClientVersion {
    int major = 0;
    int minor = 0;
    int update = 0;
};

// The oldest client accepted: 19, the oldest release Oracle still supports,
// which reads EZConnect's parameters and talks to databases from 11.2 on.
inline constexpr int kOldestClientMajor = 19;

class OracleClientLibrary {
  public:
    // Tries the candidates in order; the first that opens, offers every entry
    // point and is new enough wins. A candidate in a directory gets the
    // libraries it needs from that directory first, each by its full path, as
    // Instant Client keeps them beside libclntsh without a run path to them.
    static std::expected<std::unique_ptr<OracleClientLibrary>, ClientLoadFailure> load(
        const OracleClientSettings& settings);
    // Tries exactly these names (what load() does with the candidates).
    static std::expected<std::unique_ptr<OracleClientLibrary>, ClientLoadFailure> load_first(
        const std::vector<std::string>& names);

    ~OracleClientLibrary();
    OracleClientLibrary(const OracleClientLibrary&) = delete;
    OracleClientLibrary& operator=(const OracleClientLibrary&) = delete;

    const oci::Api& api() const { return api_; }
    const ClientVersion& version() const { return version_; }
    const std::string& path() const { return path_; }

  private:
    OracleClientLibrary(void* handle, std::vector<void*> companions, std::string path,
                        const oci::Api& api, ClientVersion version)
        : handle_(handle),
          companions_(std::move(companions)),
          path_(std::move(path)),
          api_(api),
          version_(version) {}

    void* handle_;
    std::vector<void*> companions_;  // opened before the client, closed after it
    std::string path_;
    oci::Api api_;
    ClientVersion version_;
};

}  // namespace nuvra::db
