#include "host/help_copy.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/help_file.hpp"
#include "runtime/file_descriptor.hpp"

namespace nuvra::host {
namespace {

namespace fs = std::filesystem;

// Beside the copy: the hash of the text the workbench wrote into it, so that
// a change the person made can be told from an older version's text.
constexpr const char* kWrittenSuffix = ".written";

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string hash_of(const std::string& text) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                       0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
}

// Writes text under a fresh name beside path (made here, so never a file or
// link someone put there) and renames it over path: readable by all, as help
// is, and writable by its owner only.
bool replace(const fs::path& path, const std::string& text) {
    std::string temp = path.string() + ".new-XXXXXX";
    runtime::FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    std::size_t done = 0;
    bool ok = ::fchmod(fd.get(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd.get()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool write_copy(const fs::path& copy, const std::string& text) {
    return replace(copy, text) && replace(copy.string() + kWrittenSuffix, hash_of(text) + "\n");
}

}  // namespace

fs::path installed_help_file() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path file = program.parent_path().parent_path() / "share" / "nuvra" / kHelpFileName;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

fs::path settle_help_file(const fs::path& data_dir, const fs::path& installed) {
    const fs::path copy = data_dir / kHelpFileName;
    if (sodium_init() < 0) return copy;
    const auto installed_text = installed.empty() ? std::nullopt : read_file(installed);
    const std::string& shipped = installed_text ? *installed_text : default_help_text();
    const fs::path shipped_file = installed_text ? installed : copy;

    const auto copied = read_file(copy);
    if (!copied) {
        write_copy(copy, shipped);
        return shipped_file;
    }
    const auto record = read_file(copy.string() + kWrittenSuffix);
    const std::string copied_hash = hash_of(*copied);
    // A copy without a record is ours only when it holds what we ship.
    const bool ours = record ? record->starts_with(copied_hash) : *copied == shipped;
    if (!ours) return copy;  // the person's own
    // The help installed now is the newer: an upgrade brings its text.
    if (*copied != shipped)
        write_copy(copy, shipped);
    else if (!record)
        replace(copy.string() + kWrittenSuffix, copied_hash + "\n");
    return shipped_file;
}

}  // namespace nuvra::host
