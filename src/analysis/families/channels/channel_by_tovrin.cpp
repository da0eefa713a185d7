#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using channels::kOpen;
using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// Working tables, sized to the file and its extension on every run and reused.
struct TovrinTables {
    std::vector<double> extended; // the closes and SpanTo days of the last close
    std::vector<double> sum;      // the spectrum sum
    std::vector<double> middle;   // the middle line over the extended days
    std::vector<double> above, below;
    std::vector<double> levels, roundedLevels;
    std::vector<double> countAbove, countBelow;
    // The lines of the chart part or the system, fresh for every run.
    channels::ChannelLines lines;
};
TovrinTables& tovrinTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<TovrinTables>();
}

constexpr TovrinTradingSystem kTovrinSystems[] = {
    {"ChannelByTovrinSTSLong", &ChannelByTovrinSTSLong, {}, false},
};

bool wholeSpan(double span) {
    return span >= 1 && span <= kSeriesSize - 1 && span == std::floor(span);
}

// One past the furthest day a calculation up to span `to` writes into its lines: the middle line
// reaches `to` days past the last loaded day.
size_t tovrinWriteEnd(const QuintaroAnalysis& mf, double to) {
    return size_t(periodsHeld(mf)) + size_t(std::max(spanDays(to), 0)) + 2;
}

void fill(std::vector<double>& v, size_t size) {
    v.assign(size, 0.0);
}

} // namespace

// Every division and addition of the sums as written, each rounded on its own.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")
namespace {

// Days d to d + W x N - 1 of the sums, W days to a register and N registers side by side, each lane
// one day in the plain order of its spans. The divisions of the spans are what the days wait on: the
// wider the register, the more of them the processor takes at once.
template <int W, int N>
[[gnu::always_inline]] inline void spectrumBlock(const double* in, int SpanFrom, int SpanTo, int d,
                                                 double* sum) {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    V window[N], total[N];
    for (int k = 0; k < N; ++k) {
        __builtin_memcpy(&window[k], in + d + W * k, sizeof(V));
        total[k] = V{};
    }
    for (int span = 1; span <= SpanTo; ++span) {
        if (span >= SpanFrom) {
            const double divisor = span;
            for (int k = 0; k < N; ++k)
                total[k] = total[k] + 1.0 * window[k] / divisor;
        }
        if (span == SpanTo) break;
        for (int k = 0; k < N; ++k) {
            V back;
            __builtin_memcpy(&back, in + d + W * k - span, sizeof back);
            window[k] = window[k] + back;
        }
    }
    __builtin_memcpy(sum + d, total, sizeof total);
}

// Every day from SpanTo to LastDay: blocks of W x N days, then of W days; the few days left are
// the last W days worked again as one block where there are W days at all (a day's lane gives the
// same bits in any block), else one by one.
template <int W, int N>
[[gnu::always_inline]] inline void spectrumDays(const double* in, int SpanFrom, int SpanTo, int LastDay,
                                                double* sum) {
    int d = SpanTo;
    for (; d + W * N - 1 <= LastDay; d += W * N)
        spectrumBlock<W, N>(in, SpanFrom, SpanTo, d, sum);
    for (; d + W - 1 <= LastDay; d += W)
        spectrumBlock<W, 1>(in, SpanFrom, SpanTo, d, sum);
    if (d <= LastDay && LastDay - W + 1 >= SpanTo) {
        spectrumBlock<W, 1>(in, SpanFrom, SpanTo, LastDay - W + 1, sum);
        return;
    }
    for (; d <= LastDay; ++d) {
        double window = in[d], total = 0;
        for (int span = 1; span <= SpanTo; ++span) {
            if (span >= SpanFrom) total = total + 1.0 * window / double(span);
            if (span == SpanTo) break;
            window = window + in[d - span];
        }
        sum[d] = total;
    }
}

// Two days to a register in every x86-64 processor; elsewhere the compiler spells them out.
void spectrumDaysPortable(const double* in, int SpanFrom, int SpanTo, int LastDay, double* sum) {
    spectrumDays<2, 4>(in, SpanFrom, SpanTo, LastDay, sum);
}
[[gnu::target("avx2")]] void spectrumDaysAvx2(const double* in, int SpanFrom, int SpanTo, int LastDay,
                                              double* sum) {
    spectrumDays<4, 4>(in, SpanFrom, SpanTo, LastDay, sum);
}
[[gnu::target("avx512f")]] void spectrumDaysAvx512(const double* in, int SpanFrom, int SpanTo, int LastDay,
                                                   double* sum) {
    spectrumDays<8, 4>(in, SpanFrom, SpanTo, LastDay, sum);
}

} // namespace

