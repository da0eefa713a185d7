#pragma once
// The back test of one trading system: its execution marks replayed as trades that enter and leave
// at the open of the execution day, sized from a fixed capital, with commissions in points and no
// slippage. The statistics stay unrounded here; the result row rounds them when it writes them.
#include "analysis/run/kept_texts.h"
#include "analysis/run/run_data.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace mainframe {
struct MainframeVariables;
}

namespace evaluation {

// Capital, commissions and the prices the back test reads.
struct BacktestInput {
    std::span<const double> DatumK;
    std::span<const double> OpenK;
    std::span<const double> HighK;
    std::span<const double> CloseK;
    double PeriodenCounter = 0;
    double BacktestTradingEquityInPts = 100000;
    double TradeComissionInPointsToOpenPosition = 11;
    double TradeComissionInPointsToClosePosition = 11;
};

// The window's prices and back-test settings.
BacktestInput backtestInput(const mainframe::MainframeVariables& settings, std::span<const double> DatumK,
                            std::span<const double> OpenK, std::span<const double> HighK,
                            std::span<const double> CloseK, double PeriodenCounter);

// The state of the one trade the back test may hold.
struct BacktestTrade {
    bool inPosition = false;
    double entryPrice = 0;
    double entryDate = 0;
    double entryBar = 0;
    double quantity = 0;
    double entryBill = 0;
    double exitPrice = 0;
    double exitDate = 0;
    double exitBar = 0;
    double exitAmount = 0;
    double resultInPoints = 0;
    double resultInProcent = 0;
};

// Every statistic of a back test, named as the result row's columns where one exists.
struct BacktestStatistics {
    double NetCumGainLossInProcent = 0;
    double StartCapitalGainLossResult = 0;
    double CumTotalCommissionPaidInPoints = 0;
    double NetCumGainInProzent = 1;
    double NetCumLossInProzent = 1;
    double TradeCounter = 0;
    double BTHT = 0;
    double BTMT = 0;
    double SumOfWinningPoints = 0;
    double SumOfLosingPoints = 0;
    double MaxBTHTInSerieCnt = 0;
    double MaxBTMTInSerieCnt = 0;
    double CurrentWinningRun = 0;
    double CurrentLosingRun = 0;
    double LargestWinningResultInPoints = 0;
    double LargestLosingResultInPoints = 0;
    double PositionTime = 0;
    double CumAPR = 0; // nothing sets it
    double AverageGainLossPerTrade = 0;
    double HitRate = 0;
    double HitRatio = 0;
    double AverageTradesPerYear = 0;
    double PayOutRatio = 0;
    double AveragePositionTime = 0;
    double AverageBarReturnInProcent = 0;
    double AverageCumGain = 0;
    double AverageCumLoss = 0;
    double HoldPositionRisk = 0;
    double MaxBTGainTradeInProcentOfNGLIPts = 0;
    double MaxBTLossTradeInProcentOfNGLIPts = 0;
    double BackTestSingleTradesStandartDeviation = 0;
    double ProfitFactor = 0;
    double HighestLongPositionSTD = 0;
    double DiffBTHighestCumGainLossProcentToEndValue = 0;
};

// Which of its two forms the back test takes: the fast one, or the plain loop over every day that
// defines it (the fast form must give the same statistics and series bit for bit).
enum class BacktestForm { Fast, Plain };

// The back test's series, made once and reused by every back test (zeroed per call only over the
// days it uses); memory is taken only for the days a back test writes. Indexes 0 to 25100 cover
// every day a signal array can mark.
class BacktestWorkspace {
public:
    static constexpr int kSize = mainframe::kSignalArraySize + 1;
    BacktestWorkspace();

    // The form the back tests of this workspace take.
    BacktestForm form = BacktestForm::Fast;

