/*
 * Tests the Selvan family: the up average (high minus close), the down average (close minus low),
 * their net line and its (1, 2, 2, 1) / 6 smoothing against plain loops, then the chart and draw
 * switches, the dispatcher's three systems, each row's crossing walk and spans below one day. The
 * fixture holds the four series the calculation fills and builds its reference from the loaded
 * bars with the shared weighted-average and smoothing helpers.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/momentum/selvan.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

using families::SelvanTradingSystem;

namespace {

class Selvan : public MomentumTest {
protected:
    // Sized to the whole series so the calculation can write any day it covers.
    std::vector<double> up = std::vector<double>(families::kSeriesSize),
                        down = std::vector<double>(families::kSeriesSize),
                        net = std::vector<double>(families::kSeriesSize),
                        smoothed = std::vector<double>(families::kSeriesSize);
    struct Reference {
        std::vector<double> up, down, net, smoothed;
    };
    Reference reference(int n, int span) {
        // Daily up, down and net values for days 1..n; day 0 stays 0.
        std::vector<double> u(size_t(n) + 1, 0.0), d(size_t(n) + 1, 0.0), m(size_t(n) + 1, 0.0);
        for (int x = 1; x <= n; ++x) {
            u[size_t(x)] = mf->HighK[size_t(x)] - mf->CloseK[size_t(x)];
            d[size_t(x)] = mf->CloseK[size_t(x)] - mf->LowK[size_t(x)];
            m[size_t(x)] = u[size_t(x)] - d[size_t(x)];
        }
        // The net line is averaged from the daily net values; the smoothed line is filled next
        // because it reads r.net.
        Reference r{referenceWma(u, n, span), referenceWma(d, n, span), referenceWma(m, n, span), {}};
        // Smoothing starts the day after the first averaged day (and never before day 3): span 3
        // gives day 4.
        r.smoothed = referenceSmooth(r.net, span + 1, n);
        return r;
    }
    void run(const char* name) { runRow(families::selvanTradingSystems, name); }
};

TEST_F(Selvan, AveragesAndSmoothedNetLineAgreeWithThePlainLoops) {
    setBars(wavyBars(60));
    for (int span : {1, 3, 8}) {
        families::SelvanCalculation(*mf, 1, span, up, down, net, smoothed, 0, 0, 0, 0);
        const Reference r = reference(60, span);
        for (int x = 0; x <= 60; ++x) {
            EXPECT_EQ(up[size_t(x)], r.up[size_t(x)]) << span << " " << x;
            EXPECT_EQ(down[size_t(x)], r.down[size_t(x)]) << span << " " << x;
            EXPECT_EQ(net[size_t(x)], r.net[size_t(x)]) << span << " " << x;
            EXPECT_EQ(smoothed[size_t(x)], r.smoothed[size_t(x)]) << span << " " << x;
        }
    }
    // The messages come first and last from the calculation even with every draw switch 0.
    EXPECT_EQ(shown.first(), "Selvan calculation ...");
    EXPECT_EQ(shown.last(), "Selvan calculation, completed");
}

TEST_F(Selvan, FlatDaysAddNothing) {
    setCloses(std::vector<double>(20, 7));
    families::SelvanCalculation(*mf, 1, 4, up, down, net, smoothed, 0, 0, 0, 0);
    for (int x = 0; x <= 20; ++x)
        EXPECT_EQ(up[size_t(x)] + down[size_t(x)] + net[size_t(x)] + smoothed[size_t(x)], 0) << x;
}

TEST_F(Selvan, ChartSwitchAndDrawSwitches) {
    setBars(wavyBars(50));
    clearScreens();
    mainframe::runFamily(*mf, "SelvanMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->SelvanChartIndicatorOnOff = 1;
    // Draw switches other than 1 draw nothing: only the zero line, as with all switches 0.
    for (int16_t* s : {&mf->DrawTovrinscheSelvanscheNettoLineOnOff,
                       &mf->DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff,
                       &mf->DrawUpVolatilityMAOnOff, &mf->DrawDownVolatilityMAOnOff})
        *s = 0;
    families::SelvanChartIndicator(*mf);
    const QImage zeroLineOnly = mf->ScreenIndicator.image();
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    mf->ScreenIndicator.cls();
    for (int16_t* s : {&mf->DrawTovrinscheSelvanscheNettoLineOnOff,
                       &mf->DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff,
                       &mf->DrawUpVolatilityMAOnOff, &mf->DrawDownVolatilityMAOnOff})
        *s = 2;
    families::SelvanChartIndicator(*mf);
    EXPECT_EQ(mf->ScreenIndicator.image(), zeroLineOnly);
    mf->ScreenIndicator.cls();
    mf->DrawUpVolatilityMAOnOff = 1;
    families::SelvanChartIndicator(*mf);
    // Only the value 1 draws a line beyond the zero line.
    EXPECT_NE(mf->ScreenIndicator.image(), zeroLineOnly);
}

TEST_F(Selvan, DispatcherRunsThreeSystemsAndEachDrawsTheZeroLine) {
    setBars(wavyBars(80));
    mf->SelvanSTSOnOff = 1;
    // The evaluation's position band would clear ScreenIndicator after each system.
    mf->DrawStaticTradingSignalsOnOff = 0;
    clearScreens();
    mainframe::runFamily(*mf, "SelvanMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"SelvanSTSLong1", "SelvanSTSLong2TS2", "SelvanSTSLong2TS2Inverted"}));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // The fourth table row is not run by the dispatcher, yet the next test still walks it.
    EXPECT_FALSE(families::selvanTradingSystems[3].dispatched);
}

TEST_F(Selvan, EverySystemTradesTheCrossingsOfItsAverages) {
    setBars(wavyBars(150));
    mf->MASelvanTimeSpan = 6;
    for (const SelvanTradingSystem& row : families::selvanTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        // A row span of 0 means the file's MASelvanTimeSpan (6); a row with its own span, such as
        // 2, uses that.
        const Reference r = reference(150, row.parameters.span == 0 ? 6 : int(row.parameters.span));
        const auto& dn = r.down;
        const auto& u = r.up;
        // Entry when the down average moves above the up average (below when inverted); equal
        // averages the day before count as not above, so an entry can start from equality.
        const auto entry = [&](int x) {
            return row.parameters.inverted
                       ? dn[size_t(x)] < u[size_t(x)] && dn[size_t(x - 1)] >= u[size_t(x - 1)]
                       : dn[size_t(x)] > u[size_t(x)] && dn[size_t(x - 1)] <= u[size_t(x - 1)];
        };
        const auto exit = [&](int x) {
            return row.parameters.inverted
                       ? dn[size_t(x)] >= u[size_t(x)] && dn[size_t(x - 1)] < u[size_t(x - 1)]
                       : dn[size_t(x)] <= u[size_t(x)] && dn[size_t(x - 1)] > u[size_t(x - 1)];
        };
        // The span-2 systems too start on day MASelvanTimeSpan + 1.
        const ReferenceMarks want = referenceWalk(mf->CloseK, 7, 150, entry, exit);
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
    }
}

TEST_F(Selvan, EqualAveragesTheDayBeforeAllowAnEntry) {
    // Days 1-3 close in the middle of their range (up = down), day 4 at its high: the down average
    // moves above the up average from equal; day 5 back in the middle and day 6 at its low.
    setBars({{10, 11, 9, 10},
             {10, 11, 9, 10},
             {10, 11, 9, 10},
             {10, 11, 9, 11},
             {10, 11, 9, 10},
             {10, 11, 9, 9},
             {10, 11, 9, 9}});
    // Span 1 makes each average its own day: days 1-3 give up = down = 1, day 4 gives up 0 and
    // down 2 (entry), day 5 returns to 1 and 1 (exit), days 6 and 7 give up 2 and down 0, so no
    // crossing follows.
    mf->MASelvanTimeSpan = 1;
    run("SelvanSTSLong1");
    EXPECT_EQ(opens(), std::vector<int>({4}));
    EXPECT_EQ(exits(), std::vector<int>({5}));
}

TEST_F(Selvan, SpanBelowOneIsReportedAndWritesNothing) {
    setBars(wavyBars(40));
    mf->MASelvanTimeSpan = 0;
    // A span of 0 is refused: no marks and an error text, yet the system still gets its results
    // row.
    run("SelvanSTSLong2TS2");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_TRUE(shown.contains("SelvanSTSLong2TS2: MASelvanTimeSpan 0 is not a usable time span"));
    EXPECT_EQ(systems(results()), QStringList({"SelvanSTSLong2TS2"}));
}

// The calculation runs whatever the span, so its zero line is drawn: the span-2 systems draw it on
// the scale of their own net line while MASelvanTimeSpan is below one day. Their walk still refuses
// the span.
TEST_F(Selvan, SpanBelowOneStillDrawsTheZeroLine) {
    setBars(wavyBars(80));
    mf->DrawStaticTradingSignalsOnOff = 0;
    // Spans of 0, 0.4 and -2 are all refused by the walk, while the calculation still runs and
    // draws.
    for (double span : {0.0, 0.4, -2.0}) {
        SCOPED_TRACE(span);
        mf->MASelvanTimeSpan = span;
        clearScreens();
        shown.clear();
        run("SelvanSTSLong2TS2");
        EXPECT_GT(pixelsOf(mf->ScreenIndicator, 8), 0);
        EXPECT_TRUE(shown.contains("Selvan calculation, completed"));
        EXPECT_TRUE(opens().empty());
        EXPECT_TRUE(shown.contains("SelvanSTSLong2TS2: MASelvanTimeSpan" + vb::str(span) +
                                   " is not a usable time span"));
    }
    // The chart part with a span of one day after rounding draws its zero line too.
    mf->MASelvanTimeSpan = 0.6;
    mf->SelvanChartIndicatorOnOff = 1;
    clearScreens();
    families::SelvanChartIndicator(*mf);
    EXPECT_GT(pixelsOf(mf->ScreenIndicator, 8), 0);
}

} // namespace
