// Yardstick for start-up: the least a start-up with N remembered instances
// must do, written plainly and linking nothing of the workbench. The INI file
// is mapped, not copied into fresh memory; each instance's name, connect
// string and user stays where the file has it, kept as an offset and a
// length; the number of instances kept is printed. Exit 1 when the file
// cannot be read or the three columns do not come out the same length.
// usage: nuvra-lean-startup INI
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct Span {
    std::uint32_t offset, length;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
    const auto size = static_cast<std::size_t>(st.st_size);
    const char* base = nullptr;
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) return 1;
        base = static_cast<const char*>(mapped);
    }
    std::vector<Span> names, connects, users;
    const std::string_view file(base, size);
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find('\n', at);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const Span value{static_cast<std::uint32_t>(line.data() + equals + 1 - base),
                         static_cast<std::uint32_t>(line.size() - equals - 1)};
        if (key.starts_with("name_"))
            names.push_back(value);
        else if (key.starts_with("connect_"))
            connects.push_back(value);
        else if (key.starts_with("user_"))
            users.push_back(value);
    }
    std::printf("%zu\n", names.size());
    return names.size() == connects.size() && names.size() == users.size() ? 0 : 1;
}
