#pragma once
// The signal combination search, run by nothing: a grid of three parameters (Sq, Fl, Sl), the
// mechanical signal generator run once per combination over the loaded periods, and the best
// combination by cumulative gain.
#include <QString>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace families::research {

// One combination of the grid.
struct SignalCombination {
    double Sq = 0; // the span of the closes' simple average: 1, 6, ... 96
    double Fl = 0; // the filter in percent above the average that opens and closes: 0.05 ... 1.5
    double Sl =
        0; // the widest stretch above the filter line, as a fraction of it, that still opens: 0.01 ... 0.1
};
// 20 x 11 x 10 = 2200 combinations, Sq outermost, Sl innermost; the steps are added in double
// precision as the grid's loops add them.
std::vector<SignalCombination> signalCombinationGrid();

enum class GeneratorSignal : uint8_t {
    None,
    Avoid,
    HoldLongPosition,
    OpenLongBuySignal,
    CloseLongSellSignal
};
QString generatorSignalText(GeneratorSignal s);

// Bars FirstBar..LastBar (kept inside the lists): "AVOID" while flat, "HoldLongPosition" while long;
// flat with A > B on an allowed bar opens ("OpenLongBuySignal"); long with A <= B closes
// ("CloseLongSellSignal"), never on the bar that opened. CumGain becomes the sum of the percent
// changes of A over the bars held from the bar before (a change from an A of 0 counts nothing).
// Signals (when not empty) receives each bar's signal.
void MechanicalSignalGenerator(QuintaroAnalysis& mf, double FirstBar, double LastBar,
                               std::span<const double> A, std::span<const double> B,
                               std::span<const bool> Allowed, double& CumGain, const QString& Label,
                               double Combination, std::span<GeneratorSignal> Signals = {});

struct SignalCombinationResult {
    double count = 0; // combinations in the grid
    int tested = 0;   // combinations run
    double BestGain = 0;
    std::optional<double> BSq, BFl, BSl;
};
// Runs the generator for each combination from bar 50 to PeriodenCounter with A the closes, B the
// average of Sq closes raised by Fl percent, and a bar allowed when the average is formed and the
// close is at most B x (1 + Sl). Only a strictly greater gain replaces the best (which starts at
// 0). Each combination is one trial: the search ends at the grid's end, after MaxTrials, or at the
// Stop button's flag.
SignalCombinationResult SignalCombinationSearch(QuintaroAnalysis& mf, int MaxTrials = INT_MAX);

} // namespace families::research
