#pragma once
// The analysis keeps hundreds of day series of 25,001 values. Touched for the first time page by
// page, they cost more than the first run's own work, and freed and taken again they cost it anew.
// Here the allocator is asked to serve such blocks from its heap, to grow the heap in large steps
// and to keep what is freed, and the system is asked to back the heap with large pages where it
// offers them. Nothing a program computes changes; only where its memory comes from.
#include <cstddef>

namespace platform {

// Called once at program start, before any working memory is made (later calls do nothing): sets
// the allocator up, grows the heap by one large step at once and asks for large pages over it, so
// that the working memory made later lies in advised heap.
void preferLargePages();

// Makes `bytes` of heap resident now (the system asked to provide the pages, or written once) and
// gives it back to the heap, which keeps it, so that the working memory a first analysis makes
// comes from pages already there instead of being faulted in page by page while it runs. The pages are those
// the analysis would take anyway, so the program's peak memory stays as it is. Once per process, after
// preferLargePages(); without it (or under an allocator of its own, as a sanitizer's) it does nothing, since
// freed blocks would not stay with the heap.
void touchWorkingMemory(std::size_t bytes);

} // namespace platform
