// The two weighted-average families that nothing in the chain runs: the high-low band and the
// open-close crossing.
#include "analysis/control/main_control.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include "family_fixture.h"
#include "plain_averages.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixture for both families; its helpers read and write the shared analysis object mf, so each
// test sets its bars before running a family.
class WeightedFamilies : public FamilyTest {
protected:
    // Fills days 1..n and sets the day count, leaving day 0 as it was. The close drifts up 0.02 a
    // day under two sine waves and the open wobbles up to 1.1 around it. The high sits 0.2 to 1.0
    // above the larger of open and close, and the low 0.3 to 0.9 under the smaller, so every bar
    // is a proper candle.
    void setWavy(int n) {
        mf->PeriodenCounter = n;
        for (int d = 1; d <= n; ++d) {
            const double c = 40 + 5 * std::sin(d / 5.0) + 2 * std::sin(d / 1.6) + 0.02 * d;
            mf->CloseK[d] = c;
            mf->OpenK[d] = c - 1.1 * std::sin(d * 0.9);
            mf->HighK[d] = std::max(c, mf->OpenK[d]) + 0.6 + 0.4 * std::sin(d * 0.7);
            mf->LowK[d] = std::min(c, mf->OpenK[d]) - 0.6 - 0.3 * std::cos(d * 1.1);
        }
    }
    // Returns a copy, so the plain loops read the series apart from mf.
    std::vector<double> v(const std::vector<double>& a) const { return a; }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST_F(WeightedFamilies, BandIsTheWeightedAverageOfHighsAndLows) {
    setWavy(200);
    families::MAWHLBChartIndicator(*mf);
    const auto hw = plainWeighted(mf->HighK, 20, 200), lw = plainWeighted(mf->LowK, 20, 200);
    for (int t = 0; t <= 200; ++t) {
        // Exact equality on every day, day 0 and the warm-up days included: the family must give
        // the same values as the plain 20-day weighted average.
        ASSERT_EQ(families::mawhlbHighAverage(*mf)[t], hw[t]) << t;
        ASSERT_EQ(families::mawhlbLowAverage(*mf)[t], lw[t]) << t;
    }
}

TEST_F(WeightedFamilies, BandEntryAndExitOnOneBar) {
    // 24 bars high 11, low 9, close 10; bar 25 reaches under the lower edge with its low, stays above
    // it with its high and closes under it after a close above: entry 1 and exit 2 at once.
    setCloses(std::vector<double>(25, 10.0));
    for (int d = 1; d <= 24; ++d) {
        mf->HighK[d] = 11;
        mf->LowK[d] = 9;
    }
    // The low of 8 pulls the lower average of lows just under 9. The high of 10 stays above it and
    // the close of 8.5 falls under it, after day 24 closed at 10 above it. So the entry rule (low
    // under, high over the lower edge) fires, and then the close-cross exit fires on the same bar.
    mf->HighK[25] = 10;
    mf->LowK[25] = 8;
    mf->CloseK[25] = 8.5;
    evaluation::runSystem(*mf, families::mawhlbTradingSystems[0]);
    EXPECT_EQ(opens(), std::vector<int>{25});
    EXPECT_EQ(exits(), std::vector<int>{25});
    // Fewer than 25 bars: the loop does not run, the row is still evaluated.
    setCloses(std::vector<double>(24, 10.0));
    // The family's row is recorded in the results although no bar is evaluated.
    mainframe::runFamilySystems(*mf, "MAWHLBMainControl");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(results()).last(), "MAWHLBSTSLong1");
}

