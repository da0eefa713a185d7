#include "analysis/control/main_control.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/momentum/kst.h"
#include "momentum_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

using families::KSTParameterSet;
using families::KSTTradingSystem;

namespace {

// The KST line and its signal by the plain definition: rates of change against the close span - 1
// days back, their simple averages (zero days before each span included), the weighted sum, and
// the 5-day average of the sum.
struct ReferenceKst {
    std::vector<double> line, signal;
};
ReferenceKst referenceKst(const std::vector<double>& close, int n, const KSTParameterSet& set) {
    ReferenceKst out{std::vector<double>(size_t(n) + 1), std::vector<double>(size_t(n) + 1)};
    std::vector<std::vector<double>> avg;
    for (size_t k = 0; k < 4; ++k) {
        const int span = int(set.ROCTimePerioden[k]);
        std::vector<double> rate(size_t(n) + 1, 0.0), a(size_t(n) + 1, 0.0);
        for (int x = span; x <= n; ++x) {
            const double base = close[size_t(x - span + 1)];
            rate[size_t(x)] = 100 * (close[size_t(x)] - base) / base;
        }
        const int m = set.MATimePeriodenROC[k];
        for (int x = m; x <= n; ++x) {
            double sum = 0;
            for (int d = x; d >= x - m + 1; --d) // newest day first, as the shared average adds
                sum += rate[size_t(d)];
            a[size_t(x)] = sum / m;
        }
        avg.push_back(a);
    }
    for (int x = 1; x <= n; ++x)
        out.line[size_t(x)] = set.KSTWeight[0] * avg[0][size_t(x)] + set.KSTWeight[1] * avg[1][size_t(x)] +
                              set.KSTWeight[2] * avg[2][size_t(x)] + set.KSTWeight[3] * avg[3][size_t(x)];
    for (int x = 5; x <= n; ++x) {
        double sum = 0;
        for (int d = x; d >= x - 4; --d)
            sum += out.line[size_t(d)];
        out.signal[size_t(x)] = sum / 5;
    }
    return out;
}

class Kst : public MomentumTest {
protected:
    std::vector<double> line = std::vector<double>(families::kSeriesSize);
    std::vector<double> signal = std::vector<double>(families::kSeriesSize);
    void run(const char* name) { runRow(families::kstTradingSystems, name); }
};

TEST_F(Kst, LinesAgreeWithThePlainDefinitionForBothSets) {
    setCloses(wavyCloses(90));
    for (const KSTParameterSet* set : {&families::kKSTMediumSet, &families::kKSTShortSet}) {
        families::KSTCalculation(*mf, *set, line, signal, 0);
        const ReferenceKst ref = referenceKst(mf->CloseK, 90, *set);
        for (int x = 1; x <= 90; ++x) {
            EXPECT_EQ(line[size_t(x)], ref.line[size_t(x)]) << x;
            EXPECT_EQ(signal[size_t(x)], ref.signal[size_t(x)]) << x;
        }
    }
}

TEST_F(Kst, WarmUpOfTheMediumSet) {
    setCloses(wavyCloses(40));
    families::KSTCalculation(*mf, families::kKSTMediumSet, line, signal, 0);
    for (int x = 1; x <= 9; ++x)
        EXPECT_EQ(line[size_t(x)], 0) << x;
    // Days 10..12 hold the first term only: the average of the first rate over ten days, nine of
    // them still 0 on day 10.
    const double r10 = 100 * (mf->CloseK[10] - mf->CloseK[1]) / mf->CloseK[1];
    EXPECT_EQ(line[10], r10 / 10);
    EXPECT_NE(line[12], 0);
    EXPECT_EQ(shown.first(), "KST calculation, KST Medium ...");
    EXPECT_EQ(shown.last(), "KST calculation, KST Medium, completed");
}

TEST_F(Kst, ChartSwitchComputesAndDrawsOnlyWhenOn) {
    setCloses(wavyCloses(60));
    clearScreens();
    mainframe::runFamily(*mf, "KSTMainControl"); // both switches off by default
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->KSTOnOff = 1;
    mainframe::runFamily(*mf, "KSTMainControl");
    EXPECT_TRUE(shown.contains("KST calculation, KST Medium ..."));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(systems(results()).isEmpty());
}

TEST_F(Kst, DispatcherRunsTheThreeLiveSystemsWithoutTheChart) {
    setCloses(wavyCloses(120));
    mf->KSTStaticTradingSignalsOnOff = 1;
    mainframe::runFamily(*mf, "KSTMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"KSTLong1System", "KSTLong1SystemInverted", "KSTLong2System"}));
    EXPECT_EQ(shown.first(), "KSTLong1System calculation ...");
    EXPECT_EQ(shown.last(), "KSTLong2System calculation, completed");
    QStringList idle;
    for (const KSTTradingSystem& s : families::kstTradingSystems)
        if (!s.dispatched) idle << s.SystemName;
    EXPECT_EQ(idle, QStringList({"KSTLong2SystemInverted", "KSTLong2SystemPSp3SLm1",
                                 "KSTLong2SystemPSp3SLm1Inverted"}));
}

// Every row's marks against the crossings of the plain lines, walked by an independent loop.
TEST_F(Kst, EverySystemMarksTheCrossingsOfItsLines) {
    // A rise steep enough that the close is often above its average at a crossing down.
    setCloses(risingWavyCloses(200, 1));
    mf->KSTSTSMAWFilterTimeSpan = 12;
    const int n = 200;
    std::vector<double> filter(size_t(n) + 1, 0.0);
    for (int x = 12; x <= n; ++x) {
        double num = 0, den = 0;
        for (int i = 0; i < 12; ++i) {
            num += (12 - i) * mf->CloseK[size_t(x - i)];
            den += 12 - i;
        }
        filter[size_t(x)] = num / den;
    }
    for (const KSTTradingSystem& row : families::kstTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::KSTSystemParameters& p = row.parameters;
        const ReferenceKst ref = referenceKst(mf->CloseK, n, *p.set);
        const auto up = [&](int x) {
            return ref.line[size_t(x)] > ref.signal[size_t(x)] &&
                   ref.line[size_t(x - 1)] <= ref.signal[size_t(x - 1)];
        };
        const auto down = [&](int x) {
            return ref.line[size_t(x)] < ref.signal[size_t(x)] &&
                   ref.line[size_t(x - 1)] >= ref.signal[size_t(x - 1)];
        };
        std::vector<int> wantOpens, wantExits;
        bool isLong = false;
        double entry = 0;
        for (int x = p.filtered ? 12 : 20; x <= n; ++x) {
            const bool in =
                (p.inverted ? down(x) : up(x)) && (!p.filtered || mf->CloseK[size_t(x)] > filter[size_t(x)]);
            const bool out = p.inverted ? up(x) : down(x);
            if (!p.positionFlag) {
                if (in) wantOpens.push_back(x);
                if (out) wantExits.push_back(x);
                continue;
            }
            if (!isLong && in) {
                wantOpens.push_back(x);
                isLong = true;
                entry = mf->CloseK[size_t(x)];
            }
            const double gain = (mf->CloseK[size_t(x)] - entry) / (entry / 100);
            if (isLong && (out || gain > 3 || gain < -1)) {
                wantExits.push_back(x);
                isLong = false;
            }
        }
        run(row.SystemName);
        EXPECT_EQ(opens(), wantOpens);
        EXPECT_EQ(exits(), wantExits);
        EXPECT_FALSE(wantOpens.empty());
    }
    EXPECT_EQ(systems(results()).size(), 6);
}

TEST_F(Kst, FilteredSystemStillExitsWhenTheCloseStaysBelowItsAverage) {
    // A steady fall with ripples: the close stays below its weighted average, the lines cross.
    std::vector<double> closes;
    for (int i = 1; i <= 150; ++i)
        closes.push_back(200 - i + 2 * std::sin(i / 2.0));
    setCloses(closes);
    mf->KSTSTSMAWFilterTimeSpan = 10;
    run("KSTLong1System");
    EXPECT_TRUE(opens().empty());
    EXPECT_FALSE(exits().empty());
}

TEST_F(Kst, ShortDataDrawsOnlyTheZeroLineAndStillEvaluates) {
    setCloses(wavyCloses(19));
    run("KSTLong2System");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(systems(results()), QStringList({"KSTLong2System"}));
    clearScreens();
    mf->KSTOnOff = 1;
    families::KSTChartIndicator(*mf);
    EXPECT_FALSE(blank(mf->ScreenIndicator)); // the zero line
}

TEST_F(Kst, FilterSpanBelowOneIsReportedAndWritesNothing) {
    setCloses(wavyCloses(80));
    for (double span : {0.0, -3.0, 0.4}) {
        mf->KSTSTSMAWFilterTimeSpan = span;
        shown.clear();
        run("KSTLong1SystemInverted");
        EXPECT_TRUE(opens().empty());
        EXPECT_TRUE(exits().empty());
        EXPECT_TRUE(shown.contains("KSTLong1SystemInverted: KSTSTSMAWFilterTimeSpan" + vb::str(span) +
                                   " is not a usable time span"));
        EXPECT_EQ(shown.last(), "KSTLong1SystemInverted calculation, completed");
    }
}

// The shared walk itself on crafted rules.
TEST_F(Kst, SharedWalkOrderStopsAndZeroEntryPrice) {
    //            day: 1    2    3    4    5    6    7     8    9   10
    setCloses({100, 100, 100, 103, 100, 99, 100, 103.1, 0, 5});
    const auto on = [](std::initializer_list<int> days) {
        return [days](int x) { return std::find(days.begin(), days.end(), x) != days.end(); };
    };
    mf->signalArrays.clear();
    // Entry on 2 (close 100): gain exactly 3 on day 4 stays long, exactly -1 on day 6 stays long;
    // day 8 above 3: profit stop. Entry on 9 at a close of 0: no gain, no stop on 10.
    families::walkLongPositions(*mf, families::walkDays(1, 10),
                                {families::profitStopAbove(3), families::stopLossBelow(-1)}, on({2, 3, 9}),
                                on({}));
    EXPECT_EQ(opens(), std::vector<int>({2, 9}));
    EXPECT_EQ(exits(), std::vector<int>({8}));
    // Entry and exit rule on the same day open and close at once; an exit while flat writes nothing.
    mf->signalArrays.clear();
    families::walkLongPositions(*mf, families::walkDays(0, 10), {}, on({3}), on({1, 3}));
    EXPECT_EQ(opens(), std::vector<int>({3}));
    EXPECT_EQ(exits(), std::vector<int>({3}));
    // A stop already holds on the entry day (a gain of 0 is above -0.5), and the day after a close
    // may enter again.
    mf->signalArrays.clear();
    families::walkLongPositions(*mf, families::walkDays(1, 10),
                                {families::profitStopAbove(-0.5), families::stopLossBelow(-50)}, on({2, 3}),
                                on({}));
    EXPECT_EQ(opens(), std::vector<int>({2, 3}));
    EXPECT_EQ(exits(), std::vector<int>({2, 3}));
    // The second stop fires where the first does not (entry at 103, 100 the day after).
    mf->signalArrays.clear();
    families::walkLongPositions(*mf, families::walkDays(1, 10),
                                {families::profitStopAbove(50), families::stopLossBelow(-0.5)}, on({4}),
                                on({}));
    EXPECT_EQ(opens(), std::vector<int>({4}));
    EXPECT_EQ(exits(), std::vector<int>({5}));
    // The walk never goes past the data nor before day 1.
    mf->signalArrays.clear();
    families::walkLongMarks(
        *mf, families::walkDays(-5, 4), [](int x) { return x < 1; }, [](int x) { return x == 4; });
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(exits(), std::vector<int>({4}));
}

} // namespace
