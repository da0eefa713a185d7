#include "analysis/families/momentum/moma.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include <cmath>
#include <deque>
#include <vector>

namespace families {

namespace {

struct MOMAWork {
    std::vector<double> changeSum = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    std::vector<double> change = std::vector<double>(kSeriesSize);   // |p(k) - p(k - 1)|
    std::vector<double> weighted = std::vector<double>(kSeriesSize); // p(k) x |p(k) - p(k - 1)|
    // The terms (change and weighted) depend on the prices and the days only: made once per pass.
    struct TermsKey {
        const double* prices = nullptr;
        int last = 0;
        bool operator==(const TermsKey&) const = default;
    };
    PassShared<TermsKey> termsHeld;
};
MOMAWork& momaWork(QuintaroAnalysis& mf) {
    return mf.workspace().part<MOMAWork>();
}
// The series of the systems: the MOMA, the reference average and the spares' unfilled series.
struct MOMASystemSeries {
    std::vector<double> moma = std::vector<double>(kSeriesSize);
    std::vector<double> reference = std::vector<double>(kSeriesSize);
    // The span the MOMA was made with in the pass open now (of the close, by the chart or a system):
    // a system of the same span takes it.
    PassShared<double> momaHeld;
};
MOMASystemSeries& systemSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MOMASystemSeries>();
}

constexpr MOMATradingSystem kMOMASystems[] = {
    {"MOMASTSLong1FTS10MOMAbCLOSEKInverted",
     &MOMACrossingSystem,
     {"MOMA STS Long 2", 10, 0, 11, false},
     true},
    {"MOMASTSLong2FTS5MOMAbCLOSEKInverted", &MOMACrossingSystem, {"MOMA STS Long 4", 5, 0, 6, false}, true},
    {"MOMASTSLong6FTS15MOMAbFTS15SMAInverted",
     &MOMACrossingSystem,
     {"MOMA STS Long 12", 15, 15, 16, false},
     true},
    // Built and tested, run by nothing.
    {"MOMASTSSpare1", &MOMACrossingSystem, {nullptr, 0, 0, 11, true}, false},
    {"MOMASTSSpare2", &MOMACrossingSystem, {nullptr, 0, 0, 6, true}, false},
    {"MOMASTSSpare3", &MOMACrossingSystem, {nullptr, 0, 0, 16, true}, false},
    {"MOMASTSSpare4", &MOMACrossingSystem, {nullptr, 0, 0, 16, false}, false},
    {"MOMASTSSpare5", &MOMACrossingSystem, {nullptr, 0, 5, 6, true}, false},
    {"MOMASTSSpare6", &MOMACrossingSystem, {nullptr, 0, 5, 6, false}, false},
    {"MOMASTSSpare7", &MOMACrossingSystem, {nullptr, 0, 10, 11, true}, false},
    {"MOMASTSSpare8", &MOMACrossingSystem, {nullptr, 0, 10, 11, false}, false},
    {"MOMASTSSpare9", &MOMACrossingSystem, {nullptr, 0, 15, 16, true}, false},
};

} // namespace

void MOMAChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MOMAChartIndicatorOnOff == 0) return;
    MOMASystemSeries& s = systemSeries(mf);
    s.momaHeld.forget();
    clearDays(s.moma, lastDay(mf.PeriodenCounter));
    if (MOMACalculation(mf, mf.MOMAChartIndicatorOnOff, QStringLiteral("MOMA Chart Indicator"),
                        mf.MOMATimeSpan, mf.CloseK, 1, mf.DrawMOMAHistogramOnOff, mf.ScreenMain, s.moma))
        s.momaHeld.made(mf, mf.MOMATimeSpan);
}

std::span<const double> momaHistogram(QuintaroAnalysis& mf) {
    return momaWork(mf).histogram;
}

