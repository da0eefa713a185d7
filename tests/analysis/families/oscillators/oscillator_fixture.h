#pragma once
// The family fixture with what the oscillator tests add: whole bars, and the days the systems
// marked.
#include "../trend/family_fixture.h"
#include "kernel_versions.h"
#include <vector>

using test_support::withEveryKernelVersion;

class OscillatorTest : public FamilyTest {
public:
    struct Bar {
        double open, high, low, close;
    };

protected:
    // Days 1..n from the bars (1 January 2020 onwards).
    void setBars(const std::vector<Bar>& bars) {
        std::vector<double> closes;
        for (const Bar& b : bars)
            closes.push_back(b.close);
        setCloses(closes);
        for (size_t d = 0; d < bars.size(); ++d) {
            mf->OpenK[d + 1] = bars[d].open;
            mf->HighK[d + 1] = bars[d].high;
            mf->LowK[d + 1] = bars[d].low;
        }
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};
