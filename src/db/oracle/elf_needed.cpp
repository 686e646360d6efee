#include "db/oracle/elf_needed.hpp"

#include <link.h>

#include <cstring>
#include <fstream>

namespace nuvra::db {
namespace {

// No real library comes near these; a file that claims more is refused.
constexpr std::uint64_t kMaxHeaders = 4096;
constexpr std::uint64_t kMaxDynamic = 1 << 20;
constexpr std::uint64_t kMaxStrings = 16 << 20;

class ElfFile {
  public:
    explicit ElfFile(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        std::error_code error;
        size_ = std::filesystem::file_size(path, error);
        if (error) size_ = 0;
    }
    // Reads count bytes at offset; false when they are not all in the file.
    bool read(std::uint64_t offset, void* into, std::uint64_t count) {
        if (!in_ || offset > size_ || count > size_ - offset) return false;
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
        return static_cast<std::uint64_t>(in_.gcount()) == count;
    }

  private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

}  // namespace

std::vector<std::string> needed_libraries(const std::filesystem::path& path) {
    ElfFile file(path);
    ElfW(Ehdr) header{};
    if (!file.read(0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kClass ||
        header.e_ident[EI_DATA] != kData || header.e_phentsize != sizeof(ElfW(Phdr)) ||
        header.e_phnum > kMaxHeaders)
        return {};
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.read(header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr))))
        return {};

    const ElfW(Phdr)* dynamic = nullptr;
    for (const auto& s : segments)
        if (s.p_type == PT_DYNAMIC) dynamic = &s;
    if (!dynamic || dynamic->p_filesz > kMaxDynamic) return {};
    std::vector<ElfW(Dyn)> entries(dynamic->p_filesz / sizeof(ElfW(Dyn)));
    if (!file.read(dynamic->p_offset, entries.data(), entries.size() * sizeof(ElfW(Dyn))))
        return {};

    std::vector<std::uint64_t> needed;
    std::uint64_t strtab = 0, strsz = 0;
    for (const auto& e : entries) {
        if (e.d_tag == DT_NULL) break;
        if (e.d_tag == DT_NEEDED) needed.push_back(e.d_un.d_val);
        if (e.d_tag == DT_STRTAB) strtab = e.d_un.d_ptr;
        if (e.d_tag == DT_STRSZ) strsz = e.d_un.d_val;
    }
    if (needed.empty() || strsz == 0 || strsz > kMaxStrings) return {};

    // The string table is named by its address once loaded: find the loaded
    // segment that holds it and so its place in the file.
    std::uint64_t strings_at = 0;
    bool found = false;
    for (const auto& s : segments) {
        if (s.p_type != PT_LOAD || strtab < s.p_vaddr || strtab - s.p_vaddr >= s.p_filesz) continue;
        if (strsz > s.p_filesz - (strtab - s.p_vaddr)) return {};
        strings_at = s.p_offset + (strtab - s.p_vaddr);
        found = true;
        break;
    }
    if (!found) return {};
    std::string strings(strsz, '\0');
    if (!file.read(strings_at, strings.data(), strsz)) return {};

    std::vector<std::string> names;
    for (const auto offset : needed) {
        if (offset >= strsz) continue;
        const std::size_t end = strings.find('\0', offset);
        if (end == std::string::npos) continue;
        names.push_back(strings.substr(offset, end - offset));
    }
    return names;
}

}  // namespace nuvra::db