namespace {

// The MOMA of days first to last from the terms of its window (change: |p(k) - p(k - 1)|, weighted:
// p(k) x change(k)): each day's sum of its n changes newest first from 0, 1 where that sum is 0, into
// divisor(x), then its n weighted terms over it added newest first from 0 into moma(x). The
// divisions are what the days wait on: W days to a register and N registers side by side, each lane
// one day in the plain order; the wider the register, the more divisions the processor takes at once.
template <int W> struct MomaLanes { typedef double V __attribute__((vector_size(W * sizeof(double)))); };
template <class V> [[gnu::always_inline]] inline void loadDays(V& v, const double* at) {
    __builtin_memcpy(&v, at, sizeof v);
}
template <class V> [[gnu::always_inline]] inline void storeDays(double* at, const V& v) {
    __builtin_memcpy(at, &v, sizeof v);
}
struct MomaTerms {
    const double *change, *weighted;
    double *divisor, *moma;
};
template <int W, int N> [[gnu::always_inline]] inline void momaBlock(const MomaTerms& t, int n, int x) {
    using V = typename MomaLanes<W>::V;
    V sum[N], divisor[N], total[N], one;
    for (int w = 0; w < W; ++w)
        one[w] = 1;
    for (int k = 0; k < N; ++k)
        sum[k] = V{};
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < N; ++k) {
            V c;
            loadDays(c, t.change + x + W * k - j);
            sum[k] = sum[k] + c;
        }
    for (int k = 0; k < N; ++k) {
        // No change in the window: every weight is 0, so dividing by 1 gives a MOMA of 0.
        divisor[k] = sum[k] == 0 ? one : sum[k];
        storeDays(t.divisor + x + W * k, divisor[k]);
        total[k] = V{};
    }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < N; ++k) {
            V weighted;
            loadDays(weighted, t.weighted + x + W * k - j);
            total[k] = total[k] + weighted / divisor[k];
        }
    for (int k = 0; k < N; ++k)
        storeDays(t.moma + x + W * k, total[k]);
}
// Blocks of W x N days, then of W days; the days left over are the last W days worked again as one
// block where there are W days at all (a day's lane gives the same bits in any block), else one by one.
template <int W, int N>
[[gnu::always_inline]] inline void momaDaysOf(const MomaTerms& t, int n, int first, int last) {
    int x = first;
    for (; x + W * N - 1 <= last; x += W * N)
        momaBlock<W, N>(t, n, x);
    for (; x + W - 1 <= last; x += W)
        momaBlock<W, 1>(t, n, x);
    if (x <= last && last - W + 1 >= first) {
        momaBlock<W, 1>(t, n, last - W + 1);
        return;
    }
    for (; x <= last; ++x) {
        double sum = 0;
        for (int j = 0; j < n; ++j)
            sum = sum + t.change[x - j];
        const double divisor = sum == 0 ? 1 : sum;
        t.divisor[x] = divisor;
        double total = 0;
        for (int j = 0; j < n; ++j)
            total = total + t.weighted[x - j] / divisor;
        t.moma[x] = total;
    }
}
// Two days to a register in every x86-64 processor; elsewhere the compiler spells them out.
void momaDaysPortable(const MomaTerms& t, int n, int first, int last) {
    momaDaysOf<2, 4>(t, n, first, last);
}
[[gnu::target("avx2")]] void momaDaysAvx2(const MomaTerms& t, int n, int first, int last) {
    momaDaysOf<4, 4>(t, n, first, last);
}
[[gnu::target("avx512f")]] void momaDaysAvx512(const MomaTerms& t, int n, int first, int last) {
    momaDaysOf<8, 4>(t, n, first, last);
}
// The version follows the series routines' choice, so that the tests that select each of those run
// each of these too.
void momaDays(const MomaTerms& t, int n, int first, int last) {
    series::inVectorForm<&momaDaysPortable, &momaDaysAvx2, &momaDaysAvx512>(series::activeKernelVersion(), t,
                                                                            n, first, last);
}

