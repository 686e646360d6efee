#include "db/oracle/oracle_client_library.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "db/oracle/elf_needed.hpp"

namespace nuvra::db {
namespace {

std::string loader_message(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

// Looks up one entry point; false with the loader's text when it is missing.
template <typename F>
bool resolve(void* handle, const char* name, F& into, std::string& why) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        why = "missing entry point " + std::string(name) + ": " + loader_message("not found");
        return false;
    }
    into = reinterpret_cast<F>(symbol);
    return true;
}

bool resolve_all(void* handle, oci::Api& api, std::string& why) {
    return resolve(handle, "OCIClientVersion", api.OCIClientVersion, why) &&
           resolve(handle, "OCIEnvNlsCreate", api.OCIEnvNlsCreate, why) &&
           resolve(handle, "OCIHandleAlloc", api.OCIHandleAlloc, why) &&
           resolve(handle, "OCIHandleFree", api.OCIHandleFree, why) &&
           resolve(handle, "OCIErrorGet", api.OCIErrorGet, why) &&
           resolve(handle, "OCIServerAttach", api.OCIServerAttach, why) &&
           resolve(handle, "OCIServerDetach", api.OCIServerDetach, why) &&
           resolve(handle, "OCISessionBegin", api.OCISessionBegin, why) &&
           resolve(handle, "OCISessionEnd", api.OCISessionEnd, why) &&
           resolve(handle, "OCIPasswordChange", api.OCIPasswordChange, why) &&
           resolve(handle, "OCIAttrSet", api.OCIAttrSet, why) &&
           resolve(handle, "OCIBreak", api.OCIBreak, why) &&
           resolve(handle, "OCIReset", api.OCIReset, why) &&
           resolve(handle, "OCITransCommit", api.OCITransCommit, why) &&
           resolve(handle, "OCIStmtPrepare2", api.OCIStmtPrepare2, why) &&
           resolve(handle, "OCIStmtRelease", api.OCIStmtRelease, why) &&
           resolve(handle, "OCIStmtExecute", api.OCIStmtExecute, why) &&
           resolve(handle, "OCIStmtFetch2", api.OCIStmtFetch2, why) &&
           resolve(handle, "OCIDefineByPos", api.OCIDefineByPos, why) &&
           resolve(handle, "OCIBindByName", api.OCIBindByName, why) &&
           resolve(handle, "OCIAttrGet", api.OCIAttrGet, why);
}

// The libraries a client in a directory is opened with, before it.
class Companions {
  public:
    // Opens, each by its full path and leaves first, what file needs from
    // dir (and what those need from there). The loader then finds them by
    // name when it opens the client, which it would not look for there.
    void open_needed(const std::filesystem::path& file, const std::filesystem::path& dir,
                     int depth = 0) {
        if (depth > 16) return;
        for (const auto& name : needed_libraries(file)) {
            if (name.find('/') != std::string::npos || !seen_.insert(name).second) continue;
            const auto path = dir / name;
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error)) continue;
            open_needed(path, dir, depth + 1);
            dlerror();
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))
                handles_.push_back(handle);
            else if (first_failure_.empty())
                first_failure_ = loader_message(path.string() + ": cannot be opened");
        }
    }
    // Opens the data library (libociei.so, or libociicus.so of Instant
    // Client Light) from dir: the client opens it later by its bare name,
    // which the loader then finds already there.
    void open_data_library(const std::filesystem::path& dir) {
        for (const char* name : {"libociei.so", "libociicus.so"}) {
            const auto path = dir / name;
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error)) continue;
            if (!seen_.insert(name).second) return;
            open_needed(path, dir);
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))
                handles_.push_back(handle);
            return;
        }
    }
    // The loader's text for the first companion that would not open.
    const std::string& first_failure() const { return first_failure_; }
    std::vector<void*> release() { return std::exchange(handles_, {}); }
    ~Companions() {
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
    }

  private:
    std::set<std::string> seen_;
    std::vector<void*> handles_;
    std::string first_failure_;
};

// The directory whose libraries a candidate needs: where the file really is
// (libclntsh.so may be a link into another directory); none for a bare name.
std::filesystem::path companion_dir(const std::string& name) {
    if (name.find('/') == std::string::npos) return {};
    std::error_code error;
    const auto real = std::filesystem::canonical(name, error);
    return error ? std::filesystem::path() : real.parent_path();
}

