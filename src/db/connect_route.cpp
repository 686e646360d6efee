#include "db/connect_route.hpp"

#include <cstdlib>

#include "db/local/local_server_file.hpp"

namespace nuvra::db {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Control characters belong to no connect identifier.
bool unprintable(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

bool names_local_server(std::string_view name, const std::filesystem::path& dir) {
    if (!valid_server_name(name)) return false;
    std::error_code ec;
    const auto file = server_file(dir, name);
    return file && std::filesystem::is_regular_file(*file, ec);
}

// What the client takes when no connect identifier is given.
std::string default_database() {
    for (const char* variable : {"TWO_TASK", "ORACLE_SID"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

}  // namespace

ConnectRoute route_connect_string(std::string_view server_name,
                                  const std::filesystem::path& local_servers) {
    if (server_name.starts_with('@')) server_name.remove_prefix(1);
    const std::string_view name = trim(server_name);
    if (unprintable(name)) return {ConnectRoute::Target::Refused, {}};
    if (name.empty()) {
        const std::string fallback = default_database();
        const std::string_view trimmed = trim(fallback);
        if (names_local_server(trimmed, local_servers))
            return {ConnectRoute::Target::Local, std::string(trimmed)};
        return {ConnectRoute::Target::Client, {}};
    }
    if (names_local_server(name, local_servers))
        return {ConnectRoute::Target::Local, std::string(name)};
    return {ConnectRoute::Target::Client, std::string(name)};
}

}  // namespace nuvra::db
