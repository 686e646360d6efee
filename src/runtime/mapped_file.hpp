#pragma once
// A file's bytes mapped into memory, read-only, instead of copied: a large
// INI file is then read from the system's own cache of it, without a fresh
// page of this process's per 4 KiB.
//
// Promises: text() stays readable for the object's lifetime. Writers that
// replace the file (rename over it) leave the mapping as it was read. A file
// cut short in place by another program would make a read past its new end
// fault; such pages read as zeros instead and damaged() turns true, so a
// reader sees no more than a read() racing that writer would.
// Refuses: what cannot be mapped (open returns nullptr; read the file then).
#include <cstddef>
#include <memory>
#include <string_view>

namespace nuvra::runtime {

class MappedFile {
  public:
    // The first size bytes of the open file fd; nullptr when they cannot be mapped.
    static std::shared_ptr<const MappedFile> open(int fd, std::size_t size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return {data_, size_}; }
    // Whether some of it read as zeros because the file was cut short.
    bool damaged() const;

  private:
    MappedFile(const char* data, std::size_t size, int slot);
    const char* data_;
    std::size_t size_;
    int slot_;  // its place among the guarded mappings
};

}  // namespace nuvra::runtime
