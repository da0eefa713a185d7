/*
 * Fills the trading-log grid with one row per day of the back-test range, clipped to the price
 * arrays: day number, file name, date, prices, volume, signal and execution texts, system name and
 * a remark. tradingLogColours picks each row's cell colours from which marks the day holds. The
 * whole pass is skipped when the log's display setting is 0. Messages and progress go through the
 * optional services, and each is called only when set.
 */
#include "analysis/evaluation/continuous_trading_log.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/run/mainframe_variables.h"
#include "common/grid_files.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

using mainframe::SignalArray;

// A day whose code is Empty never counts, whatever holds would say of its text.
bool holdsFirst(const SignalArray& a, int day, QStringView text) {
    return a.code(day) != SignalArray::Empty && a.holds(day, text);
}

} // namespace

// One empty-text array, built on first call and shared by every caller that lacks a mark array.
const SignalArray& emptyMarks() {
    static const SignalArray empty{""};
    return empty;
}

// Later checks overwrite earlier ones, so a day holding both the open and the close signal gets 4,
// and one holding both executions gets 12.
TradingLogColours tradingLogColours(int day, const TradingLogMarks& marks,
                                    const SignalArray& LongPositionStatus) {
    TradingLogColours c;
    if (holdsFirst(marks.OpenLongSignal, day, u"OpenLongBuySignal")) c.signal = 2;
    if (holdsFirst(marks.CloseLongSignal, day, u"CloseLongSellSignal")) c.signal = 4;
    if (holdsFirst(marks.OpenLongExecute, day, u"OpenLongBuyExecute")) c.execution = 10;
    if (holdsFirst(marks.CloseLongExecute, day, u"CloseLongSellExecute")) c.execution = 12;
    if (holdsFirst(LongPositionStatus, day, u"HoldLongPosition")) c.hold = 9;
    return c;
}

void ContinouseTradingLogCalculation(FlexGrid& grid, const mainframe::MainframeVariables& settings,
                                     const TradingLogPrices& prices, const SignalArray& LongPositionStatus,
                                     double FromBar, double ToBar, const TradingLogMarks& marks,
                                     const QString& SystemName, const TradingLogServices& services) {
    if (settings.ContinousTradingLogDisplayOnOff == 0) return;
    const auto message = [&](const QString& text) {
        if (services.message) services.message(text);
    };
    message(QStringLiteral("Continouse Trading Log calculation ..."));
    grid.setRows(1);

    // Days beyond the price arrays have no row to show.
    const double firstDay = std::max(std::ceil(FromBar), 0.0);
    // Ceil and floor keep whole days inside the range. For example, FromBar 2.5, ToBar 10.2 and 8
    // closes give days 3 to 7.
    const double lastDay = std::min(std::floor(ToBar), double(prices.CloseK.size()) - 1);
    // std::max and std::min pass a NaN bound through, so a NaN bound gives first 0 and last -1,
    // which means no rows.
    const int first = std::isnan(firstDay) ? 0 : static_cast<int>(firstDay);
    const int last = std::isnan(lastDay) ? -1 : static_cast<int>(lastDay);
    // The progress divisor spans the requested range, not the clipped one. For example, FromBar 0
    // and ToBar 99 give 100, so day 50 reports 50 %.
    const double count = ToBar - FromBar + 1;
    // One repaint for the whole log: a shown grid would otherwise redraw after every cell.
    grid.beginUpdate();
    // Every path after beginUpdate reaches endUpdate, since the loop has no early exit; any new
    // exit must keep that pairing.
    for (int k = first; k <= last; ++k) {
        grid.setRows(grid.rows() + 1);
        const TradingLogColours colours = tradingLogColours(k, marks, LongPositionStatus);
        GridCellWriter(grid, k, 0, vb::cstr(k), 0, 7);
        GridCellWriter(grid, k, 1, settings.aFileName, 0, 7);
        GridCellWriter(grid, k, 2, vb::dateText(valueOnDay(prices.DatumK, k)), 0, 7);
        GridCellWriter(grid, k, 3, vb::cstr(valueOnDay(prices.OpenK, k)), 0, colours.execution);
        GridCellWriter(grid, k, 4, vb::cstr(valueOnDay(prices.HighK, k)), 0, 7);
        GridCellWriter(grid, k, 5, vb::cstr(valueOnDay(prices.LowK, k)), 0, 7);
        GridCellWriter(grid, k, 6, vb::cstr(valueOnDay(prices.CloseK, k)), colours.signal, 7);
        GridCellWriter(grid, k, 7, vb::cstr(valueOnDay(prices.VolumeK, k)), 0, 7);
        // Columns 8 to 11 are written only when their setting is exactly 1.
        if (settings.WriteOpenLongBuySignalToCTL == 1)
            GridCellWriter(grid, k, 8, marks.OpenLongSignal.text(k), 2, 7);
        if (settings.WriteHoldLongPositionSignalToCTL == 1)
            GridCellWriter(grid, k, 9, marks.HoldLongSignal.text(k), 0, 7);
        if (settings.WriteCloseLongSellSignalToCTL == 1)
            GridCellWriter(grid, k, 10, marks.CloseLongSignal.text(k), 4, 7);
        if (settings.WriteAvoidLongPositionlSignalToCTL == 1)
            GridCellWriter(grid, k, 11, marks.AvoidLongSignal.text(k), 0, 7);
        GridCellWriter(grid, k, 12, marks.OpenLongExecute.text(k), 10, 7);
        GridCellWriter(grid, k, 13, marks.HoldLongExecute.text(k), 0, colours.hold);
        GridCellWriter(grid, k, 14, marks.CloseLongExecute.text(k), 12, 7);
        GridCellWriter(grid, k, 15, marks.AvoidLongExecute.text(k), 0, 7);
        GridCellWriter(grid, k, 16, SystemName, 0, 7);
        GridCellWriter(grid, k, 17, QStringLiteral("Remark"), 0, 7);
        message(QStringLiteral("Continouse Trading Log row : ") + vb::str(k));
        if (services.progress) services.progress(static_cast<float>(100.0 * k / count));
    }
    grid.endUpdate();
    message(QStringLiteral("Continouse Trading Log calculation, completed"));
}

} // namespace evaluation
