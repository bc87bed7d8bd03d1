#include "reduktion/Nebenlaeufig.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

namespace {

constexpr int kHoechstens = 16;  // beyond this the memory the pixels come from is the limit

// The processors this thread may run on: more threads than these would wait for each other.
int Prozessoren() {
#if defined(__linux__)
    cpu_set_t menge;
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) return CPU_COUNT(&menge);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void NebeneinanderAusfuehren(std::int64_t n, std::int64_t mindestens,
                             const std::function<void(std::int64_t von, std::int64_t bis)>& stueck) {
    if (n <= 0) return;
    const std::int64_t teile = std::clamp<std::int64_t>(n / std::max<std::int64_t>(mindestens, 1), 1,
                                                        std::min(Prozessoren(), kHoechstens));
    const auto grenze = [&](std::int64_t i) { return n * i / teile; };
    std::vector<std::exception_ptr> fehler(static_cast<std::size_t>(teile));
    const auto teil = [&](std::int64_t i) {
        try {
            stueck(grenze(i), grenze(i + 1));
        } catch (...) {
            fehler[std::size_t(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> helfer;
    std::int64_t i = 1;
    for (; i < teile; ++i) {
        try {
            helfer.emplace_back(teil, i);
        } catch (const std::exception&) {  // no thread (or no memory for one): this one does the rest
            break;
        }
    }
    teil(0);
    for (std::int64_t j = i; j < teile; ++j) teil(j);
    for (auto& t : helfer) t.join();
    for (const auto& f : fehler)
        if (f) std::rethrow_exception(f);
}
