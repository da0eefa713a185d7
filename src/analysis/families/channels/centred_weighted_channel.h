#pragma once
// The centred weighted-average channel: a weighted moving average of the close moved back by about
// the square root of its span, so that each day's middle value reaches a few days past the day
// (days past the newest count with the newest close), with an upper and a lower band at a multiple
// of one standard deviation of the close's distance from the middle line over the whole history.
// A risk indicator shows the percent distance from the close up to the upper and down to the lower
// band. Its one dispatched system keeps its open position in the trade conditions file, so that a
// position carries over from one price file and one analysis run to the next.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void CeMAWChannel1ChartIndicator(QuintaroAnalysis& mf);

struct CeMAWChannelArgs {
    int16_t OnOff = 0;
    int16_t RiskOnOff = 0;
    QString Name;
    double Span = 0;
    double UpperSTD = 0;
    double LowerSTD = 0;
    int16_t DrawRisk = 0, DrawUpper = 0, DrawLower = 0, DrawMiddle = 0;
    int16_t UpperColour = 13, MiddleColour = 13, LowerColour = 13;
    std::span<double> Upper, Middle, Lower;
};
// With OnOff 0 nothing at all. Otherwise "<Name> calculation ...", the centred middle line, the
// band distances, the bands, the drawings whose switch is exactly 1 (the risk lines also need
// RiskOnOff 1) and "<Name> calculation, completed". A span that is not a whole number from 1 to 25000: an
// error on the status line with a beep and nothing computed. False when it ended early.
bool CeMAWChannel1Calculation(QuintaroAnalysis& mf, const CeMAWChannelArgs& a);
// The risk tables of the last calculation that drew them (0 where the close is 0).
std::span<const double> ceMAWRiskUp(QuintaroAnalysis& mf);
std::span<const double> ceMAWRiskDown(QuintaroAnalysis& mf);

enum class CeMAWRule {
    LowUnderLower,          // LowK(t) < Lower(t)
    HighOverUpper,          // HighK(t) > Upper(t)
    CloseUnderLower,        // CloseK(t) < Lower(t)
    CloseOverUpper,         // CloseK(t) > Upper(t)
    CloseUpThroughMiddle,   // above today, at or below the day before
    CloseDownOntoMiddle,    // at or below today, above the day before
    CloseDownThroughMiddle, // below today, at or above the day before
    CloseBackUpOntoMiddle,  // at or above today, below the day before
};
struct CeMAWSystemParameters {
    double Span = 0;
    bool SpanFromSettings = false; // CeMAWChannel1TimeSpan in place of Span
    double Multiplier = 0;
    bool MultipliersFromSettings = false; // CeChannelWMAUpperSTD1 / CeChannelWMALowerSTD1
    int16_t DrawMiddle = 0;
    CeMAWRule Entry = CeMAWRule::LowUnderLower;
    CeMAWRule Exit = CeMAWRule::HighOverUpper;
    bool Live = false; // keeps its position in the trade conditions file
};
using CeMAWTradingSystem = evaluation::TradingSystem<CeMAWSystemParameters>;
// The live system "CeMAWChSTSLong6CKbCMAcTS3cPS45cSL15cInverted", dispatched, then six variants
// that nothing runs.
extern const std::span<const CeMAWTradingSystem> ceMAWTradingSystems;

// One system from day CeMAWChannel1TimeSpan + 1: +4.5 % profit stop, -1.5 % stop loss. The live
// system reads its position from the trade conditions file and rewrites the file at every entry
// and exit; a cross back over the middle line while flat ends its day. The variants keep their
// position for one run.
void CeMAWChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const CeMAWSystemParameters& p);

} // namespace families
