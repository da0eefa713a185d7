#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/family_pass.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

struct NewLowSeries {
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    // The span the chart's index was made with in the pass open now: the system takes it where it
    // asks for the same span.
    PassShared<int> chartShared;
};

// The system's fixed span.
constexpr int kSystemSpan = 10;
NewLowSeries& newLowSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<NewLowSeries>();
}

constexpr NewLowTradingSystem kNewLowSystems[] = {
    {"NLBISTSLong1", &NLBISTSLong1, {}, true},
};

} // namespace

void NewLowBinaryIndexChartIndicator(QuintaroAnalysis& mf) {
    if (mf.NewLowBinaryIndexChartIndicatorOnOff == 0) return;
    NewLowSeries& s = newLowSeries(mf);
    std::vector<double>& index = s.chart;
    s.chartShared.forget();
    clearDays(index, lastDay(mf.PeriodenCounter));
    if (NewLowBinaryIndexCalculation(mf, mf.NewLowBinaryIndexChartIndicatorOnOff, 1, mf.PeriodenCounter,
                                     mf.NewLowBinaryIndexChartTimeSpan, mf.CloseK, 1, index))
        s.chartShared.made(mf, spanDays(mf.NewLowBinaryIndexChartTimeSpan));
}

std::span<const double> newLowBinaryIndexLine(QuintaroAnalysis& mf) {
    return newLowSeries(mf).chart;
}

bool NewLowBinaryIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                  double TimeSpan, std::span<const double> Prices, int16_t DrawOnOff,
                                  std::span<double> Index) {
    if (OnOff == 0) return false;
    if (!usableChartSpan(mf, QStringLiteral("New Low Binary Index calculation"),
                         "NewLowBinaryIndexChartTimeSpan", TimeSpan, 0))
        return false;
    const int span = spanDays(TimeSpan);
    const int last = std::min({lastDay(To), lastDay(mf.PeriodenCounter), static_cast<int>(Prices.size()) - 1,
                               static_cast<int>(Index.size()) - 1});
    const int first = std::max(lastDay(From), 1) + span + 1;
    // The window's highest price lies on its first day when no later day is strictly higher (the
    // earliest of equal highs counts), and day i is its lowest when it lies strictly below every
    // earlier day. An empty window (span 0) marks nothing.
    int i = first;
    if (span >= 1) {
        // Eight days side by side, two to a register, every comparison of the window made: on prices
        // that move at random the first comparisons of a day are coin tosses, dearer as jumps.
        using Pair = double __attribute__((vector_size(16)));
        using Mask = long long __attribute__((vector_size(16)));
        const double* p = Prices.data();
        const auto load = [](const double* at) {
            Pair v;
            __builtin_memcpy(&v, at, sizeof v);
            return v;
        };
        for (; i + 7 <= last; i += 8)
            for (int k = 0; k < 4; ++k) {
                const int day = i + 2 * k;
                const Pair today = load(p + day);
                const Pair opening = load(p + day - span + 1);
                Mask marked = Mask{} - 1;
                for (int back = 1; back < span; ++back)
                    marked &= load(p + day - back) > today;
                for (int back = 0; back < span - 1; ++back)
                    marked &= ~(load(p + day - back) > opening);
                Index[size_t(day)] = marked[0] ? -1 : 0;
                Index[size_t(day + 1)] = marked[1] ? -1 : 0;
            }
    }
    for (; i <= last; ++i) {
        const int start = i - span + 1;
        bool marked = span >= 1;
        const double today = Prices[size_t(i)];
        for (int d = start; marked && d < i; ++d)
            marked = Prices[size_t(d)] > today;
        const double opening = Prices[size_t(start)];
        for (int d = start + 1; marked && d <= i; ++d)
            marked = !(Prices[size_t(d)] > opening);
        Index[size_t(i)] = marked ? -1 : 0;
    }
    if (DrawOnOff == 1) {
        Index[1] = 0;
        Index[2] = 1;
        Index[3] = -1;
        const double pc = mf.PeriodenCounter;
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{Index, 1, pc}, Index, 4, pc, 12);
    }
    return true;
}

const std::span<const NewLowTradingSystem> newLowBinaryIndexTradingSystems = kNewLowSystems;

void NLBISTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const NewLowSystemParameters&) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        NewLowSeries& s = newLowSeries(mf);
        // The chart's index of this pass over the same closes and span marks the same days from the
        // first day a window fits (day span + 2); before it the chart holds its scale marks (days
        // 1..3), where the system's own index holds nothing.
        const int firstMarked = 1 + kSystemSpan + 1;
        const bool shared = s.chartShared.holds(mf, kSystemSpan);
        if (!shared) {
            clearDays(s.system, n);
            NewLowBinaryIndexCalculation(mf, 1, 1, mf.PeriodenCounter, kSystemSpan, mf.CloseK, 0, s.system);
        }
        mf.MovingAverageSimpleDays(10, mf.PeriodenCounter, s.average, mf.CloseK, 1);
        const std::vector<double>& index = shared ? s.chart : s.system;
        const std::vector<double>& close = mf.CloseK;
        const std::vector<double>& average = s.average;
        const auto entry = [&](int i) { return i >= firstMarked && index[size_t(i)] == -1; };
        const auto exit = [&](int i) { return crossesAbove(close, average, i); };
        // The first day follows the commodity channel index span, as the system always has.
        walkLongPositions(mf, walkDays(spanDays(mf.CCITimeSpan) + 1, n), {}, entry, exit);
    });
}

} // namespace families
