#include "analysis/control/main_control.h"
#include "analysis/families/family_pass.h"
#include "analysis/families/momentum/trix.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

using families::TrixTradingSystem;

namespace {

class Trix : public MomentumTest {
protected:
    std::vector<double> trix = std::vector<double>(families::kSeriesSize),
                        trigger = std::vector<double>(families::kSeriesSize);
    static std::vector<double> ema(const std::vector<double>& in, int n, double span) {
        std::vector<double> out(size_t(n) + 1, 0.0);
        const double alpha = 2 / (span + 1);
        for (int x = 1; x <= n; ++x) {
            const double base = x <= span ? in[1] : out[size_t(x - 1)];
            out[size_t(x)] = base + (in[size_t(x)] - base) * alpha;
        }
        return out;
    }
    struct Reference {
        std::vector<double> trix, trigger;
    };
    Reference reference(int n, double span, double triggerSpan) {
        const std::vector<double> e3 = ema(ema(ema(mf->CloseK, n, span), n, span), n, span);
        Reference r{std::vector<double>(size_t(n) + 1, 0.0), {}};
        for (int x = 2; x <= n; ++x)
            if (e3[size_t(x)] != 0)
                r.trix[size_t(x)] = (e3[size_t(x)] - e3[size_t(x - 1)]) / e3[size_t(x)] * 100;
        r.trigger = ema(r.trix, n, triggerSpan);
        return r;
    }
    void run(const char* name) { runRow(families::trixTradingSystems, name); }
};

TEST_F(Trix, LinesAndHistogramAgreeWithThePlainLoops) {
    setCloses(wavyCloses(80));
    families::TrixCalculation(*mf, 1, mf->CloseK, 9, 5, trix, trigger, 0, 0, 0);
    const Reference r = reference(80, 9, 5);
    const std::span<const double> h = families::trixHistogram(*mf);
    double m = 0;
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(trix[size_t(x)], r.trix[size_t(x)]) << x;
        EXPECT_EQ(trigger[size_t(x)], r.trigger[size_t(x)]) << x;
        if (x >= 32) {
            EXPECT_EQ(h[size_t(x)], r.trix[size_t(x)] - r.trigger[size_t(x)]) << x;
            m = std::max(m, std::abs(h[size_t(x)]));
        } else if (x > 2) {
            EXPECT_EQ(h[size_t(x)], 0) << x;
        }
    }
    EXPECT_EQ(h[1], m);
    EXPECT_EQ(h[2], -m);
    EXPECT_EQ(trix[1], 0);
}

TEST_F(Trix, RateIsDividedByTheDaysOwnTripleAverage) {
    // With span 1 every smoothing copies its input: the triple average is the close itself.
    setCloses({100, 110});
    families::TrixCalculation(*mf, 1, mf->CloseK, 1, 1, trix, trigger, 0, 0, 0);
    EXPECT_EQ(trix[2], 10.0 / 110 * 100);
}

TEST_F(Trix, ShortDataPutsTheSearchStartValuesIntoTheMarks) {
    setCloses(wavyCloses(20));
    families::TrixCalculation(*mf, 1, mf->CloseK, 9, 5, trix, trigger, 0, 0, 0);
    EXPECT_EQ(families::trixHistogram(*mf)[1], 999999999);
    EXPECT_EQ(families::trixHistogram(*mf)[2], -999999999);
}

TEST_F(Trix, DefaultsDrawOnlyTheHistogramAndRunNoSystems) {
    setCloses(wavyCloses(60));
    clearScreens();
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(systems(results()).isEmpty());
    EXPECT_EQ(shown.first(), "Trix calculation ...");
    EXPECT_EQ(shown.last(), "Trix calculation, completed");
    // The trigger alone brings the zero line with it; the chart switch off computes nothing.
    mf->DrawTrixTriggerOnOff = 1;
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    shown.clear();
    mf->TrixChartIndicatorOnOff = 0;
    clearScreens();
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    mf->TrixSTSOnOff = 1;
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1",
                           "TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1Inverted",
                           "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5"}));
}

