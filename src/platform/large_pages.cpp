#include "platform/large_pages.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__GLIBC__)
namespace {

// Blocks below this come from the heap instead of a mapping of their own.
constexpr int kOwnMappingFrom = 4 << 20;
// The heap grows by this much beyond each request, more than the analysis's working memory, so
// that nearly all of it is made in heap advised before it is touched...
constexpr int kGrowthStep = 160 << 20;
// ...and gives memory back only when this much lies free at its top.
constexpr int kKeptFree = 320 << 20;
// The allocator's own limit of blocks with mappings of their own.
constexpr int kMappingsAllowed = 65536;

// Where the heap begins, from the process's memory map; 0 when it has none.
uintptr_t heapStart() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    uintptr_t start = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        if (!std::strstr(line, "[heap]")) continue;
        start = uintptr_t(std::strtoull(line, nullptr, 16));
        break;
    }
    std::fclose(maps);
    return start;
}

// True once the allocator keeps what is freed (set by preferLargePages()).
bool heapKeepsFreedMemory = false;

// Sets the allocator up and returns where the heap begins: from now on the heap grows a whole step
// beyond what does not fit.
uintptr_t setUpHeap() {
    heapKeepsFreedMemory = true;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TOP_PAD, kGrowthStep);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
    return heapStart();
}

// Grows the heap by a whole step now: a block larger than the free space at the heap's top makes
// the heap take it and the step beyond it; freed, it stays with the heap, which keeps that much free.
void growHeap() {
    const size_t freeAtTop = mallinfo2().keepcost;
    if (freeAtTop >= size_t(kGrowthStep) / 2) return; // grown already
    // Half a step: more than the free blocks inside a heap that has served and freed a little can
    // hold, so it is cut from the top. A block of that size would get a mapping of its own and leave
    // the heap as it is: meanwhile no block gets one.
    mallopt(M_MMAP_MAX, 0);
    void* block = std::malloc(size_t(kGrowthStep) / 2);
    // The block is never used: the compiler must not drop the pair.
    asm volatile("" : : "r"(block) : "memory");
    std::free(block);
    mallopt(M_MMAP_MAX, kMappingsAllowed);
}

} // namespace

void preferLargePages() {
    static const bool advised = [] {
        const uintptr_t start = setUpHeap();
        if (start == 0) return false;
        growHeap();
        const auto end = uintptr_t(sbrk(0));
        if (end == uintptr_t(-1) || end <= start) return false;
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t from = start & ~(page - 1);
        // Refused where the system offers no large pages: the heap then stays as it was.
        return madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE) == 0;
    }();
    (void)advised;
}
void touchWorkingMemory(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
#else
    static bool touched = false;
    if (touched || !heapKeepsFreedMemory) return;
    touched = true;
    // Blocks below the size that gets a mapping of its own, so that they come from the heap and
    // freed go back to it; the heap keeps far more than this free at its top.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    static_assert(kBlock < std::size_t(kOwnMappingFrom));
    bytes = std::min(bytes, std::size_t(kKeptFree) / 2);
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (std::size_t done = 0; done < bytes; done += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block) break;
        // The system makes the whole pages of the block resident at once, without the program
        // writing them (the block's own edges are written by the allocator anyway); a system
        // without that call has the block written.
        const uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
        const uintptr_t to = (uintptr_t(block) + kBlock) & ~(page - 1);
#if defined(MADV_POPULATE_WRITE)
        const bool populated = madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
        const bool populated = false;
#endif
        if (!populated) {
            std::memset(block, 0, kBlock);
            // Written and freed unread: the compiler must not drop the writes.
            asm volatile("" : : "r"(block) : "memory");
        }
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
#endif
}
#else
void preferLargePages() {}
void touchWorkingMemory(std::size_t) {}
#endif

} // namespace platform
