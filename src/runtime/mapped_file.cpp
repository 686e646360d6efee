#include "runtime/mapped_file.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace nuvra::runtime {

namespace {

// The mappings a bus error may hit. A signal handler can only reach
// process-wide state, so this is process-wide, like the signal itself.
struct Guarded {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> damaged{false};
};
constexpr int kSlots = 64;
std::array<Guarded, kSlots>& guarded() {
    static std::array<Guarded, kSlots> slots;
    return slots;
}

struct sigaction& previous_handler() {
    static struct sigaction previous {};
    return previous;
}

void on_bus_error(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded& g : guarded()) {
        const auto begin = g.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= g.end.load(std::memory_order_acquire)) continue;
        // The file was cut short under the mapping: the page past its end
        // reads as zeros from now on, and the read that faulted runs again.
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        void* start = reinterpret_cast<void*>(at & ~(page - 1));
        if (::mmap(start, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            break;
        g.damaged.store(true, std::memory_order_release);
        return;
    }
    // Not ours: as it would have been without this handler.
    const struct sigaction& previous = previous_handler();
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
    } else {
        ::sigaction(SIGBUS, &previous, nullptr);  // the fault comes again and ends the process
    }
}

bool install_handler() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = on_bus_error;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &previous_handler()) == 0;
    }();
    return installed;
}

}  // namespace

std::shared_ptr<const MappedFile> MappedFile::open(int fd, std::size_t size) {
    if (size == 0 || !install_handler()) return nullptr;
    int slot = 0;
    for (; slot < kSlots; ++slot) {
        bool free = false;
        if (guarded()[static_cast<std::size_t>(slot)].used.compare_exchange_strong(free, true))
            break;
    }
    if (slot == kSlots) return nullptr;
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    Guarded& g = guarded()[static_cast<std::size_t>(slot)];
    if (data == MAP_FAILED) {
        g.used.store(false);
        return nullptr;
    }
    g.damaged.store(false);
    g.end.store(reinterpret_cast<std::uintptr_t>(data) + size, std::memory_order_release);
    g.begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const char*>(data), size, slot));
}

MappedFile::MappedFile(const char* data, std::size_t size, int slot)
    : data_(data), size_(size), slot_(slot) {}

MappedFile::~MappedFile() {
    Guarded& g = guarded()[static_cast<std::size_t>(slot_)];
    g.begin.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), size_);
    g.end.store(0);
    g.used.store(false);
}

bool MappedFile::damaged() const {
    return guarded()[static_cast<std::size_t>(slot_)].damaged.load(std::memory_order_acquire);
}

}  // namespace nuvra::runtime