// The texts of a calculation under one name.
struct MOMATexts {
    QString calculation, started, completed;
};
MOMATexts momaTexts(QuintaroAnalysis& mf, const QString& Name) {
    const QString calculation = keptText(mf, Name, u" calculation");
    return {calculation, keptText(mf, calculation, u" ..."), keptText(mf, calculation, u", completed")};
}
// Those of the systems' calculations, made once per name.
struct MOMASystemTexts {
    struct Entry {
        const char* name;
        MOMATexts texts;
    };
    std::deque<Entry> entries; // an entry stays where it is while others are added
    const MOMATexts& of(QuintaroAnalysis& mf, const char* name) {
        for (const Entry& e : entries)
            if (e.name == name) return e.texts;
        entries.push_back({name, momaTexts(mf, QString::fromLatin1(name))});
        return entries.back().texts;
    }
};

// MOMACalculation; without `histogram` the histogram, which the systems' rules do not read, is
// neither made nor drawn.
// With `taken` the result was made earlier in the pass as this call would make it: only the texts.
bool momaCalculation(QuintaroAnalysis& mf, int16_t OnOff, const MOMATexts& texts, double TimeSpan,
                     std::span<const double> Prices, int16_t DrawLineOnOff, int16_t DrawHistogramOnOff,
                     PictureBox& Screen, std::span<double> Result, bool histogram, bool taken = false) {
    if (OnOff == 0) return false;
    const QString& calculation = texts.calculation;
    mf.Message(texts.started);
    if (taken) {
        mf.Message(texts.completed);
        return true;
    }
    if (!usableChartSpan(mf, calculation, "TimeSpan", TimeSpan, 0)) return false;
    const int n = spanDays(TimeSpan);
    // Every day read lies inside the prices, the result and the close.
    const int last = std::min({lastDay(mf.PeriodenCounter), int(Prices.size()) - 1, int(Result.size()) - 1});
    MOMAWork& w = momaWork(mf);
    std::vector<double>& v = w.changeSum;
    std::vector<double>& h = w.histogram;
    if (histogram) clearDays(h, lastDay(mf.PeriodenCounter));
    const double* p = Prices.data();
    double* vs = v.data();
    double* m = Result.data();
    // Each day's sums add their terms newest first, starting from 0, exactly as one loop per day
    // would; walking the terms in the outer loop lets neighbouring days add side by side.
    const bool overlapping =
        Prices.data() < Result.data() + Result.size() && Result.data() < Prices.data() + Prices.size();
    if (overlapping) {
        for (int x = n + 1; x <= last; ++x)
            vs[x] = 0;
        // The result's days are prices of later days: every term from the prices as they stand.
        for (int j = 0; j < n; ++j)
            for (int x = n + 1; x <= last; ++x)
                vs[x] += std::abs(p[x - j] - p[x - j - 1]);
        for (int x = n + 1; x <= last; ++x)
            m[x] = 0;
        for (int j = 0; j < n; ++j)
            for (int x = n + 1; x <= last; ++x) {
                // No change in the window: every weight is 0, so dividing by 1 gives a MOMA of 0.
                const double divisor = vs[x] == 0 ? 1 : vs[x];
                m[x] += p[x - j] * std::abs(p[x - j] - p[x - j - 1]) / divisor;
            }
    } else {
        // Each term once per day it stands for (days 2 to last), then the same sums of them.
        double* change = w.change.data();
        double* weighted = w.weighted.data();
        const MOMAWork::TermsKey terms{p, last};
        if (!w.termsHeld.holds(mf, terms)) {
            w.termsHeld.forget();
            for (int k = 2; k <= last; ++k) {
                change[k] = std::abs(p[k] - p[k - 1]);
                weighted[k] = p[k] * change[k];
            }
            w.termsHeld.made(mf, terms);
        }
        // The sums become the divisors: nothing reads them after the weights are divided.
        momaDays(MomaTerms{change, weighted, vs, m}, n, n + 1, last);
    }
    if (histogram) {
        for (int x = n + 1; x <= last; ++x)
            h[size_t(x)] = mf.CloseK[size_t(x)] - Result[size_t(x)];
        double highest = 0, lowest = 0, index = 0;
        mf.HighestLowestValueSearch(highest, index, n + 1, mf.PeriodenCounter, h, -1);
        mf.HighestLowestValueSearch(lowest, index, n + 1, mf.PeriodenCounter, h, 0);
        // Marks that centre the histogram's automatic scale on its zero line.
        const double bound = std::max(std::abs(highest), std::abs(lowest));
        h[1] = bound;
        h[2] = -bound;
        if (DrawHistogramOnOff == 1)
            paintHistogram(mf, mf.ScreenIndicator2, {h, 1, mf.PeriodenCounter}, h, n, mf.PeriodenCounter, 11);
    }
    if (DrawLineOnOff == 1)
        paintConnectedLine(mf, Screen,
                           {mf.CloseK, 1, mf.PeriodenCounter, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace},
                           Result, n + 2, mf.PeriodenCounter, 14);
    mf.Message(texts.completed);
    return true;
}

} // namespace

