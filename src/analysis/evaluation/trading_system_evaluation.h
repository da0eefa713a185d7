#pragma once
// The common end of every trading system: its marks become a position status, markers on the
// charts, a back test whose row goes to the evaluator's pool and result grids, and the continuous
// trading log. A system writes its marks with WriteTradingSignal and then calls
// TradingSystemEvaluation(mf, SystemName).
#include "analysis/run/run_data.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace evaluation {

class BacktestWorkspace;

// Status, markers, back test (with its filter and rows), continuous trading log, in this order. The
// position status is worked out only when the markers or the trading log are on (its only readers);
// otherwise its arrays are left empty.
// Flag is handed on by the original callers and changes nothing.
void TradingSystemEvaluation(QuintaroAnalysis& mf, const mainframe::SignalArray& OpenSignal,
                             const mainframe::SignalArray& CloseSignal,
                             const mainframe::SignalArray& OpenExecute,
                             const mainframe::SignalArray& CloseExecute, double FromBar, double ToBar,
                             const QString& SystemName, int Flag);
// What every trading system passes: the four long arrays, days 1 to PeriodenCounter, flag 1.
void TradingSystemEvaluation(QuintaroAnalysis& mf, const QString& SystemName);

// The window's position status of its signal arrays.
void PositionStatusCalculation(QuintaroAnalysis& mf);

// The back test with its equity line, the result filter and the pool and result rows.
void TradingSystemPerformanceAnalysisCalculation(QuintaroAnalysis& mf,
                                                 const mainframe::SignalArray& OpenSignal,
                                                 const mainframe::SignalArray& CloseSignal,
                                                 const mainframe::SignalArray& OpenExecute,
                                                 const mainframe::SignalArray& CloseExecute, double FromBar,
                                                 double ToBar, const QString& SystemName, int Flag);

// The equity line on Screen (nothing at all when DrawSwitch is 0), then its two labels.
void DrawEquityLine(QuintaroAnalysis& mf, int16_t DrawSwitch, PictureBox& Screen,
                    std::span<const double> EquitySeries, double ToBar);
// The same for the equity series the last back test left in `ws`, drawn from the stretches the back
// test wrote it in instead of a pass over its days; where it left the stretches only, their days are
// written only if the drawing reads them.
void DrawEquityLine(QuintaroAnalysis& mf, int16_t DrawSwitch, PictureBox& Screen, BacktestWorkspace& ws,
                    double ToBar);
void EquityEndValueLabels(QuintaroAnalysis& mf, double ToBar, std::span<const double> EquitySeries);

} // namespace evaluation
