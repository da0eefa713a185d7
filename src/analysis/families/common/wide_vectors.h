#pragma once
// Whether the families' wide (four-day) vector loops run: on a processor with AVX2, and only while
// the series routines run their vector versions, so that the tests that select the portable
// routines cover the families' narrow loops too.
#include "analysis/run/series_routines.h"

namespace families {

inline bool wideVectorsRun() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool processorRuns = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return processorRuns && series::activeKernelVersion() != series::KernelVersion::Portable;
#else
    return false;
#endif
}

} // namespace families
