// The profit stop and stop loss the trend families test on every day they hold a position: the test
// is made inline and only a stop that fires calls its exit, which must change nothing in what fires.
#include "analysis/families/trend/trend_chart.h"
#include "family_fixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

class TrendStops : public FamilyTest {};

TEST_F(TrendStops, FireOnlyStrictlyBeyondTheirThresholdWhileAPositionIsHeld) {
    enum Check { Profit, Loss };
    struct Case {
        const char* what;
        Check check;
        int16_t onOff;
        double threshold;
        int16_t flag;
        double entry;
        double close;
        int day;
        bool exits;
    };
    const Case cases[] = {
        {"exactly at the profit stop", Profit, 1, 3, -1, 100, 103, 7, false},
        {"just past the profit stop", Profit, 1, 3, -1, 100, 103.01, 7, true},
        {"a loss under a profit stop", Profit, 1, 3, -1, 100, 90, 7, false},
        {"exactly at the stop loss", Loss, 1, -2, -1, 50, 49, 7, false},
        {"just past the stop loss", Loss, 1, -2, -1, 50, 48.99, 7, true},
        {"a gain under a stop loss", Loss, 1, -2, -1, 50, 60, 7, false},
        {"a switch of -1 is on", Profit, -1, 3, -1, 100, 200, 7, true},
        {"profit stop switched off", Profit, 0, 3, -1, 100, 200, 7, false},
        {"stop loss switched off", Loss, 0, -2, -1, 50, 1, 7, false},
        {"profit stop without a position", Profit, 1, 3, 0, 100, 200, 7, false},
        {"a flag other than -1 holds no position", Loss, 1, -2, 1, 50, 1, 7, false},
        {"no entry price", Profit, 1, 3, -1, 0, 200, 7, false},
        {"a day before the closes", Loss, 1, -2, -1, 50, 1, -1, false},
        {"a day past the closes", Profit, 1, 3, -1, 100, 200, 30000, false},
    };
    for (const Case& c : cases) {
        mf->signalArrays.clear();
        if (c.day >= 0 && c.day < 25000) mf->CloseK[static_cast<size_t>(c.day)] = c.close;
        int16_t flag = c.flag;
        if (c.check == Profit)
            families::closeProfitStop(*mf, c.onOff, c.threshold, flag, c.entry, c.day);
        else
            families::closeStopLoss(*mf, c.onOff, c.threshold, flag, c.entry, c.day);
        EXPECT_EQ(flag, c.exits ? 0 : c.flag) << c.what;
        const std::vector<int> none;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), c.exits ? std::vector<int>{c.day} : none)
            << c.what;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellExecute), c.exits ? std::vector<int>{c.day + 1} : none)
            << c.what;
        EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty()) << c.what;
    }
}

// The inline test of the stops must give what the exact check of the percent move gives for every
// close, above all those next to the close at which the move reaches the threshold.
TEST_F(TrendStops, CloseByCloseTheSameAsTheExactCheck) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(66);
    std::uniform_real_distribution<double> price(0.01, 5000);
    std::uniform_real_distribution<double> percent(-30, 30);
    std::vector<std::pair<double, double>> stops = {
        {100, 3},    {50, -2}, {33.33, 1.5}, {0.07, 4.5}, {1e-300, 2}, {1e300, 1},  {100, 0},
        {100, -0.0}, {0, 3},   {-40, 2},     {-40, -2},   {kNaN, 1},   {100, kNaN}, {kInf, 1}};
    for (int k = 0; k < 300; ++k)
        stops.emplace_back(std::round(price(rng) * 100) / 100, std::round(percent(rng) * 10) / 10);
    int decided = 0;
    for (const auto& [entry, threshold] : stops) {
        // Closes around the one at which the move reaches the threshold, a few steps of the last
        // digit and of a billionth apart, and some far off.
        const double at = entry + threshold * (entry / 100);
        std::vector<double> closes = {kNaN, kInf, -kInf, 0, entry, 2 * entry, entry / 2};
        for (double centre : {at, at * (1 - 1e-9), at * (1 + 1e-9)}) {
            double below = centre, above = centre;
            for (int step = 0; step < 4; ++step) {
                closes.push_back(below);
                closes.push_back(above);
                below = std::nextafter(below, -kInf);
                above = std::nextafter(above, kInf);
            }
        }
        for (const bool profit : {true, false}) {
            for (const double close : closes) {
                mf->CloseK[9] = close;
                int16_t want = -1;
                mf->signalArrays.clear();
                if (profit)
                    ProfitStopCheck(*mf, 1, threshold, want, mf->CloseK, entry, "CloseLongSellSignal", 9, 0,
                                    mf->ScreenMain, mf->LowK);
                else
                    StopLossCheck(*mf, 1, threshold, want, mf->CloseK, entry, "CloseLongSellSignal", 9, 0,
                                  mf->ScreenMain, mf->LowK);
                int16_t got = -1;
                mf->signalArrays.clear();
                if (profit)
                    families::closeProfitStop(*mf, 1, threshold, got, entry, 9);
                else
                    families::closeStopLoss(*mf, 1, threshold, got, entry, 9);
                ASSERT_EQ(got, want) << (profit ? "profit " : "loss ") << entry << " " << threshold << " "
                                     << close;
                EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal).size(), want == 0 ? 1u : 0u);
                decided += want == 0 ? 1 : 0;
            }
        }
    }
    // Both ways occur: the closes straddle every threshold.
    EXPECT_GT(decided, 1000);
}

} // namespace
