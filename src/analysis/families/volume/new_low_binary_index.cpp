#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include <cstring>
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

// The marks of whole blocks of days from `first` on while a block ends by `last`; returns the first
// day left. The window's highest price lies on its first day when no later day is strictly higher
// (the earliest of equal highs counts), and day i is its lowest when it lies strictly below every
// earlier day. Days side by side, W to a vector, every comparison of the window made: on prices that
// move at random the first comparisons of a day are coin tosses, dearer as jumps. span >= 1.
template <int W>
[[gnu::always_inline]] inline int markedDays(const double* p, double* index, int span, int first, int last) {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long M __attribute__((vector_size(W * sizeof(long long))));
    constexpr int kVectors = 4;
    constexpr int kDays = W * kVectors;
    int i = first;
    for (; i + kDays - 1 <= last; i += kDays) {
        for (int k = 0; k < kVectors; ++k) {
            const int day = i + k * W;
            V today, opening;
            std::memcpy(&today, p + day, sizeof today);
            std::memcpy(&opening, p + day - span + 1, sizeof opening);
            M marked = M{} - 1;
            for (int back = 1; back < span; ++back) {
                V v;
                std::memcpy(&v, p + day - back, sizeof v);
                marked &= v > today;
            }
            for (int back = 0; back < span - 1; ++back) {
                V v;
                std::memcpy(&v, p + day - back, sizeof v);
                // Named: GCC takes the comparison of a vector type that hangs on W for a bool.
                const M higher = v > opening;
                marked &= ~higher;
            }
            long long lanes[W];
            std::memcpy(lanes, &marked, sizeof lanes);
            for (int lane = 0; lane < W; ++lane)
                index[day + lane] = lanes[lane] ? -1 : 0;
        }
    }
    return i;
}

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
    if (span >= 1)
        i = series::inVectorForm<&markedDays<2>, series::avx2Compiled<&markedDays<4>>>(
            series::activeKernelVersion(), Prices.data(), Index.data(), span, first, last);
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

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry newLowBinaryIndexRow{
    "NewLowBinaryIndexMainControl",
    "new-low binary index",
    "families/volume",
    &families::NewLowBinaryIndexChartIndicator,
    &mainframe::MainframeVariables::NewLowBinaryIndexChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::newLowBinaryIndexTradingSystems>,
    &mainframe::MainframeVariables::NewLowBinaryIndexSTSOnOff};

} // namespace families
