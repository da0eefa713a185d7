#pragma once
// Hand-made price series with execution marks for the evaluation's tests.
#include "analysis/evaluation/back_test.h"
#include "analysis/run/run_data.h"
#include "platform/vbtext.h"
#include <memory>
#include <vector>

namespace evaluation_test {

// Days 1..days with open 100 and high 100 unless a test sets them; dates are consecutive days.
struct MarkedSeries {
    explicit MarkedSeries(int days)
        : periods(days), date(25001), open(25001), high(25001), low(25001), close(25001), volume(25001),
          arrays(std::make_unique<mainframe::SignalArrays>()) {
        for (int d = 1; d <= days; ++d) {
            date[d] = vb::dateSerial(2004, 1, d);
            open[d] = high[d] = low[d] = close[d] = 100;
            volume[d] = 1000;
        }
    }
    // An open execution mark at `day` with that day's open.
    MarkedSeries& entry(int day, double openPrice) {
        open[day] = openPrice;
        arrays->OpenLongBuyExecute.set(day);
        return *this;
    }
    MarkedSeries& exit(int day, double openPrice) {
        open[day] = openPrice;
        arrays->CloseLongSellExecute.set(day);
        return *this;
    }
    evaluation::BacktestInput input(double capital = 100000, double openCommission = 11,
                                    double closeCommission = 11) const {
        evaluation::BacktestInput in;
        in.DatumK = date;
        in.OpenK = open;
        in.HighK = high;
        in.CloseK = close;
        in.PeriodenCounter = periods;
        in.BacktestTradingEquityInPts = capital;
        in.TradeComissionInPointsToOpenPosition = openCommission;
        in.TradeComissionInPointsToClosePosition = closeCommission;
        return in;
    }
    evaluation::BacktestStatistics run(evaluation::BacktestWorkspace& ws, double capital = 100000,
                                       double openCommission = 11, double closeCommission = 11) const {
        return evaluation::BacktestCalculation(input(capital, openCommission, closeCommission),
                                               arrays->OpenLongBuyExecute, arrays->CloseLongSellExecute, 1,
                                               periods, ws);
    }

    int periods;
    std::vector<double> date, open, high, low, close, volume;
    std::unique_ptr<mainframe::SignalArrays> arrays;
};

// Capital 100000 and 11 points a side, as the defaults.
// Trade 1: in at 50 on day 3 (2000 shares, bill 11 + 100000 = 100011), out at 55 on day 6
//   (2000 x 55 - 11 = 109989): +9978 points = 9978 / 1000.11 %.
// Trade 2: in at 40 on day 8 (2500 shares, bill 100011), out at 38 on day 10 (2500 x 38 - 11 = 94989):
//   -5022 points.
// Day 15: in at 25 (4000 shares) and still open on day 20: only its commission counts.
inline MarkedSeries winLossAndOpen() {
    MarkedSeries s(20);
    s.entry(3, 50).exit(6, 55).entry(8, 40).exit(10, 38).entry(15, 25);
    // Highs of the days in a position, for the in-position returns.
    const double highs[][2] = {{3, 51},  {4, 52},  {5, 56},  {6, 57},  {8, 41},  {9, 40}, {10, 42},
                               {15, 25}, {16, 26}, {17, 25}, {18, 26}, {19, 25}, {20, 26}};
    for (const auto& h : highs)
        s.high[static_cast<size_t>(h[0])] = h[1];
    return s;
}

} // namespace evaluation_test
