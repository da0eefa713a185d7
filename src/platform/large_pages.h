#pragma once
// The analysis keeps hundreds of day series of 25,001 values. Touched for the first time page by
// page, they cost more than the first run's own work, and freed and taken again they cost it anew.
// Here the allocator is asked to serve such blocks from its heap, to grow the heap in large steps
// and to keep what is freed, and the system is asked to back the heap with large pages where it
// offers them. Nothing a program computes changes; only where its memory comes from.
namespace platform {

// Call before and after making large working memory: the first call sets the allocator up, every
// call asks for large pages over the heap as it stands. Cheap when the heap has not grown.
void preferLargePages();

} // namespace platform
