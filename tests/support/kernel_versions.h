#pragma once
// Runs a check once with every version of the series routines' vector kernels this processor runs.
// Every vector form of the program (the families' day loops, the transforms, the charts' pixel
// placement, the back test's rounding) follows the series routines' choice, so a check of a form
// against its plain loop covers each of its versions this way.
#include "analysis/run/series_routines.h"
#include <gtest/gtest.h>

namespace test_support {

// The version's name in test names and messages.
inline const char* kernelVersionName(series::KernelVersion version) {
    switch (version) {
    case series::KernelVersion::Portable:
        return "Portable";
    case series::KernelVersion::Avx2:
        return "Avx2";
    case series::KernelVersion::Avx512:
        return "Avx512";
    }
    return "?";
}

// `version` selected while this lives (where the processor runs it), the version before restored
// after.
class KernelVersionScope {
public:
    explicit KernelVersionScope(series::KernelVersion version)
        : kept_(series::activeKernelVersion()), selected_(series::selectKernelVersion(version)) {}
    ~KernelVersionScope() { series::selectKernelVersion(kept_); }
    KernelVersionScope(const KernelVersionScope&) = delete;
    KernelVersionScope& operator=(const KernelVersionScope&) = delete;
    bool selected() const { return selected_; }

private:
    series::KernelVersion kept_;
    bool selected_;
};

// `check` once per version; the version in use is restored however the check ends.
template <class Check> void withEveryKernelVersion(Check check) {
    struct KeptVersion {
        series::KernelVersion version = series::activeKernelVersion();
        ~KeptVersion() { series::selectKernelVersion(version); }
    } kept;
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        SCOPED_TRACE(testing::Message() << "kernel version " << static_cast<int>(version));
        check();
    }
}

} // namespace test_support
