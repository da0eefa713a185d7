// The profit stop and stop loss the trend families test on every day they hold a position: the test
// is made inline and only a stop that fires calls its exit, which must change nothing in what fires.
#include "analysis/families/trend/trend_chart.h"
#include "family_fixture.h"
#include <gtest/gtest.h>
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

} // namespace
