#include "db/local/servers_directory.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

namespace nuvra::db {
namespace {

constexpr std::string_view kTemporary = ".db.new-";
constexpr std::string_view kBuilding = ".building-";

// The number `digits` is made of, 0 when it is not one.
long pid_of(std::string_view digits) {
    long pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return ec == std::errc{} && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

// The builder's id of a server being built: "NAME.building-PID".
long builder_of(std::string_view server_name) {
    const auto at = server_name.rfind(kBuilding);
    return at == std::string_view::npos ? 0 : pid_of(server_name.substr(at + kBuilding.size()));
}

// The writer's id of a temporary server file "NAME.db.new-PID[-wal|-shm]" or
// of a server being built "NAME.building-PID.db[-wal|-shm]".
long writer_of(std::string_view name) {
    for (std::string_view suffix : {"-wal", "-shm", "-journal"})
        if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    if (name.ends_with(".db")) {
        name.remove_suffix(3);
        return builder_of(name);
    }
    const auto at = name.rfind(kTemporary);
    return at == std::string_view::npos ? 0 : pid_of(name.substr(at + kTemporary.size()));
}

}  // namespace

std::error_code make_servers_directory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return {};
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::error_code(errno, std::generic_category());
    return {};
}

std::filesystem::path temporary_server_file(const std::filesystem::path& file) {
    auto temp = file;
    temp += ".new-" + this_process();
    return temp;
}

std::string building_server_name(std::string_view name) {
    return std::string(name) + std::string(kBuilding) + this_process();
}

bool is_building_server_name(std::string_view name) { return builder_of(name) != 0; }

void clear_dead_litter(const std::filesystem::path& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = writer_of(it->path().filename().native());
        if (pid != 0 && !process_alive(pid)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

bool process_alive(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string this_process() { return std::to_string(::getpid()); }

}  // namespace nuvra::db
