#pragma once
// How every kernel of the program with vector forms (series routines, families, transforms, charts,
// back test) picks one. A kernel has a portable form (two lanes, which every x86-64 processor has),
// a form compiled for AVX2 and, where the widest vectors pay, one compiled for AVX-512; the version
// the series routines run picks the form, so that the tests selecting each version reach each form
// of every kernel. Every form gives the portable form's bits.
//
//     return series::inVectorForm<&sumsPortable, &sumsAvx2, &sumsAvx512>(version, in, out, n);
//
// `version` is series::activeKernelVersion(), read once per calculation (or line, or block of
// days), never per day.
#include "analysis/run/series_routines.h"
#include <type_traits>
#include <utility>

namespace series {

// Whether `version` runs the forms compiled for AVX2: AVX2 does, and AVX-512, which runs all that
// AVX2 runs.
constexpr bool avx2OrWider(KernelVersion version) {
    return version >= KernelVersion::Avx2;
}

// Portable(args...), Avx2(args...) or Avx512(args...), as `version` asks; without an AVX-512 form
// (nullptr) that version runs the AVX2 form. Avx2 and Avx512 are compiled for their instruction
// sets: functions with the target attribute, or lane templates through avx2Compiled below.
template <auto Portable, auto Avx2, auto Avx512 = nullptr, class... Args>
[[gnu::always_inline]] inline auto inVectorForm(KernelVersion version, Args&&... args) {
    if constexpr (!std::is_null_pointer_v<decltype(Avx512)>) {
        if (version == KernelVersion::Avx512) return Avx512(std::forward<Args>(args)...);
    }
    if (avx2OrWider(version)) return Avx2(std::forward<Args>(args)...);
    return Portable(std::forward<Args>(args)...);
}

namespace detail {
template <auto Form> struct Avx2Compiled;
template <class R, class... A, R (*Form)(A...)> struct Avx2Compiled<Form> {
    [[gnu::target("avx2")]] static R call(A... args) { return Form(args...); }
};
} // namespace detail

// The AVX2 form of a lane template whose forms differ only in their lanes: `Form` (its wide
// instance, always_inline, so that it is compiled for AVX2 throughout) inside a function compiled
// for AVX2. For example inVectorForm<&daysOf<2>, avx2Compiled<&daysOf<4>>>(version, ...).
template <auto Form> inline constexpr auto avx2Compiled = &detail::Avx2Compiled<Form>::call;

} // namespace series