// A system makes its lines without the histogram its rules never read: a chart of the same spans
// later in the pass makes the histogram it draws rather than take the system's lines without one.
TEST_F(Trix, ChartAfterASystemOfItsSpansHasItsWholeHistogram) {
    const int n = 120;
    setCloses(wavyCloses(n));
    const char* name = "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5";
    const families::TrixSystemParameters& p =
        evaluation::findSystem(families::trixTradingSystems, name)->parameters;
    mf->TrixChartIndicatorOnOff = 1;
    mf->DrawTrixHistogramOnOff = 1;
    mf->TrixTimeSpan = p.TimeSpan;
    mf->TrixTriggerTimeSpan = p.TriggerTimeSpan;
    {
        families::FamilyPass pass(*mf);
        run(name);
        families::TrixChartIndicator(*mf);
    }
    const Reference r = reference(n, p.TimeSpan, p.TriggerTimeSpan);
    const std::span<const double> h = families::trixHistogram(*mf);
    const int first = int(3 * p.TimeSpan + p.TriggerTimeSpan);
    double m = 0;
    for (int x = first; x <= n; ++x) {
        ASSERT_EQ(h[size_t(x)], r.trix[size_t(x)] - r.trigger[size_t(x)]) << x;
        m = std::max(m, std::abs(h[size_t(x)]));
    }
    EXPECT_EQ(h[1], m);
    EXPECT_EQ(h[2], -m);
}

TEST_F(Trix, EverySystemTradesItsCrossings) {
    // A steeper rise, so that crossings also happen while the Trix is above 0.
    setCloses(risingWavyCloses(250, 2));
    using E = families::TrixSystemParameters::Entry;
    for (const TrixTradingSystem& row : families::trixTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::TrixSystemParameters& p = row.parameters;
        const Reference r = reference(250, p.TimeSpan, p.TriggerTimeSpan);
        const auto& t = r.trix;
        const auto& g = r.trigger;
        const auto up = [&](int x) {
            return t[size_t(x - 1)] < g[size_t(x - 1)] && t[size_t(x)] >= g[size_t(x)];
        };
        const auto down = [&](int x) {
            return t[size_t(x - 1)] >= g[size_t(x - 1)] && t[size_t(x)] < g[size_t(x)];
        };
        const auto mDown = [&](int x) {
            return t[size_t(x - 1)] > g[size_t(x - 1)] && t[size_t(x)] <= g[size_t(x)];
        };
        const auto mUp = [&](int x) {
            return t[size_t(x - 1)] <= g[size_t(x - 1)] && t[size_t(x)] > g[size_t(x)];
        };
        const auto entry = [&](int x) {
            switch (p.entry) {
            case E::UpCross:
                return up(x);
            case E::UpCrossAtOrAboveZero:
                return up(x) && t[size_t(x)] >= 0;
            case E::MirroredDownCross:
                return mDown(x);
            case E::MirroredDownCrossAtOrAboveZero:
                return mDown(x) && t[size_t(x)] >= 0;
            }
            return false;
        };
        const auto exit = [&](int x) { return p.mirroredExit ? mUp(x) : down(x); };
        std::vector<ReferenceStop> stops;
        if (p.profitStop != 0) stops.push_back({true, p.profitStop});
        if (p.stopLoss != 0) stops.push_back({false, p.stopLoss});
        const ReferenceMarks want = referenceWalk(mf->CloseK, p.firstDay, 250, entry, exit, stops);
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
    }
    // The rows' fixed parameters.
    const auto* first = evaluation::findSystem(families::trixTradingSystems,
                                               "TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parameters.firstDay, 15);
    EXPECT_EQ(first->parameters.profitStop, 3);
    EXPECT_EQ(first->parameters.stopLoss, -1);
    int idle = 0;
    for (const TrixTradingSystem& row : families::trixTradingSystems)
        idle += row.dispatched ? 0 : 1;
    EXPECT_EQ(idle, 3);
}

} // namespace