// Rebuilds each row's signals bar by bar from day 25. Non-dip rows enter when the low dips under
// the lower average while the high stays over it, or when the low crosses above the upper average.
// They leave when the low falls back under the upper average, or when the close crosses under the
// lower one. The rules run in order on each bar, so one bar can both enter and exit.
TEST_F(WeightedFamilies, BandRowsAgreeWithAPlainLoop) {
    setWavy(400);
    const std::vector<double> H = v(mf->HighK), L = v(mf->LowK), C = v(mf->CloseK);
    const auto hw = plainWeighted(H, 20, 400), lw = plainWeighted(L, 20, 400);
    for (const auto& row : families::mawhlbTradingSystems) {
        std::vector<int> o, x;
        bool held = false;
        double e = 0;
        for (int t = 25; t <= 400; ++t) {
            if (!row.parameters.dip) {
                if (!held && L[t] < lw[t] && H[t] > lw[t]) o.push_back(t), held = true;
                if (!held && L[t] > hw[t] && L[t - 1] < hw[t - 1]) o.push_back(t), held = true;
                if (held && L[t] < hw[t] && L[t - 1] >= hw[t - 1]) x.push_back(t), held = false;
                if (held && C[t] < lw[t] && C[t - 1] > lw[t - 1]) x.push_back(t), held = false;
                continue;
            }
            // Dip rows keep the entry close e and leave on a close crossing under the upper
            // average, a gain above 4.5% or a loss beyond 1.5%. With e = 40, a close of 41.8 gives
            // 1.8 / 0.4 = 4.5, which is not above, so the trade stays open.
            if (!held && C[t] > lw[t] && L[t] < lw[t]) o.push_back(t), held = true, e = C[t];
            if (held && C[t] < hw[t] && C[t - 1] >= hw[t - 1]) x.push_back(t), held = false;
            const double gain = (C[t] - e) / (e / 100);
            if (held && gain > 4.5) x.push_back(t), held = false;
            if (held && gain < -1.5) x.push_back(t), held = false;
        }
        evaluation::runSystem(*mf, row);
        EXPECT_FALSE(o.empty()) << row.SystemName;
        EXPECT_EQ(opens(), o) << row.SystemName;
        EXPECT_EQ(exits(), x) << row.SystemName;
    }
    // Running rows straight through runSystem leaves the second row's dispatched flag unset.
    EXPECT_FALSE(families::mawhlbTradingSystems[1].dispatched);
}

// Crossing rows start at day 31 and use 5-day averages: they enter when the close average crosses
// above the open average, and exit when it falls back to or under it. Rows without highExit also
// exit on a gain above 3.5% (e = 40 needs a close over 41.4), and highExit rows exit on a close
// above the high average.
TEST_F(WeightedFamilies, CrossingRowsAgreeWithAPlainLoop) {
    setWavy(400);
    const std::vector<double> O = v(mf->OpenK), H = v(mf->HighK), C = v(mf->CloseK);
    const auto ow = plainWeighted(O, 5, 400), cw = plainWeighted(C, 5, 400), hw = plainWeighted(H, 5, 400);
    for (const auto& row : families::mawokckTradingSystems) {
        std::vector<int> o, x;
        bool held = false;
        double e = 0;
        for (int t = 31; t <= 400; ++t) {
            if (!held && cw[t] > ow[t] && cw[t - 1] <= ow[t - 1]) o.push_back(t), held = true, e = C[t];
            if (held && cw[t] <= ow[t] && cw[t - 1] > ow[t - 1]) x.push_back(t), held = false;
            if (!row.parameters.highExit) {
                if (held && (C[t] - e) / (e / 100) > 3.5) x.push_back(t), held = false;
            } else if (held && C[t] > hw[t]) {
                x.push_back(t), held = false;
            }
        }
        evaluation::runSystem(*mf, row);
        EXPECT_FALSE(o.empty()) << row.SystemName;
        EXPECT_EQ(opens(), o) << row.SystemName;
        EXPECT_EQ(exits(), x) << row.SystemName;
    }
}

// With no switch set, both entries still draw on ScreenMain and record their first row.
TEST_F(WeightedFamilies, EntriesDrawAndTradeWithoutSwitches) {
    setWavy(150);
    mf->ScreenMain.cls();
    const QImage blank = mf->ScreenMain.image();
    mainframe::runFamily(*mf, "MAWHLBMainControl");
    EXPECT_NE(mf->ScreenMain.image(), blank);
    mf->ScreenMain.cls();
    mainframe::runFamily(*mf, "MAWOKCKMainControl");
    EXPECT_NE(mf->ScreenMain.image(), blank);
    // The chart's open average is the 20-day one, not the 5-day average the crossing rows use.
    const auto ow = plainWeighted(mf->OpenK, 20, 150);
    EXPECT_EQ(families::mawokckOpenAverage(*mf)[150], ow[150]);
    EXPECT_EQ(systems(results()), (QStringList{"MAWHLBSTSLong1", "MAWOKCKSTSLong1"}));
    // Opens equal to closes: the averages never cross, nothing trades.
    setCloses(std::vector<double>(80, 7.0));
    mainframe::runFamilySystems(*mf, "MAWOKCKMainControl");
    EXPECT_TRUE(opens().empty());
}

} // namespace
