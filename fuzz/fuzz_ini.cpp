// The INI reader and writer: one write changes one entry. Input: section,
// key and value separated by \x01, then the file's bytes.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/profile.hpp"

namespace {

std::string ini_path;

std::string read_bytes() {
    std::ifstream in(ini_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

// A name as the reader compares it: blanks around it dropped, case ignored.
std::string folded(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    const auto last = s.find_last_not_of(" \t");
    std::string out(first == std::string_view::npos ? "" : s.substr(first, last - first + 1));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The section/key pairs a naive reading of the file names; reading each
// before and after the write shows whether the write touched it.
std::vector<std::pair<std::string, std::string>> probes(std::string_view file) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string section;
    std::size_t start = 0;
    while (start < file.size() && out.size() < 64) {
        std::size_t end = file.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(start, end - start);
        start = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close != std::string_view::npos) section = std::string(line.substr(1, close - 1));
        } else if (const auto eq = line.find('='); eq != std::string_view::npos) {
            std::string key(line.substr(0, eq));
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
            out.emplace_back(section, key);
        }
    }
    return out;
}

bool utf16(std::string_view file) {
    return file.starts_with("\xff\xfe") || file.starts_with("\xfe\xff");
}

// Everything of the old file outside the one entry changed is kept: what
// differs between old and new lies within one line of the old file.
void check_bytes_kept(std::string_view before, std::string_view after) {
    if (utf16(before)) return;  // lines are two-byte units there; the reads above cover it
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    if (removed.find_first_of("\r\n") != std::string_view::npos)
        fail("a write changed more than the one line of its entry");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/nuvra-fuzz-ini-XXXXXX";
    if (!::mkdtemp(dir)) fail("no temporary directory");
    ini_path = std::string(dir) + "/f.ini";
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(ini_path).parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string parts[3] = {"Logon", "Database", "DEMO"};
    for (auto& part : parts) {
        const auto cut = input.find('\x01');
        if (cut == std::string_view::npos) break;
        part = std::string(input.substr(0, cut));
        input.remove_prefix(cut + 1);
    }
    const auto& [section, key, value] = parts;
    {
        std::ofstream out(ini_path, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::string before = read_bytes();
    constexpr const char* kMissing = "\x02missing\x02";
    auto read = [](const std::string& s, const std::string& k) {
        return nuvra::runtime::ProfileString(ini_path, s, k, kMissing);
    };
    const auto others = probes(before);
    std::vector<std::string> old_values;
    for (const auto& [s, k] : others) old_values.push_back(read(s, k));

    const int written = nuvra::runtime::SetProfileString(ini_path, section, key, value);
    const std::string after = read_bytes();
    if (written != 1) {
        if (after != before) fail("a refused write changed the file");
        return 0;
    }
    // A value with blanks or quotes at its ends reads back trimmed or unquoted.
    const bool plain = value.find_first_of(" \t\"'") == std::string::npos;
    if (plain && read(section, key) != value) fail("the value written does not read back");
    for (std::size_t i = 0; i < others.size(); ++i) {
        const bool same_entry =
            folded(others[i].first) == folded(section) && folded(others[i].second) == folded(key);
        if (!same_entry && read(others[i].first, others[i].second) != old_values[i])
            fail("a write changed another entry");
    }
    check_bytes_kept(before, after);
    return 0;
}
