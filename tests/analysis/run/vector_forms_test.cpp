// The one choice of a kernel's form: each version of the series routines runs its own form, the
// AVX-512 version the AVX2 form where a kernel has no AVX-512 one.
#include "analysis/run/vector_forms.h"
#include "kernel_versions.h"
#include <gtest/gtest.h>

namespace {

// Each form adds its own base to x, so the hundreds or thousands digit of the result names the
// form that ran: with x = 7, portable gives 1007, AVX2 gives 2007 and AVX-512 gives 3007.
int portableForm(int x) {
    return 1000 + x;
}
[[gnu::target("avx2")]] int avx2Form(int x) {
    return 2000 + x;
}
[[gnu::target("avx512f")]] int avx512Form(int x) {
    return 3000 + x;
}
// Forced inline with no target of its own, so the lanes case gets its AVX2 form only through
// avx2Compiled; with x = 7, laneForm<2> gives 207 and laneForm<4> gives 407.
template <int W> [[gnu::always_inline]] inline int laneForm(int x) {
    return 100 * W + x;
}

TEST(VectorForms, EachVersionRunsItsFormAndAvx512TheAvx2OneWhereItHasNone) {
    using series::KernelVersion;
    struct Want {
        int threeForms, twoForms, lanes;
    };
    // The AVX-512 version expects 2007 and 407 for the two-form calls because those kernels have
    // no AVX-512 form and fall back to the AVX2 one.
    const auto want = [](KernelVersion v) {
        switch (v) {
        case KernelVersion::Portable:
            return Want{1007, 1007, 207};
        case KernelVersion::Avx2:
            return Want{2007, 2007, 407};
        case KernelVersion::Avx512:
            return Want{3007, 2007, 407};
        }
        // A version the switch does not list gets zeros, which no form returns for 7, so each of
        // its expectations fails.
        return Want{};
    };
    int versions = 0;
    test_support::withEveryKernelVersion([&] {
        const KernelVersion version = series::activeKernelVersion();
        const Want w = want(version);
        EXPECT_EQ((series::inVectorForm<&portableForm, &avx2Form, &avx512Form>(version, 7)), w.threeForms);
        EXPECT_EQ((series::inVectorForm<&portableForm, &avx2Form>(version, 7)), w.twoForms);
        EXPECT_EQ((series::inVectorForm<&laneForm<2>, series::avx2Compiled<&laneForm<4>>>(version, 7)),
                  w.lanes);
        EXPECT_EQ(series::avx2OrWider(version), version != KernelVersion::Portable);
        ++versions;
    });
    // Every supported version must have been run exactly once by withEveryKernelVersion.
    EXPECT_EQ(versions, static_cast<int>(series::supportedKernelVersions().size()));
}

} // namespace
