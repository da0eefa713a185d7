#pragma once
// Leaves the upper halves of the wide vector registers in use, as some library routines do, so a
// test can check that a step clears them (platform/vector_state.h). Only where the processor tells
// whether they are in use: a test skips itself elsewhere.
#include "platform/vector_state.h"

namespace test_support {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Not compiled for AVX, so that the compiler adds no clearing of its own on return.
[[gnu::noinline]] inline void leaveUpperVectorStateInUse() {
    if (!platform::upperVectorStateKnown()) return; // no AVX, or nothing to tell
    // An all-ones 256-bit register, as a wide routine leaves one behind.
    asm volatile("vpcmpeqd %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
}
#else
inline void leaveUpperVectorStateInUse() {}
#endif

} // namespace test_support
