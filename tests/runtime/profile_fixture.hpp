#pragma once
// A directory holding one profile, with helpers to write and read its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.hpp"

namespace nuvra::runtime {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { ini = (dir / "nuvra.ini").string(); }

    // Replaces the profile as an editor would, so the new text is a new file.
    void write(const std::string& bytes) { write(ini, bytes); }
    static void write(const std::string& path, const std::string& bytes) {
        const std::string temp = path + ".edit";
        std::ofstream(temp, std::ios::binary) << bytes;
        fs::rename(temp, path);
    }
    std::string read() const { return read(ini); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static unsigned mode_of(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 0777;
    }
    // Files in the directory other than the profile.
    std::vector<std::string> strays() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const auto name = entry.path().filename().string();
            if (name != "nuvra.ini") out.push_back(name);
        }
        return out;
    }

    nuvra::test::TempDir temp{"profile"};
    fs::path dir = temp.path();
    std::string ini;
};

}  // namespace nuvra::runtime
