/*
 * Searches a fixed grid of Sq, Fl and Sl for the combination whose long-only trading of the closes
 * earns the most. signalCombinationGrid builds the combinations. For each one,
 * SignalCombinationSearch builds three bar lists (the closes, a raised moving average and an
 * allowed flag) and hands them to MechanicalSignalGenerator. That generator walks the bars as a
 * flat or long state machine and sums the percent changes of the bars held. The search keeps the
 * best sum and reports progress through mf.Message after every trial.
 */
#include "analysis/families/research/research_signal_combination.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/research/research_table.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace families::research {

namespace {

// Joins the lines of the progress message with CR LF.
const QString kCombinationLineBreak = QStringLiteral("\r\n");

} // namespace

std::vector<SignalCombination> signalCombinationGrid() {
    std::vector<SignalCombination> grid;
    grid.reserve(2200);
    // Each value is the previous one plus the step in double precision, as the grid's loops add them.
    countedLoop(1, 100, 5, [&](double Sq) {
        return countedLoop(0.05, 1.5, 0.145, [&](double Fl) {
            return countedLoop(0.01, 0.1, 0.01, [&](double Sl) {
                grid.push_back({Sq, Fl, Sl});
                return true;
            });
        });
    });
    return grid;
}

QString generatorSignalText(GeneratorSignal s) {
    switch (s) {
    case GeneratorSignal::Avoid:
        return QStringLiteral("AVOID");
    case GeneratorSignal::HoldLongPosition:
        return QStringLiteral("HoldLongPosition");
    case GeneratorSignal::OpenLongBuySignal:
        return QStringLiteral("OpenLongBuySignal");
    case GeneratorSignal::CloseLongSellSignal:
        return QStringLiteral("CloseLongSellSignal");
    // None has no text and falls through to an empty string.
    case GeneratorSignal::None:
        break;
    }
    return {};
}

void MechanicalSignalGenerator(QuintaroAnalysis& mf, double FirstBar, double LastBar,
                               std::span<const double> A, std::span<const double> B,
                               std::span<const bool> Allowed, double& CumGain, const QString& /*Label*/,
                               double /*Combination*/, std::span<GeneratorSignal> Signals) {
    mf.Message(QStringLiteral("Mechanical Signal Generator"));
    CumGain = 0;
    // When any list is empty, held is -1, so last is -1 and the loop runs no bar.
    const double held = static_cast<double>(std::min({A.size(), B.size(), Allowed.size()})) - 1;
    const double last = std::min(std::floor(LastBar), held);
    // The upper bound never drops below 0, which keeps clamp's bounds in order; a FirstBar past
    // LastBar lands on last + 1 and runs nothing.
    const double first = std::clamp(std::ceil(FirstBar), 0.0, std::max(last + 1, 0.0));
    bool isLong = false;
    for (auto b = static_cast<int64_t>(first); b <= static_cast<int64_t>(last); ++b) {
        const auto bar = static_cast<size_t>(b);
        // A position held into this bar earns the bar's change.
        if (isLong && bar >= 1 && A[bar - 1] != 0) CumGain += (A[bar] - A[bar - 1]) / (A[bar - 1] / 100);
        // The gain is added before the signals are decided, so the opening bar earns nothing and
        // the closing bar earns its change. For example, a position opened at an A of 100 adds 2
        // when A reaches 102, then adds about -0.98 at 101 with A <= B, and closes.
        GeneratorSignal signal = isLong ? GeneratorSignal::HoldLongPosition : GeneratorSignal::Avoid;
        if (!isLong && A[bar] > B[bar] && Allowed[bar]) {
            signal = GeneratorSignal::OpenLongBuySignal;
            isLong = true;
        }
        // The check against OpenLongBuySignal keeps a bar that has just opened from closing on the
        // same bar.
        if (isLong && A[bar] <= B[bar] && signal != GeneratorSignal::OpenLongBuySignal) {
            signal = GeneratorSignal::CloseLongSellSignal;
            isLong = false;
        }
        if (bar < Signals.size()) Signals[bar] = signal;
    }
}

