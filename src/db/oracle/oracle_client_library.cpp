#include "db/oracle/oracle_client_library.hpp"

#include <dlfcn.h>

#include <cstdlib>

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
        dlerror();
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure.messages.push_back(loader_message(name + ": cannot be opened"));
            continue;
        }
        oci::Api api;
        std::string why;
        ClientVersion version;
        if (resolve_all(handle, api, why)) {
            oci::sword patch = 0, port_update = 0;
            api.OCIClientVersion(&version.major, &version.minor, &version.update, &patch,
                                 &port_update);
            if (version.major >= kOldestClientMajor)
                return std::unique_ptr<OracleClientLibrary>(
                    new OracleClientLibrary(handle, name, api, version));
            why = "Oracle client " + std::to_string(version.major) + "." +
                  std::to_string(version.minor) + " is older than release " +
                  std::to_string(kOldestClientMajor);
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
}

}  // namespace nuvra::db
