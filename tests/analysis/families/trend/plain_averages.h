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

struct PlainMarks {
    std::vector<int> opens, exits;
};

// A position-keeping long walk over days first..last as written plainly: the entry while flat, the
// exit while long, then the profit stop and the stop loss on the move of the close since the entry.
template <class Entry, class Exit>
PlainMarks plainLongWalk(const std::vector<double>& close, int first, int last, Entry entry, Exit exit,
                         bool profitStopOn, double profitStop, bool stopLossOn, double stopLoss) {
    PlainMarks m;
    bool held = false;
    double e = 0;
    for (int t = first; t <= last; ++t) {
        if (!held && entry(t)) {
            m.opens.push_back(t);
            held = true;
            e = close[t];
        }
        if (held && exit(t)) {
            m.exits.push_back(t);
            held = false;
        }
        const double gain = (close[t] - e) / (e / 100);
        if (held && profitStopOn && gain > profitStop) {
            m.exits.push_back(t);
            held = false;
        }
        if (held && stopLossOn && gain < stopLoss) {
            m.exits.push_back(t);
            held = false;
        }
    }
    return m;
}
