/*
 * Has a thread populate the buffer's whole pages in 2 MiB pieces until the end, a refused call or
 * the destructor's halt flag. The buffer must outlive the object, as the thread may touch it until
 * the join.
 */
#include "common/SeitenVorab.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>

SeitenVorab::SeitenVorab(void* anfang, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t kAb = std::size_t(8) << 20;
    static constexpr std::uintptr_t kStueck = std::uintptr_t(2) << 20;
    cpu_set_t menge;
    if (bytes < kAb || sched_getaffinity(0, sizeof menge, &menge) != 0 || CPU_COUNT(&menge) < 2) return;
    const auto seite = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Start rounded up, end rounded down: madvise needs an aligned address. With 4096-byte pages a
    // start of 5000 becomes 8192.
    const std::uintptr_t von = (std::uintptr_t(anfang) + seite - 1) / seite * seite;
    const std::uintptr_t bis = (std::uintptr_t(anfang) + bytes) / seite * seite;
    try {
        faden_ = std::thread([this, von, bis] {
            // Front to back, as the rows are filled; a kernel without the call refuses the first piece.
            for (std::uintptr_t p = von; p < bis && !halt_.load(std::memory_order_relaxed); p += kStueck)
                if (madvise(reinterpret_cast<void*>(p), std::min<std::uintptr_t>(kStueck, bis - p),
                            MADV_POPULATE_WRITE) != 0)
                    break;
        });
    } catch (const std::exception&) {  // no thread: the pages come as they are written
    }
#else
    static_cast<void>(anfang), static_cast<void>(bytes);
#endif
}

SeitenVorab::~SeitenVorab() {
    // Relaxed is enough, as the flag hands over no data; the join waits for at most the piece in
    // progress.
    halt_.store(true, std::memory_order_relaxed);
    if (faden_.joinable()) faden_.join();
}
