/*
 * Allocates with malloc or, for large blocks, with aligned memory; free releases both.
 */
#include "common/GrosseSeiten.h"

#include <sys/mman.h>

#include <cstdlib>

void* GrossAnfordern(std::size_t bytes) {
    constexpr std::size_t kGross = std::size_t(2) << 20;
    void* p = nullptr;
    if (bytes >= 2 * kGross) {
        // The size is rounded up to a multiple of the alignment: 5 MiB becomes 6 MiB.
        p = std::aligned_alloc(kGross, (bytes + kGross - 1) / kGross * kGross);
        if (p) madvise(p, bytes, MADV_HUGEPAGE);
    } else {
        // malloc(0) may return null, which would look like failure below.
        p = std::malloc(bytes ? bytes : 1);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

void GrossFreigeben(void* p) noexcept {
    std::free(p);
}
