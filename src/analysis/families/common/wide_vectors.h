#pragma once
// The two forms of the families' day loops: wide (four days to a vector, compiled for AVX2) and
// narrow (two days to a vector, which every x86-64 processor has). Both follow the series routines'
// version, so that the tests that select each version reach each form.
#include "analysis/run/series_routines.h"

namespace families {

// Whether the wide forms run: the series routines run a vector version. One load; read it once per
// calculation, not per day.
inline bool wideVectorsRun() {
#if defined(__x86_64__) || defined(__i386__)
    return series::activeKernelVersion() >= series::KernelVersion::Avx2;
#else
    return false;
#endif
}

namespace detail {
#if defined(__x86_64__) || defined(__i386__)
template <auto Wide, class... Args> [[gnu::target("avx2")]] auto wideForm(Args... args) {
    return Wide(args...);
}
#endif
} // namespace detail

// Wide(args...) compiled for AVX2 where `wide` (wideVectorsRun(), read by the caller), else
// Narrow(args...). Wide and Narrow are the same day loop with four and with two lanes; it must be
// always_inline, so that the wide form is compiled for AVX2 throughout.
template <auto Wide, auto Narrow, class... Args>
[[gnu::always_inline]] inline auto wideOrNarrow(bool wide, Args... args) {
#if defined(__x86_64__) || defined(__i386__)
    if (wide) return detail::wideForm<Wide>(args...);
#else
    (void)wide;
#endif
    return Narrow(args...);
}

} // namespace families