SignalCombinationResult SignalCombinationSearch(QuintaroAnalysis& mf, int MaxTrials) {
    const mainframe::RunScope scope(mf);
    SignalCombinationResult result;
    const std::vector<SignalCombination> grid = signalCombinationGrid();
    for (size_t k = 0; k < grid.size(); ++k) {
        // This first pass only counts the grid and reports each count, so result.count holds the
        // total before any trial is shown as "of" it.
        mf.calculation().ADD(result.count, 1);
        mf.Message(QStringLiteral("Building Combination : ") + vb::str(result.count));
    }
    const int N = periodsHeld(mf);
    std::vector<double> average(mainframe::kPriceArraySize), A(mainframe::kPriceArraySize),
        B(mainframe::kPriceArraySize);
    constexpr size_t kBars = mainframe::kPriceArraySize;
    const std::unique_ptr<bool[]> allowedData = std::make_unique<bool[]>(kBars);
    const std::span<const bool> allowed(allowedData.get(), kBars);
    for (size_t k = 0; k < grid.size(); ++k) {
        // The check comes before the increment, so tested never exceeds MaxTrials, and a MaxTrials
        // of 0 runs nothing.
        if (result.tested >= MaxTrials || mf.StopProcessFlag == -1) break;
        ++result.tested;
        const SignalCombination& c = grid[k];
        // Clearing all three lists keeps values from the previous combination out of the bars this
        // one does not set.
        std::fill(A.begin(), A.end(), 0.0);
        std::fill(B.begin(), B.end(), 0.0);
        std::fill_n(allowedData.get(), kBars, false);
        mf.MovingAverageSimple(c.Sq, N, average, mf.CloseK, 1);
        for (int bar = 1; bar <= N; ++bar) {
            const auto x = static_cast<size_t>(bar);
            A[x] = mf.CloseK[x];
            // Fl is a percent: an average of 200 with Fl 0.5 gives a B of 201.
            B[x] = average[x] * (1 + c.Fl / 100);
            // Sl is a fraction, not a percent: with a B of 201 and Sl 0.05, a close up to 211.05
            // may open. Bars before Sq are never allowed to open.
            allowedData[x] = bar >= c.Sq && A[x] <= B[x] * (1 + c.Sl);
        }
        double cum = 0;
        const QString label = QStringLiteral("Sq=") + vb::str(c.Sq) + QStringLiteral(" Fl=") + vb::str(c.Fl) +
                              QStringLiteral("Sl=") + vb::str(c.Sl);
        MechanicalSignalGenerator(mf, 50, mf.PeriodenCounter, A, B, allowed, cum, label,
                                  static_cast<double>(k + 1));
        // The comparison is strict and the best starts at 0, so a combination must gain more than
        // 0 to be kept. If none does, BSq, BFl and BSl stay empty and the message prints them as
        // 0.
        if (cum > result.BestGain) {
            result.BestGain = cum;
            result.BSq = c.Sq;
            result.BFl = c.Fl;
            result.BSl = c.Sl;
        }
        mf.Message(QStringLiteral("Test of Combination No : ") + vb::str(static_cast<double>(k + 1)) +
                   QStringLiteral(" of : ") + vb::str(result.count) + kCombinationLineBreak +
                   QStringLiteral("SqC = ") + vb::str(c.Sq) + QStringLiteral(" FlC = ") + vb::str(c.Fl) +
                   QStringLiteral(" SlC = ") + vb::str(c.Sl) + kCombinationLineBreak +
                   QStringLiteral("Kummulativer Gain Loss : ") + vb::str(vb::roundHalfEven(cum)) + u'%' +
                   kCombinationLineBreak + QStringLiteral("Best Gain Loss : ") +
                   vb::str(vb::roundHalfEven(result.BestGain)) + u'%' + kCombinationLineBreak +
                   QStringLiteral("BSq = ") + vb::str(result.BSq.value_or(0)) + QStringLiteral(" BFl = ") +
                   vb::str(result.BFl.value_or(0)) + QStringLiteral(" BSl = ") +
                   vb::str(result.BSl.value_or(0)));
    }
    return result;
}

} // namespace families::research