void MASpectrumSums(std::span<const double> In, int SpanFrom, int SpanTo, int LastDay,
                    std::span<double> Sum) {
    const double* in = In.data();
    double* sum = Sum.data();
    // The version follows the series routines' choice, so that the tests that select each of those
    // run each of these too.
    series::inVectorForm<&spectrumDaysPortable, &spectrumDaysAvx2, &spectrumDaysAvx512>(
        series::activeKernelVersion(), in, SpanFrom, SpanTo, LastDay, sum);
}
#pragma GCC pop_options

int MASpectrumLagShift(int SpanFrom, int SpanTo, std::span<double> Line, int LastDay) {
    double total = 0;
    for (int n = SpanFrom; n <= SpanTo; ++n) {
        double s = 0;
        for (int k = 1; k <= n; ++k)
            s += k;
        total += s / n;
    }
    const int lag = static_cast<int>(vb::roundHalfEven(total / (SpanTo - SpanFrom + 1)));
    const int last = std::min(LastDay + lag, static_cast<int>(Line.size()) - 1);
    for (int b = std::max(SpanTo, lag); b <= last; ++b)
        Line[static_cast<size_t>(b - lag)] = Line[static_cast<size_t>(b)];
    return lag;
}

TovrinOffsets ChannelDistanceFrequencyCalculation(QuintaroAnalysis& mf, std::span<const double> Close,
                                                  std::span<const double> Middle, int SpanTo, int LastDay) {
    TovrinTables& t = tovrinTables(mf);
    TovrinOffsets result;
    const int last =
        std::min({LastDay, static_cast<int>(Close.size()) - 1, static_cast<int>(Middle.size()) - 1});
    fill(t.above, static_cast<size_t>(std::max(last, 0)) + 1);
    fill(t.below, t.above.size());
    double maxAbove = -999999999;
    double minBelow = 999999999;
    for (int d = SpanTo + 1; d <= last; ++d) {
        const double c = Close[static_cast<size_t>(d)];
        const double m = Middle[static_cast<size_t>(d)];
        if (c > m && m != 0) {
            t.above[static_cast<size_t>(d)] = (c - m) / (m / 100);
            if (t.above[static_cast<size_t>(d)] > maxAbove) maxAbove = t.above[static_cast<size_t>(d)];
        }
        if (c < m) {
            t.below[static_cast<size_t>(d)] = (c - m) / (m / 100);
            if (t.below[static_cast<size_t>(d)] < minBelow) minBelow = t.below[static_cast<size_t>(d)];
        }
    }
    const double from = minBelow - 1;
    const double to = maxAbove + 1;
    if (!(from <= to)) return result;
    // Bins of 0.1 by repeated addition: their count first, to keep the table within bounds.
    const double estimate = (to - from) / 0.1 + 2;
    if (!(estimate <= double(kMaxTovrinBins))) {
        result.ok = false;
        return result;
    }
    t.levels.clear();
    for (double level = from; level <= to; level += 0.1)
        t.levels.push_back(level);
    const size_t bins = t.levels.size();
    result.bins = static_cast<long>(bins);
    t.roundedLevels.resize(bins);
    for (size_t k = 0; k < bins; ++k)
        t.roundedLevels[k] = vb::roundHalfEven(t.levels[k], 1);
    fill(t.countAbove, bins);
    fill(t.countBelow, bins);
    // The rounded levels never decrease, so the bins whose level rounds to a day's rounded
    // distance form one run: the same counts as comparing the day with every bin.
    // The run of bins whose rounded level is `rounded`: start at the bin the level's step points
    // to, then walk to the run's first bin; the walk decides, the guess only saves steps.
    const auto binsOf = [&](double rounded) {
        const std::vector<double>& r = t.roundedLevels;
        // Any start gives the same run; the nearest step is found without a call to the library.
        const double step = (rounded - from) / 0.1;
        size_t k = step > 0 ? static_cast<size_t>(std::min(step, double(bins - 1)) + 0.5) : 0;
        while (k > 0 && r[k] >= rounded)
            --k;
        while (k < bins && r[k] < rounded)
            ++k;
        size_t end = k;
        while (end < bins && r[end] == rounded)
            ++end;
        return std::pair(r.begin() + static_cast<std::ptrdiff_t>(k),
                         r.begin() + static_cast<std::ptrdiff_t>(end));
    };
    // Every day lies on one side at most: its other distance is 0, whose bins are looked up once.
    const auto zeroBins = binsOf(0.0);
    const auto count = [&](double distance, std::vector<double>& counts) {
        const auto [lo, hi] = distance == 0 ? zeroBins : binsOf(vb::roundHalfEven(distance, 1));
        for (auto it = lo; it != hi; ++it)
            counts[static_cast<size_t>(it - t.roundedLevels.begin())] += 1;
    };
    for (int d = SpanTo + 1; d <= last; ++d) {
        count(t.above[static_cast<size_t>(d)], t.countAbove);
        count(t.below[static_cast<size_t>(d)], t.countBelow);
    }
    double bestAbove = -999999999;
    double bestBelow = -999999999;
    for (size_t k = 0; k < bins; ++k) {
        if (t.countAbove[k] > bestAbove) {
            bestAbove = t.countAbove[k];
            result.up = t.levels[k];
        }
        if (t.countBelow[k] > bestBelow) {
            bestBelow = t.countBelow[k];
            result.down = t.levels[k];
        }
    }
    return result;
}

