#include "analysis/families/momentum/moma.h"
#include "analysis/families/family_pass.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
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
    for (int x = n + 1; x <= last; ++x)
        vs[x] = 0;
    if (overlapping) {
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
        for (int j = 0; j < n; ++j)
            for (int x = n + 1; x <= last; ++x)
                vs[x] += change[x - j];
        // The sums become the divisors: nothing reads them after the weights are divided.
        double* divisor = vs;
        for (int x = n + 1; x <= last; ++x) {
            m[x] = 0;
            // No change in the window: every weight is 0, so dividing by 1 gives a MOMA of 0.
            divisor[x] = vs[x] == 0 ? 1 : vs[x];
        }
        for (int j = 0; j < n; ++j)
            for (int x = n + 1; x <= last; ++x)
                m[x] += weighted[x - j] / divisor[x];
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
