#pragma once
// Runs a check once with every version of the series routines' vector kernels this processor runs.
// The families' own day loops follow the series routines' choice, so a check of a day loop against
// a plain loop covers each of its versions this way.
#include "analysis/run/series_routines.h"
#include <gtest/gtest.h>

namespace test_support {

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