bool ChannelByTovrinCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                                double SpanTo, double /*RiskValue*/, std::span<double> Upper,
                                std::span<double> Middle, std::span<double> Lower) {
    if (OnOff == 0) return false;
    mf.Message(keptText(mf, Name, u" calculation ..."));
    if (!wholeSpan(SpanFrom) || !wholeSpan(SpanTo) || SpanFrom > SpanTo) {
        refuse(mf,
               Name + QStringLiteral(" calculation: the spans must be whole days from 1 to 25000, the first "
                                     "not above the last."));
        return false;
    }
    const int n = periodsHeld(mf);
    const int from = static_cast<int>(SpanFrom);
    const int to = static_cast<int>(SpanTo);
    const std::vector<double>& close = mf.CloseK;
    if (n < 1 || close[static_cast<size_t>(n)] == 0) {
        refuse(mf, Name + QStringLiteral(" calculation: no last close to scale the "
                                         "spectrum through."));
        return false;
    }
    TovrinTables& t = tovrinTables(mf);
    const size_t size = static_cast<size_t>(n + to) + 1;
    // The closes, then SpanTo days of the last close.
    // Day 0 stays 0; the loop below writes every other day.
    t.extended.resize(size);
    t.extended[0] = 0;
    for (int i = 1; i <= n + to; ++i)
        t.extended[static_cast<size_t>(i)] = close[static_cast<size_t>(std::min(i, n))];
    // The spectrum: the averages of every span added up, day by day, in ascending span order.
    // The sums are written from day `to` on; the days before it hold 0.
    t.sum.resize(size);
    std::fill(t.sum.begin(), t.sum.begin() + to, 0.0);
    MASpectrumSums(t.extended, from, to, n + to, t.sum);
    // The middle line over the extended days starts as the caller's array.
    t.middle.resize(size);
    const size_t given = std::min(Middle.size(), size);
    std::copy_n(Middle.begin(), given, t.middle.begin());
    std::fill(t.middle.begin() + std::ptrdiff_t(given), t.middle.end(), 0.0);
    const double ratio = t.sum[static_cast<size_t>(n)] / close[static_cast<size_t>(n)];
    if (ratio != 0)
        for (size_t d = static_cast<size_t>(to); d < size; ++d)
            t.middle[d] = t.sum[d] / ratio;
    MASpectrumLagShift(from, to, t.middle, n);
    const TovrinOffsets offsets = ChannelDistanceFrequencyCalculation(mf, close, t.middle, to, n);
    if (!offsets.ok) {
        refuse(mf, Name + QStringLiteral(" calculation: the distances from the middle "
                                         "line are too wide to count."));
        return false;
    }
    std::copy_n(t.middle.begin(), std::min(Middle.size(), size), Middle.begin());
    const int lines = std::min({n, static_cast<int>(Upper.size()) - 1, static_cast<int>(Lower.size()) - 1});
    for (int d = 1; d <= lines; ++d) {
        const double m = t.middle[static_cast<size_t>(d)];
        Upper[static_cast<size_t>(d)] = m / 100 * (offsets.up + 100);
        Lower[static_cast<size_t>(d)] = m / 100 * (100 - offsets.down);
    }
    channels::paintPriceLine(mf, Middle, to + 1, n, 7);
    return true;
}