// The library the loader could not find, from its text
// ("[candidate: ]libclntshcore.so.19.1: cannot open shared object file: ..."),
// when it is another than the candidate itself.
std::string missing_library(const std::string& candidate, const std::string& text) {
    const std::string marker = ": cannot open shared object file";
    const auto at = text.find(marker);
    if (at == std::string::npos || at == 0) return {};
    const auto before = text.rfind(": ", at - 1);
    const auto from = before == std::string::npos ? 0 : before + 2;
    const std::string name = text.substr(from, at - from);
    if (name == candidate) return {};
    // The candidate must be there for a library it needs to be missing.
    std::error_code error;
    if (candidate.find('/') != std::string::npos && !std::filesystem::exists(candidate, error))
        return {};
    return std::filesystem::path(name).filename().string();
}

}  // namespace

OracleClientSettings OracleClientSettings::from_environment(std::filesystem::path library_dir) {
    OracleClientSettings settings;
    settings.library_dir = std::move(library_dir);
    if (const char* home = std::getenv("ORACLE_HOME")) settings.oracle_home = home;
    return settings;
}

const std::vector<std::string>& client_library_names() {
    static const std::vector<std::string> names{
        "libclntsh.so",      "libclntsh.so.23.1", "libclntsh.so.21.1", "libclntsh.so.19.1",
        "libclntsh.so.18.1", "libclntsh.so.12.1", "libclntsh.so.11.1", "libclntsh.so.10.1",
    };
    return names;
}

std::vector<std::string> client_library_candidates(const OracleClientSettings& settings) {
    std::vector<std::string> candidates;
    const auto& names = client_library_names();
    if (!settings.library_dir.empty())
        for (const auto& name : names) candidates.push_back((settings.library_dir / name).string());
    for (const auto& name : names) candidates.push_back(name);
    if (!settings.oracle_home.empty())
        for (const auto& name : names)
            candidates.push_back((settings.oracle_home / "lib" / name).string());
    return candidates;
}

std::string ClientLoadFailure::summary() const {
    std::string text = "tried ";
    for (std::size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : "") + tried[i];
    if (tried.empty()) text += "nothing";
    if (!messages.empty()) text += " (first: " + messages.front();
    if (!messages.empty() && !refused.empty() && refused != messages.front())
        text += "; refused: " + refused;
    if (!messages.empty()) text += ")";
    return text;
}

std::expected<std::unique_ptr<OracleClientLibrary>, ClientLoadFailure> OracleClientLibrary::load(
    const OracleClientSettings& settings) {
    return load_first(client_library_candidates(settings));
}

std::expected<std::unique_ptr<OracleClientLibrary>, ClientLoadFailure>
OracleClientLibrary::load_first(const std::vector<std::string>& names) {
    ClientLoadFailure failure;
    for (const auto& name : names) {
        failure.tried.push_back(name);
        Companions companions;
        const auto dir = companion_dir(name);
        if (!dir.empty()) companions.open_needed(name, dir);
        dlerror();
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // A companion that would not open says more than the client's
            // text, which names only the first library it did not find.
            std::string text = loader_message(name + ": cannot be opened");
            if (!companions.first_failure().empty()) text = companions.first_failure();
            if (!text.starts_with(name)) text = name + ": " + text;
            if (const auto missing = missing_library(name, text);
                !missing.empty() && failure.needs_library.empty()) {
                failure.needs_client = name;
                failure.needs_library = missing;
            }
            failure.messages.push_back(text);
            continue;
        }
        oci::Api api;
        std::string why;
        ClientVersion version;
        if (resolve_all(handle, api, why)) {
            oci::sword patch = 0, port_update = 0;
            api.OCIClientVersion(&version.major, &version.minor, &version.update, &patch,
                                 &port_update);
            if (version.major >= kOldestClientMajor) {
                if (!dir.empty()) companions.open_data_library(dir);
                return std::unique_ptr<OracleClientLibrary>(
                    new OracleClientLibrary(handle, companions.release(), name, api, version));
            }
            const std::string release =
                std::to_string(version.major) + "." + std::to_string(version.minor);
            why = "Oracle client " + release + " is older than release " +
                  std::to_string(kOldestClientMajor) + ", the oldest this program supports";
            if (failure.too_old.empty()) failure.too_old = release;
        } else {
            why = "not an Oracle client (" + why + ")";
        }
        dlclose(handle);
        failure.messages.push_back(name + ": " + why);
        if (failure.refused.empty()) failure.refused = failure.messages.back();
    }
    return std::unexpected(std::move(failure));
}

OracleClientLibrary::~OracleClientLibrary() {
    if (handle_) dlclose(handle_);
    for (auto it = companions_.rbegin(); it != companions_.rend(); ++it) dlclose(*it);
}

}  // namespace nuvra::db
