#pragma once
// Reference loops the family tests compare against: written plainly, independent of the kernels.
#include <vector>

// The weighted average of `c` over `span` days for days span..n (newest day weighs the span, the
// oldest 1); 0 below the span.
inline std::vector<double> plainWeighted(const std::vector<double>& c, int span, int n) {
    std::vector<double> out(25001, 0.0);
    for (int t = span; t <= n; ++t) {
        double sum = 0, weights = 0;
        for (int i = 0; i < span; ++i) {
            sum += (span - i) * c[t - i];
            weights += span - i;
        }
        out[t] = sum / weights;
    }
    return out;
}
