#pragma once
// The continuous trading log: one grid row per day of the last trading system that ran with the
// log switched on (prices, signal and execution marks, colour hints). Every call rebuilds the grid
// from its header row.
#include "analysis/run/run_data.h"
#include <QString>
#include <functional>
#include <span>

class FlexGrid;
class QuintaroAnalysis;

namespace mainframe {
struct MainframeVariables;
}

namespace evaluation {

// The eight per-day mark arrays of the log, in its column order.
struct TradingLogMarks {
    const mainframe::SignalArray& OpenLongSignal;
    const mainframe::SignalArray& HoldLongSignal;
    const mainframe::SignalArray& CloseLongSignal;
    const mainframe::SignalArray& AvoidLongSignal;
    const mainframe::SignalArray& OpenLongExecute;
    const mainframe::SignalArray& HoldLongExecute;
    const mainframe::SignalArray& CloseLongExecute;
    const mainframe::SignalArray& AvoidLongExecute;
};

// A per-day array that holds nothing: the hold and avoid marks no trading system writes.
const mainframe::SignalArray& emptyMarks();

struct TradingLogPrices {
    std::span<const double> DatumK, OpenK, HighK, LowK, CloseK, VolumeK;
};

struct TradingLogServices {
    std::function<void(const QString&)> message;
    std::function<void(float)> progress; // 0..100
};

// The fore colour of CloseK, the back colours of OpenK and of the hold-execution cell for one day.
struct TradingLogColours {
    int signal = 0;
    int execution = 7;
    int hold = 7;
};
TradingLogColours tradingLogColours(int day, const TradingLogMarks& marks,
                                    const mainframe::SignalArray& LongPositionStatus);

// Nothing when ContinousTradingLogDisplayOnOff is 0. Otherwise the grid keeps its header row and
// gets row k for day k = FromBar..ToBar (the range starts at day 1; days outside the price arrays
// are not logged).
void ContinouseTradingLogCalculation(FlexGrid& grid, const mainframe::MainframeVariables& settings,
                                     const TradingLogPrices& prices,
                                     const mainframe::SignalArray& LongPositionStatus, double FromBar,
                                     double ToBar, const TradingLogMarks& marks, const QString& SystemName,
                                     const TradingLogServices& services);

// The analysis object's log in its evaluator's grid, with its status line and the evaluator's
// progress bar.
void ContinouseTradingLogCalculation(QuintaroAnalysis& mf, double FromBar, double ToBar,
                                     const TradingLogMarks& marks, const QString& SystemName);

} // namespace evaluation
