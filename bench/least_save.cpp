// Yardstick for saving the remembered list: the least a save of N instances
// must do, written plainly and linking nothing of the workbench. Each
// password is encrypted as the workbench stores it ("v2:" + base64url of the
// label + ":" + base64url of nonce and secretbox, under a key derived once
// from the file key and the label), the two sections are laid out, and the
// file is put back atomically (written beside it, flushed, renamed over it).
// Prints the number of instances written and the CPU seconds the save took,
// the program's loading and libsodium's start apart.
// usage: nuvra-least-save FILE N
#include <fcntl.h>
#include <sodium.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kLabel[] = "VKMP";
constexpr char kPassword[] = "WB_pw";
constexpr std::size_t kPasswordSize = sizeof kPassword - 1;
constexpr std::size_t kBoxSize =
    crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + kPasswordSize;
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

double cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string base64(const unsigned char* bytes, std::size_t size) {
    std::string text(sodium_base64_ENCODED_LEN(size, kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, kVariant);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

bool put_back(const std::string& path, const std::string& first, const std::string& second) {
    const std::string temp = path + ".least";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, first.data(), first.size()) == static_cast<ssize_t>(first.size()) &&
        ::write(fd, second.data(), second.size()) == static_cast<ssize_t>(second.size()) &&
        ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || sodium_init() < 0) return 2;
    const long count = std::atol(argv[2]);
    std::array<unsigned char, 32> file_key{};
    randombytes_buf(file_key.data(), file_key.size());

    const double start = cpu_seconds();
    std::array<unsigned char, crypto_secretbox_KEYBYTES> key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(kLabel),
                       sizeof kLabel - 1, file_key.data(), file_key.size());
    const std::string prefix =
        "v2:" + base64(reinterpret_cast<const unsigned char*>(kLabel), sizeof kLabel - 1) + ":";
    std::string names = "[Remembered Instances]\r\n", users = "[instance]\r\n";
    names.reserve(static_cast<std::size_t>(count) * 64 + 64);
    users.reserve(static_cast<std::size_t>(count) * 128 + 64);
    std::array<unsigned char, kBoxSize> box{};
    char line[256];
    char encoded[sodium_base64_ENCODED_LEN(kBoxSize, kVariant)];
    for (long i = 1; i <= count; ++i) {
        randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(kPassword), kPasswordSize,
                              box.data(), key.data());
        sodium_bin2base64(encoded, sizeof encoded, box.data(), box.size(), kVariant);
        int length = std::snprintf(line, sizeof line,
                                   "name_%ld=Instance %ld\r\nconnect_%ld=bench\r\n", i, i, i);
        names.append(line, static_cast<std::size_t>(length));
        length = std::snprintf(line, sizeof line, "user_%ld=WB\r\npasswrd_%ld=%s%s\r\n", i, i,
                               prefix.c_str(), encoded);
        users.append(line, static_cast<std::size_t>(length));
    }
    names += "count=" + std::to_string(count) + "\r\n";
    sodium_memzero(key.data(), key.size());
    if (!put_back(argv[1], names, users)) return 1;
    std::printf("%ld %.6f\n", count, cpu_seconds() - start);
    return 0;
}
