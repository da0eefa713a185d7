#pragma once
// Hand-made price series with execution marks for the evaluation's tests.
#include "analysis/evaluation/back_test.h"
#include "analysis/run/run_data.h"
#include "common/central_calculation.h"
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

// Lines the central division service logged while the object lived.
class DivisionLog {
public:
    DivisionLog() : start_(centralCalculation().messageNumber()) {}
    double lines() const { return centralCalculation().messageNumber() - start_; }

private:
    double start_;
};

} // namespace evaluation_test