bool MOMACalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double TimeSpan,
                     std::span<const double> Prices, int16_t DrawLineOnOff, int16_t DrawHistogramOnOff,
                     PictureBox& Screen, std::span<double> Result) {
    if (OnOff == 0) return false;
    return momaCalculation(mf, OnOff, momaTexts(mf, Name), TimeSpan, Prices, DrawLineOnOff,
                           DrawHistogramOnOff, Screen, Result, true);
}

const std::span<const MOMATradingSystem> momaTradingSystems = kMOMASystems;

void MOMACrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const MOMASystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        MOMASystemSeries& s = systemSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        if (p.calculationName) {
            const bool taken = s.momaHeld.holds(mf, p.span);
            if (!taken) {
                s.momaHeld.forget();
                clearDays(s.moma, n);
            }
            const MOMATexts& texts = mf.workspace().part<MOMASystemTexts>().of(mf, p.calculationName);
            if (!momaCalculation(mf, 1, texts, p.span, mf.CloseK, 0, 0, mf.ScreenMain, s.moma, false, taken))
                return;
            s.momaHeld.made(mf, p.span);
        } else {
            // The spares read the series unfilled.
            s.momaHeld.forget();
            clearDays(s.moma, n);
        }
        std::span<const double> reference = mf.CloseK;
        if (p.referenceSpan != 0) {
            mf.MovingAverageSimpleDays(p.referenceSpan, mf.PeriodenCounter, s.reference, mf.CloseK, 1);
            reference = s.reference;
        }
        const std::vector<double>& a = s.moma;
        const WalkDays days = walkDays(p.firstDay, n);
        if (p.rising)
            walkLongMarks(
                mf, days,
                [&](int x) {
                    return a[size_t(x - 1)] < reference[size_t(x - 1)] &&
                           a[size_t(x)] >= reference[size_t(x)];
                },
                [&](int x) {
                    return a[size_t(x - 1)] >= reference[size_t(x - 1)] &&
                           a[size_t(x)] < reference[size_t(x)];
                });
        else
            walkLongMarks(
                mf, days,
                [&](int x) {
                    return a[size_t(x - 1)] > reference[size_t(x - 1)] &&
                           a[size_t(x)] <= reference[size_t(x)];
                },
                [&](int x) {
                    return a[size_t(x - 1)] <= reference[size_t(x - 1)] &&
                           a[size_t(x)] > reference[size_t(x)];
                });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry momaRow{
    "MOMAMainControl",
    "MOMA family",
    "families/momentum",
    &families::MOMAChartIndicator,
    &mainframe::MainframeVariables::MOMAChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::momaTradingSystems>,
    &mainframe::MainframeVariables::MOMASTSOnOff};

} // namespace families
