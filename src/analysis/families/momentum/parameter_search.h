#pragma once
// What the random parameter searches of the momentum families share: a generator that tests seed,
// the draw of one value in a range, and the end of a search (the Stop button or the trial limit).
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/series_routines.h"
#include "platform/vbtext.h"
#include <cstdint>
#include <random>

namespace families {

// The trials a search runs unless told otherwise.
inline constexpr int kDefaultSearchTrials = 1000;

// Random values as RandomValueInRange draws them: low + r * (high - low + 1), rounded to `decimals`
// places (halves to even), r uniform in [0, 1). The same seed gives the same values.
class SearchDraws {
public:
    explicit SearchDraws(uint64_t seed = std::random_device{}()) : generator_(seed) {}
    double operator()(double high, double low, int decimals) {
        const double r = static_cast<double>(generator_() >> 11) * 0x1.0p-53;
        return series::randomValueInRange(high, low, decimals, r);
    }

private:
    std::mt19937_64 generator_;
};

// A search goes on while fewer than `maxTrials` trials ran and the Stop button was not pressed.
inline bool searchGoesOn(const QuintaroAnalysis& mf, double trials, int maxTrials) {
    return trials < maxTrials && mf.StopProcessFlag != -1;
}

// Runs `trial` until the search ends, showing the count of trials run on lblIndicatorValue3 after
// each; returns that count.
template <class Trial> double runParameterSearch(QuintaroAnalysis& mf, int maxTrials, Trial&& trial) {
    const mainframe::RunScope scope(mf);
    mf.setValueLabelVisible(ValueLabel::IndicatorValue3, true);
    double trials = 0;
    while (searchGoesOn(mf, trials, maxTrials)) {
        trial();
        trials += 1;
        mf.showValueLabel(ValueLabel::IndicatorValue3,
                          QStringLiteral("Anzahl Versuche : ") + vb::str(trials));
    }
    return trials;
}

} // namespace families
