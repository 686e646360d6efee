// A small mutation fuzzer for the targets in this folder (GCC has no
// libFuzzer): each target defines LLVMFuzzerTestOneInput, as libFuzzer's
// would, so the targets also build with clang -fsanitize=fuzzer where the
// standard library allows. Run under the sanitizers, a failed property
// aborts; the input that did it is written beside the run first.
//
//   TARGET [--seconds N] [--seed S] [--dict FILE] CORPUS_DIR
//                                                mutate the corpus for N seconds
//                                                (FILE: words to insert, one
//                                                "quoted" word a line, as
//                                                libFuzzer's dictionaries)
//   TARGET FILE...                               run these inputs once each
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present when a sanitizer runtime is linked in.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*)(void));

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes current;  // the input being run, written out if it fails
std::string crash_file = "crash-input";
constexpr unsigned kInputSeconds = 10;  // one input running longer is a failure too

void save_current() {
    if (FILE* f = std::fopen(crash_file.c_str(), "wb")) {
        std::fwrite(current.data(), 1, current.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "fuzz: the failing input is in %s\n", crash_file.c_str());
    }
}

extern "C" void on_abort(int) {
    save_current();
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

extern "C" void on_timeout(int) {
    std::fprintf(stderr, "fuzz: one input ran longer than %u seconds\n", kInputSeconds);
    save_current();
    ::_exit(1);
}

void run(const Bytes& input) {
    current = input;
    ::alarm(kInputSeconds);
    LLVMFuzzerTestOneInput(current.data(), current.size());
    ::alarm(0);
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte flips, insertions, deletions, copies within the input and splices
// with another corpus entry; small inputs, as the targets parse lines.
// A dictionary line: optional name=, then a quoted word with \\, \" and \xNN.
bool parse_word(const std::string& line, Bytes& word) {
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) return false;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 >= close) {
            word.push_back(static_cast<std::uint8_t>(line[i]));
        } else if (line[i + 1] == 'x' && i + 3 < close) {
            word.push_back(
                static_cast<std::uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        } else {
            word.push_back(static_cast<std::uint8_t>(line[++i]));
        }
    }
    return true;
}

std::vector<Bytes> read_dictionary(const std::string& path) {
    std::vector<Bytes> words;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "fuzz: cannot read the dictionary " << path << "\n";
        std::exit(2);
    }
    for (std::string line; std::getline(in, line);)
        if (Bytes word; parse_word(line, word)) words.push_back(std::move(word));
    return words;
}

Bytes mutate(Bytes input, const std::vector<Bytes>& corpus, const std::vector<Bytes>& dictionary,
             std::mt19937_64& rng) {
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(rng);
    };
    static const char* const tokens[] = {
        "\r\n", "\n",       "\r",           "[",      "]",    "=",       "\"",    "'",    " ",
        ";",    "\xff\xfe", "\xef\xbb\xbf", "--",     "/*",   "*/",      "(",     ")",    ",",
        "@",    "\\",       "SELECT ",      " FROM ", "srv_", "sqlite_", "main.", "temp."};
    const int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        switch (pick(dictionary.empty() ? 5 : 7)) {
            case 0:
                if (!input.empty()) input[pick(input.size() - 1)] ^= std::uint8_t(1u << pick(7));
                break;
            case 1:
                if (!input.empty()) input[pick(input.size() - 1)] = std::uint8_t(pick(255));
                break;
            case 2: {
                const std::string t = tokens[pick(std::size(tokens) - 1)];
                input.insert(input.begin() + pick(input.size()), t.begin(), t.end());
                break;
            }
            case 3:
                if (!input.empty()) {
                    const std::size_t at = pick(input.size() - 1);
                    input.erase(input.begin() + at,
                                input.begin() + std::min(input.size(), at + 1 + pick(8)));
                }
                break;
            case 4: {
                const Bytes& other = corpus[pick(corpus.size() - 1)];
                if (other.empty()) break;
                const std::size_t from = pick(other.size() - 1);
                const std::size_t length = std::min(other.size() - from, 1 + pick(32));
                input.insert(input.begin() + pick(input.size()), other.begin() + from,
                             other.begin() + from + length);
                break;
            }
            case 6:
            case 7: {  // a word of the target's grammar, between blanks
                const Bytes& word = dictionary[pick(dictionary.size() - 1)];
                const std::size_t at = pick(input.size());
                input.insert(input.begin() + at, ' ');
                input.insert(input.begin() + at + 1, word.begin(), word.end());
                input.insert(input.begin() + at + 1 + word.size(), ' ');
                break;
            }
            default:
                if (!input.empty()) input.erase(input.begin() + pick(input.size() - 1));
        }
    }
    if (input.size() > 4096) input.resize(4096);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    ::signal(SIGABRT, on_abort);
    ::signal(SIGALRM, on_timeout);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current);

    double seconds = 0;
    std::uint64_t seed = std::random_device{}();
    std::vector<std::string> paths;
    std::vector<Bytes> dictionary;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--dict" && i + 1 < argc)
            dictionary = read_dictionary(argv[++i]);
        else
            paths.push_back(arg);
    }
    if (paths.empty()) {
        std::cerr << "usage: " << argv[0]
                  << " [--seconds N] [--seed S] [--dict FILE] CORPUS_DIR | FILE...\n";
        return 2;
    }
    std::vector<Bytes> corpus;
    for (const auto& path : paths) {
        if (!std::filesystem::is_directory(path)) {
            corpus.push_back(read_file(path));
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(path))
            corpus.push_back(read_file(entry.path()));
    }
    if (seconds <= 0) {  // replay
        for (const auto& input : corpus) run(input);
        std::cout << "fuzz: " << corpus.size() << " inputs ran\n";
        return 0;
    }
    if (corpus.empty()) corpus.emplace_back();
    crash_file = "crash-" + std::filesystem::path(argv[0]).filename().string();
    for (const auto& input : corpus) run(input);

    std::mt19937_64 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        const Bytes& parent =
            corpus[std::uniform_int_distribution<std::size_t>(0, corpus.size() - 1)(rng)];
        run(mutate(parent, corpus, dictionary, rng));
        ++runs;
    }
    std::cout << "fuzz: " << std::filesystem::path(argv[0]).filename().string() << ": " << runs
              << " inputs in " << seconds << " s, seed " << seed << ", no failure\n";
    return 0;
}