void ChannelByTovrinChartIndicator(QuintaroAnalysis& mf) {
    if (mf.ChannelAnalyseByTovrinChartIndicatorOnOff == 0) return;
    TovrinTables& t = tovrinTables(mf);
    t.lines.clearBelow(tovrinWriteEnd(mf, mf.MASpecNo1RunTo));
    ChannelByTovrinCalculation(mf, mf.ChannelAnalyseByTovrinChartIndicatorOnOff,
                               QStringLiteral("Channel by Tovrin"), mf.MASpecNo1RunFrom, mf.MASpecNo1RunTo,
                               mf.ChannelRisikoValue, t.lines.upper, t.lines.middle, t.lines.lower);
}

const std::span<const TovrinTradingSystem> tovrinTradingSystems = kTovrinSystems;

void ChannelByTovrinSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const TovrinSystemParameters&) {
    runTradingSystemVariant(mf, SystemName, [&] {
        TovrinTables& t = tovrinTables(mf);
        t.lines.clearBelow(tovrinWriteEnd(mf, mf.MASpecNo1RunTo));
        if (!ChannelByTovrinCalculation(mf, 1, QStringLiteral("Channel by Tovrin"), mf.MASpecNo1RunFrom,
                                        mf.MASpecNo1RunTo, mf.ChannelRisikoValue, t.lines.upper,
                                        t.lines.middle, t.lines.lower))
            return;
        const int n = periodsHeld(mf);
        const std::vector<double>& c = mf.CloseK;
        const std::vector<double>& lower = t.lines.lower;
        int16_t flag = 0;
        double entryClose = 0;
        for (int d = static_cast<int>(mf.MASpecNo1RunTo) + 1; d <= n; ++d) {
            if (flag == 0 && crossesAbove(c, lower, d)) {
                writeSignal(mf, kOpen, d);
                flag = -1;
                entryClose = c[static_cast<size_t>(d)];
            }
            // A crossing of the day before, taken one day late (after an exit on that day, say).
            if (flag == 0 && crossesAbove(c, lower, d - 1)) {
                writeSignal(mf, kOpen, d);
                flag = -1;
                entryClose = c[static_cast<size_t>(d)];
            }
            channels::percentStops(mf, 2.0, true, -2.0, flag, entryClose, d);
        }
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The three channel calculations, which no step
// reads.
constexpr mainframe::FurtherSwitch channelByTovrinFurtherSwitches[] = {
    {&mainframe::MainframeVariables::CalculateCH1, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::CalculateCH2, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::CalculateCH3, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry channelByTovrinRow{
    "ChannelByTovrinMainControl",
    "Tovrin channel family",
    "families/channels",
    &families::ChannelByTovrinChartIndicator,
    &mainframe::MainframeVariables::ChannelAnalyseByTovrinChartIndicatorOnOff,
    nullptr,
    nullptr,
    channelByTovrinFurtherSwitches};

} // namespace families
