#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/chart/series_painter.h"
#include "analysis/chart/signal_markers.h"
#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/continuous_trading_log.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/position_status.h"
#include "analysis/evaluation/result_filter.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <bit>
#include <cmath>
#include <cstdint>

namespace evaluation {

namespace {

// The analysis object's back-test series, kept from system to system.
BacktestWorkspace& workspace(QuintaroAnalysis& mf) {
    return mf.workspace().part<BacktestWorkspace>();
}

double at(std::span<const double> series, double day) {
    const double d = std::floor(day);
    return d >= 0 && d < double(series.size()) ? series[static_cast<size_t>(d)] : 0.0;
}

} // namespace

void PositionStatusCalculation(QuintaroAnalysis& mf) {
    PositionStatusCalculation(mf.signalArrays, mf.PeriodenCounter);
}

void TradingSystemEvaluation(QuintaroAnalysis& mf, const mainframe::SignalArray& OpenSignal,
                             const mainframe::SignalArray& CloseSignal,
                             const mainframe::SignalArray& OpenExecute,
                             const mainframe::SignalArray& CloseExecute, double FromBar, double ToBar,
                             const QString& SystemName, int Flag) {
    // Only the markers and the trading log read the position status: without either, the status
    // arrays are left empty rather than written over every day.
    if (mf.DrawStaticTradingSignalsOnOff != 0 || mf.ContinousTradingLogDisplayOnOff != 0) {
        PositionStatusCalculation(mf);
    } else {
        mf.signalArrays.LongPositionStatus.clear();
        mf.signalArrays.ShortPositionStatus.clear();
    }
    DrawSignalMarkers(mf);
    TradingSystemPerformanceAnalysisCalculation(mf, OpenSignal, CloseSignal, OpenExecute, CloseExecute,
                                                FromBar, ToBar, SystemName, Flag);
    const mainframe::SignalArray& none = emptyMarks();
    ContinouseTradingLogCalculation(
        mf, FromBar, ToBar,
        TradingLogMarks{OpenSignal, none, CloseSignal, none, OpenExecute, none, CloseExecute, none},
        SystemName);
}

void TradingSystemEvaluation(QuintaroAnalysis& mf, const QString& SystemName) {
    const mainframe::SignalArrays& a = mf.signalArrays;
    TradingSystemEvaluation(mf, a.OpenLongBuySignal, a.CloseLongSellSignal, a.OpenLongBuyExecute,
                            a.CloseLongSellExecute, 1, mf.PeriodenCounter, SystemName, 1);
}

void TradingSystemPerformanceAnalysisCalculation(QuintaroAnalysis& mf,
                                                 const mainframe::SignalArray& OpenSignal,
                                                 const mainframe::SignalArray& CloseSignal,
                                                 const mainframe::SignalArray& OpenExecute,
                                                 const mainframe::SignalArray& CloseExecute, double FromBar,
                                                 double ToBar, const QString& SystemName, int /*Flag*/) {
    mf.Message("Trading System Performance Analysis calculation ...");
    BacktestWorkspace& ws = workspace(mf);
    const BacktestStatistics stats = BacktestCalculation(
        backtestInput(mf, mf.DatumK, mf.OpenK, mf.HighK, mf.CloseK, mf.PeriodenCounter), OpenExecute,
        CloseExecute, FromBar, ToBar, ws,
        // Only the equity line reads the series, mostly as its stretches.
        mf.DrawEquityLineOnOff != 0 ? EquitySeries::Stretches : EquitySeries::FiguresOnly);
    for (int i = 0; i < ws.zeroDivisions; ++i) {
        double unchanged = 0;
        mf.calculation().DivisionCalc(0, 0, unchanged);
    }
    for (int i = 0; i < ws.deviationFailures; ++i) {
        refuse(mf, QStringLiteral("Error in StandartDeviation"));
    }

    DrawEquityLine(mf, mf.DrawEquityLineOnOff, mf.ScreenIndicator2, ws, ToBar);

    const ResultRowTexts texts =
        resultRowTexts(mf.aFileName, SystemName, mf.DatumK, mf.PeriodenCounter, OpenSignal, CloseSignal);
    const int filterResult = SignalEvaluatorFilterCalculation(
        mf, [&mf]() -> FlexGrid& { return mf.resultFilterGrid(); }, stats, SystemName,
        texts.OpenPositionSignal, texts.ClosePositionSignal,
        [&mf](const QString& text) { mf.Message(text); });

    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    const int poolFlag = mf.WritePoolLogOnOff == 0 ? 1 : 0;
    ResultRowCells cells(stats, texts);
    WriteBacktestResultRow(poolFlag, se.MSFGPool, cells);
    WriteBacktestResultRow(filterResult, se.MSFGSignalEvaluator, cells);
    mf.Message("Trading System Performance Analysis calculation, completed");
}

namespace {

void equityEndValueLabels(QuintaroAnalysis& mf, double endValue);

// The equity line, from the stretches of its series where `known` is given; the end-value label
// shows `endValue`.
void drawEquityLine(QuintaroAnalysis& mf, int16_t DrawSwitch, PictureBox& Screen,
                    std::span<const double> EquitySeries, const SeriesStretches* known, double endValue) {
    if (DrawSwitch == 0) return;
    PaintMultiLineArgs a;
    a.RefScreen = &Screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = EquitySeries;
    a.RefTopEdgeFreeSpace = 0;
    a.RefLowEdgeFreeSpace = 0;
    a.RefScaleFrom = 1;
    a.RefScaleTo = mf.PeriodenCounter;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawFrom = 1;
    a.RefDrawTo = mf.PeriodenCounter;
    a.RefDrawStep = 1;
    a.RefFirstSeries = EquitySeries;
    a.RefSecondSeries = EquitySeries;
    a.RefColorNumber = 14;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    // The equity moves only when a trade closes.
    if (!(known ? holdStepLine(mf, a, *known) : holdStepLine(mf, a))) {
        if (known) known->daysRead();
        PaintMultiLine(mf, a);
    }
    equityEndValueLabels(mf, endValue);
}

} // namespace

void DrawEquityLine(QuintaroAnalysis& mf, int16_t DrawSwitch, PictureBox& Screen,
                    std::span<const double> EquitySeries, double ToBar) {
    drawEquityLine(mf, DrawSwitch, Screen, EquitySeries, nullptr, at(EquitySeries, ToBar));
}

void DrawEquityLine(QuintaroAnalysis& mf, int16_t DrawSwitch, PictureBox& Screen, BacktestWorkspace& ws,
                    double ToBar) {
    // The series' days, where the back test left its stretches only, are written only where the
    // drawing reads them; the label's value is taken from the stretches.
    const SeriesStretches known{
        ws.equityStretchStarts.data(),
        ws.equityStretchValues.data(),
        static_cast<std::size_t>(ws.equityStretches),
        ws.equityDays,
        [](void* context) { writeEquityDays(*static_cast<BacktestWorkspace*>(context)); },
        &ws};
    if (ws.equityStretches == 0) writeEquityDays(ws);
    drawEquityLine(mf, DrawSwitch, Screen, ws.equity, ws.equityStretches > 0 ? &known : nullptr,
                   equityAt(ws, ToBar));
}

namespace {

// The buy-and-hold label's text, kept from system to system: it is the same for every system of a
// file.
struct EquityLabelTexts {
    QString buyAndHold;
    double firstClose = 0;
    double lastClose = 0;
    bool buyAndHoldMade = false;
};

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

void EquityEndValueLabels(QuintaroAnalysis& mf, double ToBar, std::span<const double> EquitySeries) {
    equityEndValueLabels(mf, at(EquitySeries, ToBar));
}

namespace {

void equityEndValueLabels(QuintaroAnalysis& mf, double endValue) {
    EquityLabelTexts& texts = mf.workspace().part<EquityLabelTexts>();
    // The end value's text, as longGainLossEndValueText writes it, is formed only when the label is
    // shown or read: every system writes it, and in a batch nearly all are written over unseen.
    mf.showValueLabelOf(ValueLabel::Screen3Label1, u"Long Gain / Loss end value : ", LabelNumber(endValue),
                        u"%");
    const double firstClose = at(mf.CloseK, 1);
    if (firstClose == 0) return;
    const double lastClose = at(mf.CloseK, mf.PeriodenCounter);
    if (!texts.buyAndHoldMade || !sameBits(firstClose, texts.firstClose) ||
        !sameBits(lastClose, texts.lastClose)) {
        buyAndHoldPerformanceText(firstClose, lastClose, texts.buyAndHold);
        texts.firstClose = firstClose;
        texts.lastClose = lastClose;
        texts.buyAndHoldMade = true;
    }
    mf.showValueLabel(ValueLabel::Screen3Label2, texts.buyAndHold);
}

} // namespace

} // namespace evaluation
