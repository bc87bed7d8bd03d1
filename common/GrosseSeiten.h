// Memory for large arrays in huge pages where the kernel grants them: first touching
// tens of megabytes in 4 KiB pages costs as much as the work done on them.
#pragma once

#include <cstddef>
#include <new>

// Memory for `bytes` (aligned for any ordinary type), freed with GrossFreigeben; throws
// std::bad_alloc. Blocks of 4 MiB and more are aligned to 2 MiB and asked to be backed by
// huge pages.
void* GrossAnfordern(std::size_t bytes);
void GrossFreigeben(void* p) noexcept;

// An allocator for std::vector that takes its memory from GrossAnfordern.
template <class T>
struct GrosseSeitenAllokator {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    using value_type = T;
    GrosseSeitenAllokator() = default;
    template <class U>
    GrosseSeitenAllokator(const GrosseSeitenAllokator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(GrossAnfordern(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { GrossFreigeben(p); }
    template <class U>
    bool operator==(const GrosseSeitenAllokator<U>&) const {
        return true;
    }
};