    // Per day: NetCumGainLossInProcent after that day, rounded to 2 decimals.
    mainframe::ZeroPagedSeries equity;
    // The equity series as the back test wrote it, for a drawing that takes it stretch by stretch:
    // stretch k holds equityStretchValues[k] from day equityStretchStarts[k] (a whole number) up to
    // the day before the next stretch's first day, the last up to day equityDays - 1; the first
    // starts on day 0. Every stretch holds at least one day; neighbours may hold the same value (a
    // trade of 0 %). No stretch (0) after a back test that left only the figures.
    mainframe::ZeroPagedSeries equityStretchStarts;
    mainframe::ZeroPagedSeries equityStretchValues;
    int equityStretches = 0;
    int equityDays = 0;
    // False where the back test left the stretches only: days 0..equityDays - 1 of the series are
    // written when writeEquityDays is called.
    bool equityDaysWritten = true;
    // The percent of trade k at index k.
    mainframe::ZeroPagedSeries tradePercents;
    // One value per day spent in a position, numbered from 1: room for every day of a range, all
    // kSize of them held.
    mainframe::ZeroPagedSeries inPositionReturns;
    // Stays 0: the second series of the deviation.
    mainframe::ZeroPagedSeries zeros;
    // Days counted by the in-position pass.
    int inPositionDays = 0;
    // The equity at the last back test's end day (its ToBar), whatever that back test left of the
    // series.
    double equityEnd = 0;
    // Standard deviations that could not be computed (reported as the deviation routine does).
    int deviationFailures = 0;
    // Ratios left as they were because their divisor was 0 (logged as the division service does).
    int zeroDivisions = 0;
};

// The first and last day of a back test's range, as array indexes inside every series it reads.
struct BarRange {
    int from = 1;
    int to = 0;
};
BarRange barRange(double FromBar, double ToBar, const BacktestInput& input);

// Quantity = Capital / Price rounded half to even; a result of 0 becomes 1. Price must not be 0.
void ShareQuantity(double& Quantity, double Capital, double Price);
// Amount = Quantity x Price - Commission.
void ExitAmount(double& Amount, double Quantity, double Price, double Commission);
// A Count of 0 first becomes 1 (in the caller's variable too); then Result = Count / Value.
void SafeCountRatio(double& Count, double Value, double& Result);

// The execution marks of one back test as codes of their arrays: which codes open, which close a
// long and which close a short position. Only the marks' own texts count: "OpenLongBuyExecute" or
// "OpenShortSellExecute" open, "CloseLongSellExecute" and "CloseShortBuyExecute" close.
struct ExecuteMarks {
    ExecuteMarks(const mainframe::SignalArray& OpenExecute, const mainframe::SignalArray& CloseExecute);
    bool opens(int bar) const { return bar >= 0 && bar < openSize && ((openMask >> open[bar]) & 1u); }
    bool closesLong(int bar) const {
        return bar >= 0 && bar < closeSize && ((closeLongMask >> close[bar]) & 1u);
    }
    bool closesShort(int bar) const {
        return bar >= 0 && bar < closeSize && ((closeShortMask >> close[bar]) & 1u);
    }

    const uint8_t* open;
    const uint8_t* close;
    int openSize;
    int closeSize;
    int openCapacity; // the arrays' lengths (every element from openSize on is empty)
    int closeCapacity;
    unsigned openMask = 0; // bit per code
    unsigned closeLongMask = 0;
    unsigned closeShortMask = 0;
};

// The two steps of the trade loop at one day.
void BacktestOpenTrade(int bar, const BacktestInput& input, const ExecuteMarks& marks, BacktestTrade& trade,
                       BacktestStatistics& stats);
void BacktestCloseTrade(int bar, const BacktestInput& input, const ExecuteMarks& marks, BacktestTrade& trade,
                        BacktestStatistics& stats, BacktestWorkspace& ws);

// The ratios of a back test with at least one closed trade; every ratio whose divisor is 0 is left
// at 0 and counted in ws.zeroDivisions.
void TradingSystemPerformanceRatios(BacktestStatistics& stats, double PeriodenCounter, BacktestWorkspace& ws);

// Sample standard deviation of Series(FromIndex..ToIndex); fewer than two values leave Result.
// False when the deviation routine failed (Result kept).
bool SingleTradesStandartDeviation(int FromIndex, int ToIndex, std::span<const double> Series, double& Result,
                                   std::span<const double> zeros);

// What a back test leaves of its equity series: the whole series in ws.equity (for the equity line),
// or only the figures the statistics take from it (its high and its end value), which need no day
// written.
// Or the stretches only, the series' days written when they are read (writeEquityDays): a drawing
// that takes the stretches mostly reads no day.
enum class EquitySeries { Kept, Stretches, FiguresOnly };

// The whole back test without its drawing, filter and rows: trade loop, in-position returns, the
// in-position deviation, the distance of the equity's high from its end, the ratios, in the form
// ws.form selects. The equity series stays in ws.equity unless `equity` asks for its stretches or
// its figures only (the plain form always leaves the whole series and its stretches).
BacktestStatistics BacktestCalculation(const BacktestInput& input, const mainframe::SignalArray& OpenExecute,
                                       const mainframe::SignalArray& CloseExecute, double FromBar,
                                       double ToBar, BacktestWorkspace& ws,
                                       EquitySeries equity = EquitySeries::Kept);

// The equity series' value of a sum: the sum rounded half to even to 2 places.
double equityValue(double sum);
// values[k] = equityValue(sums[k]) for every k both hold, several side by side where the processor
// can: the back test rounds the values of the stretches it has passed so, a batch at a time.
void equityValues(std::span<const double> sums, std::span<double> values);

// The equity value at the last back test's end day (0 when its range is empty), taken when that
// back test ran: the same whether it kept the series, its stretches or its figures only.
double equityEndValue(const BacktestWorkspace& ws);

// Days 0..equityDays - 1 of the equity series written from its stretches, where the back test left
// the stretches only; the series then holds what a back test keeping it would have written there.
void writeEquityDays(BacktestWorkspace& ws);
// The equity series' value at `day` (its whole part; 0 outside the series), taken from the
// stretches where its days are not written.
double equityAt(const BacktestWorkspace& ws, double day);

// The label texts of the equity line, written into `text`: into its own memory when it has room and
// no one else holds it (a text shown by a label is left to the label), so that a caller keeping the
// text from system to system makes none anew.
void longGainLossEndValueText(double equityEndValue, QString& text);
void buyAndHoldPerformanceText(double firstClose, double lastClose, QString& text);

} // namespace evaluation
