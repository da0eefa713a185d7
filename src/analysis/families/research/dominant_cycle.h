#pragma once
// The dominant cycle measures of the median price: in-phase and quadrature components, their phase
// change accumulated day by day until it completes a full turn of 360 degrees, and the number of
// days that takes as the cycle period.
// - The IQIFM dominant cycle takes the phase change from homodyne products of the two components.
// - The cycle period measure takes the phase of the component vector itself and differentiates it.
// - The sinewave indicator measures the period like the cycle period measure and draws the sine of
//   the price cycle's phase over one period and a sine leading it by 45 degrees; nothing runs it.
// None has trading systems.
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The first steps of the three measures, on working series that each call zeroes where the loop
// does not write them: the median price of every day, then per day of a measure's loop the 7-day
// change and the in-phase and quadrature components. A day before the loop's first holds 0 in all
// but the median price.
class CyclePhaseFrontEnd {
public:
    // The median price (LowK + HighK) / 2 of days 1 to n into out (the squelch and the MESA average
    // start from it too).
    static void medianPrices(const QuintaroAnalysis& mf, int n, double* out);
    // Median prices for days 1 to n (day 0 holds 0), every other series 0 on the days before
    // `first`, the first day the loop steps (it steps every day from there to n).
    void start(QuintaroAnalysis& mf, int n, int first);
    // V1, InPhase and Quad of day x (x >= 7).
    void step(size_t x) {
        v1_[x] = price_[x] - price_[x - 7];
        inPhase_[x] = 1.25 * (v1_[x - 4] - 0.635 * v1_[x - 2]) + 0.635 * inPhase_[x - 3];
        quad_[x] = v1_[x - 2] - 0.338 * v1_[x] + 0.338 * quad_[x - 2];
    }
    double price(size_t x) const { return price_[x]; }
    double inPhase(size_t x) const { return inPhase_[x]; }
    double quad(size_t x) const { return quad_[x]; }

private:
    double* price_ = nullptr;
    double* v1_ = nullptr;
    double* inPhase_ = nullptr;
    double* quad_ = nullptr;
};

// A fresh output series and the calculation with IQIFMChartIndicatorOnOff, first day 50, drawing
// on, from IQIFMDrawXFrom.
void IQIFMDominantCycleChartPart(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the smoothed period into days FirstDay to PeriodenCounter
// of DominantCycle and, with DrawOnOff exactly 1, its line on ScreenIndicator from day DrawFrom. A
// first day below 7 would read before day 0: it is reported (status line and beep) and nothing is
// computed.
void IQIFMDominantCycleCalculation(QuintaroAnalysis& mf, int16_t OnOff, double FirstDay,
                                   std::span<double> DominantCycle, int16_t DrawOnOff, double DrawFrom);

// The calculation with MeasureCyclePeriodOnOff, drawing on.
void MeasureCyclePeriodChartPart(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the smoothed period from day 58 and, with DrawOnOff
// exactly 1, its line on ScreenIndicator from day 80.
void MeasureCyclePeriodCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff);
// The cycle period of the last calculation.
std::span<const double> measuredCyclePeriod(QuintaroAnalysis& mf);

// Run by nothing: the sine and the lead sine of the cycle's phase from day 43, drawn on
// ScreenIndicator from day 25; no status texts.
void SinewaveIndicatorCalculation(QuintaroAnalysis& mf);
struct SinewaveSeries {
    std::span<const double> dcPeriod, sine, leadSine;
};
// The series of the last sinewave calculation.
SinewaveSeries sinewaveSeries(QuintaroAnalysis& mf);

} // namespace families
