// A yardstick for the start-up benchmark: the least any start-up with N
// remembered instances must do, written plainly. It reads the INI file whole,
// keeps each instance's name, connect string and user, and fills a list of
// the names, then prints how many it kept. With --rewrite it also does the
// least a logon that remembers something must: put the file back whole and
// atomically (written beside it, flushed, renamed over it). Where a
// program's fresh memory is dear, as on virtual machines, this alone grows
// with N and with the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool rewrite(const std::string& path, const std::string& text) {
    const std::string temp = path + ".least";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool rewriting = argc == 3 && std::string_view(argv[1]) == "--rewrite";
    if (argc != 2 && !rewriting) return 2;
    const std::string path = argv[argc - 1];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    if (::read(fd, text.data(), text.size()) != st.st_size) return 1;
    std::vector<std::string> names, connects, users, list;
    for (auto* column : {&names, &connects, &users, &list}) column->reserve(10000);
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key.starts_with("name_")) names.emplace_back(value);
        if (key.starts_with("connect_")) connects.emplace_back(value);
        if (key.starts_with("user_")) users.emplace_back(value);
    }
    for (const auto& name : names) list.push_back(name);
    std::printf("%zu\n", list.size());
    if (rewriting && !rewrite(path, text)) return 1;
    return connects.size() == names.size() && users.size() == names.size() ? 0 : 1;
}
