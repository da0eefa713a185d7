#pragma once
// The trade log of the real walk-forward test: the signal and system of the row the daily analysis
// concluded from, the one long position opened and closed at the opening price of the period after
// the analysed day, the log row with its amounts, commissions, balances, buy-and-hold comparison
// and tracker remarks, and the three account curves.
//
// A trade is never booked at the zero date or a price of 0: it executes at the first later period
// of the file that has an opening price, and when the file has none yet (a signal on its newest
// day) the trade waits in the walk-forward state for a later run of the same file; the log shows
// it as pending meanwhile.
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>

class QuintaroAnalysis;

namespace evaluation {

// When no position is held (and, with MinimumLongSystemActiveFilterOnOff 1, the result grid has
// enough rows): Signal gets the row's open signal cell and, when it is "OpenLongBuySignal",
// SystemName the row's system. Otherwise both keep their values.
void OpenPositionSignalMatch(QuintaroAnalysis& mf, bool HeldFlag, QString& Signal, QString& SystemName,
                             double Row);
// When a position is held: Signal gets the row's close signal cell and, when it is
// "CloseLongSellSignal", SystemName the row's system.
void ClosePositionSignalMatch(QuintaroAnalysis& mf, bool HeldFlag, QString& Signal, QString& SystemName,
                              double Row);

// Appends a trade row for "OpenLongBuySignal" while nothing is held, sets HeldFlag and locks the
// result filter on OpenSystem.
void RWFTOpenPosition(QuintaroAnalysis& mf, const QString& Signal, bool& HeldFlag, const QString& OpenSystem,
                      double Row);
// Completes the held trade's row for "CloseLongSellSignal", clears HeldFlag and the filter lock,
// draws the account curves and adds the trade to its system's statistic.
void RWFTClosePosition(QuintaroAnalysis& mf, const QString& Signal, bool& HeldFlag,
                       const QString& CloseSystem);

// "Cum Gain Loss In Procent" of the log's last row from the row above and the trade's unrounded
// percentage.
void RWFTCumGainLossColumn(QuintaroAnalysis& mf, double GainPercent);

// The gain, balance and buy-and-hold curves of the whole log on the evaluator's account screen.
void RWFTDrawAccountCurves(QuintaroAnalysis& mf, int16_t DrawFlag, int16_t GainOnOff, int16_t BalanceOnOff,
                           int16_t BuyAndHoldOnOff);

// The day a trade decided on `analysedDay` executes: the first later period of the price file
// (whole file, BufferAll...) that has an opening price.
struct Execution {
    bool found = false;
    vb::DateSerial date = vb::kZeroDate;
    double open = 0;
};
Execution executionAfter(const QuintaroAnalysis& mf, vb::DateSerial analysedDay);

// A waiting trade of this run's file is booked once the file has its execution day.
void executePendingTrade(QuintaroAnalysis& mf);
// A waiting open shows as the log's last row, its "Trade Status" "Open pending", from the end of
// the deciding run until it is booked into that row or dropped with it. (A waiting close shows
// "Close pending" in the held trade's row.)
void showPendingOpen(QuintaroAnalysis& mf);
// The daily analysis's opposite decision drops a waiting trade (a waiting open also gives up its
// filter lock).
void dropPendingTradeOnOppositeSignal(QuintaroAnalysis& mf, double Row);

} // namespace evaluation
