#pragma once
// Every allocation of the program counted: the C library's malloc, calloc, realloc and the aligned
// forms are replaced by ones that count each call and pass it on (operator new and Qt reach them
// too). Include this header in exactly one file of a program; `countedAllocations()` reads the count.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace counted_allocations_detail {
inline std::atomic<uint64_t> allocations{0};
} // namespace counted_allocations_detail

inline uint64_t countedAllocations() {
    return counted_allocations_detail::allocations.load(std::memory_order_relaxed);
}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
    counted_allocations_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    counted_allocations_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    counted_allocations_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    counted_allocations_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    counted_allocations_detail::allocations.fetch_add(1, std::memory_order_relaxed);
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) {
    __libc_free(block);
}
}
