#pragma once
// A fresh directory for one test, removed with all it holds afterwards.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuvra::test {

class TempDir {
  public:
    explicit TempDir(std::string_view tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("nuvra-" + std::string(tag) + "-XXXXXX"))
                .string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace nuvra::test
