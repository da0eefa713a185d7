#include "platform/vector_state.h"

namespace platform {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
namespace {

bool processorHasAvx() {
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx");
    }();
    return avx;
}

[[gnu::target("avx")]] void zeroUpper() {
    __builtin_ia32_vzeroupper();
}

} // namespace

void clearUpperVectorState() {
    if (processorHasAvx()) zeroUpper();
}

bool upperVectorStateKnown() {
    static const bool known = [] {
        if (!processorHasAvx()) return false;
        // CPUID leaf 0xD, sub-leaf 1: EAX bit 2 is XGETBV with ECX = 1.
        unsigned eax = 0xD, ebx = 0, ecx = 1, edx = 0;
        asm volatile("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
        return (eax & 4u) != 0;
    }();
    return known;
}

bool upperVectorStateInUse() {
    if (!upperVectorStateKnown()) return false;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4u) != 0; // the AVX state component is not in its initial state
}
#else
void clearUpperVectorState() {}
bool upperVectorStateKnown() {
    return false;
}
bool upperVectorStateInUse() {
    return false;
}
#endif

} // namespace platform
