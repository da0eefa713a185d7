#pragma once
// The Hilbert transform family: the median price detrended over seven days and split into its
// in-phase part (the "lagger") and its quadrature part (the "lead"), both drawn on ScreenIndicator;
// eight long systems on their crossings and an exponentially weighted regression slope of the
// closes, none of which the analysis run calls.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/research/crossing_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The chart part: the calculation with the family's settings on series made for the call.
void HilbertTransformChartPart(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise the in-phase series I and the quadrature series Q (passed
// zero-filled for days 0..PeriodenCounter) from day 9 on, then the zero line and I when
// DrawLaggerOnOff is exactly 1, Q when DrawLeadOnOff is exactly 1, both on the scale of I.
void HilbertTransformCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Imult, double Qmult,
                                 std::span<double> InPhase, std::span<double> Quadrature,
                                 int16_t DrawLaggerOnOff, int16_t DrawLeadOnOff);

// A system's rules, tested from day 20 on: which line crosses which (the lead Q against the lagger
// I, or either against the zero level), the crossings that open and close, and the stops in their
// order (only with the position flag).
struct HTSystemParameters {
    enum class Lines : uint8_t { LeadAgainstLagger, LeadAgainstZero, LaggerAgainstZero };
    Lines lines = Lines::LeadAgainstLagger;
    cycles::Crossing opens = cycles::Crossing::Above;
    cycles::Crossing closes = cycles::Crossing::Below;
    bool positionFlag = false;
    LongStops stops{};
};
using HTTradingSystem = evaluation::TradingSystem<HTSystemParameters>;

// The eight systems; no dispatcher runs them (HTSTSOnOff is read by no step).
extern const std::span<const HTTradingSystem> htTradingSystems;
// The procedure of every row: the calculation with the fixed multipliers 0.635 and 0.338.
void HTCrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const HTSystemParameters& p);

// The exponentially weighted least-squares slope of the closes over 20 days, drawn on
// ScreenIndicator; run by nothing.
void ExponentialRegressionSlopeCalculation(QuintaroAnalysis& mf);
// The slope series of its last run (0 before day 20).
std::span<const double> exponentialRegressionSlope(QuintaroAnalysis& mf);

} // namespace families
