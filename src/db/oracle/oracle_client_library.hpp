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

    // "tried a, b, c (first: <loader text>[; refused: <why>])"
    std::string summary() const;
};

struct ClientVersion {
    int major = 0;
    int minor = 0;
    int update = 0;
};

// The oldest client accepted: OCI 8 is the first with the handle-based calls.
inline constexpr int kOldestClientMajor = 8;

class OracleClientLibrary {
  public:
    // Tries the candidates in order; the first that opens, offers every entry
    // point and is new enough wins.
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
    OracleClientLibrary(void* handle, std::string path, const oci::Api& api, ClientVersion version)
        : handle_(handle), path_(std::move(path)), api_(api), version_(version) {}

    void* handle_;
    std::string path_;
    oci::Api api_;
    ClientVersion version_;
};

}  // namespace nuvra::db
