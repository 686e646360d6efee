#include "db/oracle/tns_aliases.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "db/oracle/tnsnames_syntax.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

enum class Opened { Text, Skipped, TooLarge };

// The whole file, when it is a regular file (a FIFO or a device named by
// mistake must never block or flood the read). Its identity tells a file
// already read under another name.
Opened read_file(const std::filesystem::path& path, std::string& text,
                 std::pair<dev_t, ino_t>& identity) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Opened::Skipped;
    struct stat st {};
    Opened result = Opened::Skipped;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        identity = {st.st_dev, st.st_ino};
        result = static_cast<std::uintmax_t>(st.st_size) > kTnsFileLimit ? Opened::TooLarge
                                                                         : Opened::Text;
    }
    if (result == Opened::Text) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kTnsFileLimit)
            text.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 || text.size() > kTnsFileLimit) result = Opened::Skipped;
    }
    ::close(fd);
    return result;
}

class Reader {
  public:
    explicit Reader(TnsAliases& out) : out_(out) {}

    void read(const std::filesystem::path& path) {
        std::string text;
        std::pair<dev_t, ino_t> identity{};
        const Opened opened = read_file(path, text, identity);
        if (opened == Opened::Skipped || !read_.insert(identity).second) return;
        if (opened == Opened::TooLarge) {
            fault(path, 0, "larger than 16 MiB, not read");
            return;
        }
        const TnsFileText file = parse_tnsnames(text);
        for (const TnsEntry& entry : file.entries) {
            if (!entry.include.empty()) {
                std::filesystem::path named(entry.include);
                read(named.is_absolute() ? named : path.parent_path() / named);
                continue;
            }
            for (const std::string& name : entry.names)
                if (seen_.insert(upper(name)).second) out_.names.push_back(name);
        }
        if (file.fault) fault(path, file.fault->line, file.fault->reason);
    }

  private:
    void fault(const std::filesystem::path& path, int line, std::string reason) {
        if (!out_.fault) out_.fault = TnsFault{path, line, std::move(reason)};
    }

    TnsAliases& out_;
    std::set<std::pair<dev_t, ino_t>> read_;
    std::set<std::string> seen_;
};

}  // namespace

std::vector<std::filesystem::path> tns_admin_directories(std::string_view tns_admin,
                                                         const OracleClientSettings& settings) {
    if (!tns_admin.empty()) return {std::filesystem::path(tns_admin)};
    std::vector<std::filesystem::path> directories;
    for (const auto& home : {settings.library_dir, settings.oracle_home})
        if (!home.empty()) directories.push_back(home / "network" / "admin");
    return directories;
}

TnsAliases read_tns_aliases(const std::vector<std::filesystem::path>& directories) {
    TnsAliases aliases;
    for (const auto& directory : directories) {
        std::error_code error;
        const auto file = directory / "tnsnames.ora";
        if (!std::filesystem::is_regular_file(file, error)) continue;
        aliases.file = file;
        Reader(aliases).read(file);
        break;
    }
    return aliases;
}

TnsAliases read_tns_aliases(const OracleClientSettings& settings) {
    const char* tns_admin = std::getenv("TNS_ADMIN");
    return read_tns_aliases(tns_admin_directories(tns_admin ? tns_admin : "", settings));
}

}  // namespace nuvra::db
