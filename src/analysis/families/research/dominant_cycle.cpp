#include "analysis/families/research/dominant_cycle.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/research/cycle_accumulation.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

// The measures' series, made once for the analysis object; each call zeroes the days it works on.
struct CycleSeries {
    std::vector<double> price = std::vector<double>(kSeriesSize);
    std::vector<double> v1 = std::vector<double>(kSeriesSize);
    std::vector<double> inPhase = std::vector<double>(kSeriesSize);
    std::vector<double> quad = std::vector<double>(kSeriesSize);
    std::vector<double> re = std::vector<double>(kSeriesSize);
    std::vector<double> im = std::vector<double>(kSeriesSize);
    std::vector<double> phase = std::vector<double>(kSeriesSize);
    std::vector<double> deltaPhase = std::vector<double>(kSeriesSize);
    std::vector<double> instPeriod = std::vector<double>(kSeriesSize);
    std::vector<double> cyclePeriod = std::vector<double>(kSeriesSize);
    std::vector<double> dcPeriod = std::vector<double>(kSeriesSize);
    std::vector<double> sine = std::vector<double>(kSeriesSize);
    std::vector<double> leadSine = std::vector<double>(kSeriesSize);
    std::vector<double> chartDominantCycle = std::vector<double>(kSeriesSize);
};
CycleSeries& cycleSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<CycleSeries>();
}

// Days 0 to first - 1, the days before a loop that writes every day from first to n (none past n).
void zeroBefore(std::vector<double>& v, int first, int n) {
    clearDays(v, std::min(first - 1, n));
}

// The phase of the component vector of day x with its quadrant, and its limited change from the
// day before; a step from below 90 to above 270 degrees counts as a step forward past 360.
void vectorPhaseStep(const CyclePhaseFrontEnd& fe, std::vector<double>& phase,
                     std::vector<double>& deltaPhase, size_t x) {
    const double i = fe.inPhase(x), q = fe.quad(x);
    phase[x] =
        cycles::quadrantCorrectedPhase(cycles::phaseOfSums(q + fe.quad(x - 1), i + fe.inPhase(x - 1)), i, q);
    double delta = phase[x - 1] - phase[x];
    if (phase[x - 1] < 90 && phase[x] > 270) delta = 360 + phase[x - 1] - phase[x];
    deltaPhase[x] = cycles::limitedDeltaPhase(delta);
}

// The instantaneous periods of days first to last from their phase changes: the days the changes
// need for a full turn within the count limit, else the day before's period.
void accumulatePeriods(const std::vector<double>& deltaPhase, std::vector<double>& instPeriod, int first,
                       int last, int countLimit) {
    if (first > last) return;
    cycles::fullTurnCounts(deltaPhase.data(), first, last, countLimit, instPeriod.data());
    for (size_t x = size_t(first); x <= size_t(last); ++x)
        if (instPeriod[x] == 0) instPeriod[x] = instPeriod[x - 1];
}

// sin and cos of the angles 360 * i / period degrees of the sinewave's Fourier sums, for the periods
// a count limit of 40 allows; each entry is the very value the sum would compute for it.
class FourierAngles {
public:
    static constexpr int kLargestPeriod = 40;
    FourierAngles() {
        const double pi = cycles::piValue();
        for (int period = 1; period <= kLargestPeriod; ++period)
            for (int i = 0; i < period; ++i) {
                const double a = 360.0 * i / double(period);
                sin_[at(period, i)] = std::sin(a * pi / 180);
                cos_[at(period, i)] = std::cos(a * pi / 180);
            }
    }
    double sinOf(int period, int i) const { return sin_[at(period, i)]; }
    double cosOf(int period, int i) const { return cos_[at(period, i)]; }

private:
    static size_t at(int period, int i) { return size_t(period) * kLargestPeriod + size_t(i); }
    std::vector<double> sin_ = std::vector<double>(size_t(kLargestPeriod + 1) * kLargestPeriod);
    std::vector<double> cos_ = std::vector<double>(sin_.size());
};

// A measured line on ScreenIndicator from day `from`, scaled on itself over the drawn days.
void paintMeasuredLine(QuintaroAnalysis& mf, std::span<const double> line, double from, int n, int color) {
    paintConnectedLine(mf, mf.ScreenIndicator, LineScale{line, from, double(n), 0, 0}, line, from, n, color);
}

} // namespace

void CyclePhaseFrontEnd::medianPrices(const QuintaroAnalysis& mf, int n, double* out) {
    const double* low = mf.LowK.data();
    const double* high = mf.HighK.data();
    for (int x = 1; x <= n; ++x)
        out[x] = (low[x] + high[x]) / 2;
}

void CyclePhaseFrontEnd::start(QuintaroAnalysis& mf, int n, int first) {
    CycleSeries& s = cycleSeries(mf);
    s.price[0] = 0;
    for (std::vector<double>* v : {&s.v1, &s.inPhase, &s.quad})
        zeroBefore(*v, first, n);
    medianPrices(mf, n, s.price.data());
    price_ = s.price.data();
    v1_ = s.v1.data();
    inPhase_ = s.inPhase.data();
    quad_ = s.quad.data();
}

void IQIFMDominantCycleChartPart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.IQIFMChartIndicatorOnOff == 0) return;
    // The calculation writes every day from its first (50) on, reading the day before.
    constexpr int kFirstDay = 50;
    std::vector<double>& out = cycleSeries(mf).chartDominantCycle;
    zeroBefore(out, kFirstDay, lastDay(mf.PeriodenCounter));
    IQIFMDominantCycleCalculation(mf, mf.IQIFMChartIndicatorOnOff, kFirstDay, out, 1, mf.IQIFMDrawXFrom);
}

void IQIFMDominantCycleCalculation(QuintaroAnalysis& mf, int16_t OnOff, double FirstDay,
                                   std::span<double> DominantCycle, int16_t DrawOnOff, double DrawFrom) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("IQIFM Dominate Cycle calculation ..."));
    const int first = static_cast<int>(std::ceil(FirstDay));
    if (!(FirstDay >= 7)) {
        refuse(mf, QStringLiteral("IQIFM Dominate Cycle calculation: the first day must be 7 or later."));
        return;
    }
    const int n = std::min(lastDay(mf.PeriodenCounter), static_cast<int>(DominantCycle.size()) - 1);
    CycleSeries& s = cycleSeries(mf);
    CyclePhaseFrontEnd fe;
    fe.start(mf, n, first);
    for (std::vector<double>* v : {&s.re, &s.im, &s.instPeriod})
        zeroBefore(*v, first, n);
    // A day without a real part keeps the change it holds: 0.
    clearDays(s.deltaPhase, n);
    std::vector<double>& re = s.re;
    std::vector<double>& im = s.im;
    // The phase changes first; the periods read only changes of their own day and before.
    for (int day = first; day <= n; ++day) {
        const size_t x = size_t(day);
        fe.step(x);
        re[x] = 0.2 * (fe.inPhase(x) * fe.inPhase(x - 1) + fe.quad(x) * fe.quad(x - 1)) + 0.8 * re[x - 1];
        im[x] = 0.2 * (fe.inPhase(x) * fe.quad(x - 1) - fe.inPhase(x - 1) * fe.quad(x)) + 0.8 * im[x - 1];
        // Not limited: a negative change lowers the running sum.
        if (re[x] != 0) s.deltaPhase[x] = cycles::arctangentDegrees(im[x] / re[x]);
    }
    accumulatePeriods(s.deltaPhase, s.instPeriod, first, n, 50);
    for (int day = first; day <= n; ++day)
        DominantCycle[size_t(day)] = 0.25 * s.instPeriod[size_t(day)] + 0.75 * DominantCycle[size_t(day) - 1];
    if (DrawOnOff == 1) paintMeasuredLine(mf, DominantCycle, DrawFrom, lastDay(mf.PeriodenCounter), 11);
    mf.Message(QStringLiteral("IQIFM Dominate Cycle calculation, completed"));
}

void MeasureCyclePeriodChartPart(QuintaroAnalysis& mf) {
    MeasureCyclePeriodCalculation(mf, mf.MeasureCyclePeriodOnOff, 1);
}

void MeasureCyclePeriodCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Measure Cycle Periode calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    CycleSeries& s = cycleSeries(mf);
    CyclePhaseFrontEnd fe;
    constexpr int kFirstDay = 58;
    fe.start(mf, n, kFirstDay);
    for (std::vector<double>* v : {&s.phase, &s.deltaPhase, &s.instPeriod, &s.cyclePeriod})
        zeroBefore(*v, kFirstDay, n);
    std::vector<double>& cyclePeriod = s.cyclePeriod;
    for (int day = kFirstDay; day <= n; ++day) {
        fe.step(size_t(day));
        vectorPhaseStep(fe, s.phase, s.deltaPhase, size_t(day));
    }
    accumulatePeriods(s.deltaPhase, s.instPeriod, kFirstDay, n, 50);
    for (int day = kFirstDay; day <= n; ++day)
        cyclePeriod[size_t(day)] = 0.75 * cyclePeriod[size_t(day) - 1] + 0.25 * s.instPeriod[size_t(day)];
    if (DrawOnOff == 1) paintMeasuredLine(mf, cyclePeriod, 80, n, 13);
    mf.Message(QStringLiteral("Measure Cycle Periode calculation, completed"));
}

std::span<const double> measuredCyclePeriod(QuintaroAnalysis& mf) {
    return cycleSeries(mf).cyclePeriod;
}

void SinewaveIndicatorCalculation(QuintaroAnalysis& mf) {
    const int n = lastDay(mf.PeriodenCounter);
    CycleSeries& s = cycleSeries(mf);
    CyclePhaseFrontEnd fe;
    constexpr int kFirstDay = 43;
    fe.start(mf, n, kFirstDay);
    for (std::vector<double>* v : {&s.phase, &s.deltaPhase, &s.instPeriod, &s.dcPeriod, &s.sine, &s.leadSine})
        zeroBefore(*v, kFirstDay, n);
    const double pi = cycles::piValue();
    const auto sinDegrees = [pi](double a) { return std::sin(a * pi / 180); };
    const auto cosDegrees = [pi](double a) { return std::cos(a * pi / 180); };
    static const FourierAngles angles;
    for (int day = kFirstDay; day <= n; ++day) {
        fe.step(size_t(day));
        vectorPhaseStep(fe, s.phase, s.deltaPhase, size_t(day));
    }
    accumulatePeriods(s.deltaPhase, s.instPeriod, kFirstDay, n, 40);
    for (int day = kFirstDay; day <= n; ++day) {
        const size_t x = size_t(day);
        const double smoothed = 0.75 * s.dcPeriod[x - 1] + 0.25 * s.instPeriod[x];
        s.dcPeriod[x] = std::floor(smoothed);
        // The Fourier sums over one period; a period longer than the days before it stops at day 1.
        const int period = static_cast<int>(std::min(s.dcPeriod[x], double(day)));
        double realPart = 0, imagPart = 0;
        const bool tabled = period <= FourierAngles::kLargestPeriod && double(period) == s.dcPeriod[x];
        for (int i = 0; i < period; ++i) {
            double sinA = 0, cosA = 0;
            if (tabled) {
                sinA = angles.sinOf(period, i);
                cosA = angles.cosOf(period, i);
            } else {
                const double a = 360.0 * i / s.dcPeriod[x];
                sinA = sinDegrees(a);
                cosA = cosDegrees(a);
            }
            realPart = realPart + fe.price(x - size_t(i)) * sinA * 180 / pi;
            imagPart = imagPart + fe.price(x - size_t(i)) * cosA * 180 / pi;
        }
        double dcPhase = 0;
        if (std::fabs(imagPart) > 0.001)
            dcPhase = cycles::arctangentDegrees(realPart / imagPart);
        else
            dcPhase = 90 * double((realPart > 0) - (realPart < 0));
        dcPhase = dcPhase + 90;
        if (imagPart < 0) dcPhase = dcPhase + 180;
        s.sine[x] = sinDegrees(dcPhase) * 180 / pi;
        s.leadSine[x] = sinDegrees(dcPhase + 45) * 180 / pi;
    }
    const LineScale scale{s.sine, 1, double(n), 0, 0};
    paintConnectedLine(mf, mf.ScreenIndicator, scale, s.sine, 25, n, 11);
    paintConnectedLine(mf, mf.ScreenIndicator, scale, s.leadSine, 25, n, 14);
}

SinewaveSeries sinewaveSeries(QuintaroAnalysis& mf) {
    const CycleSeries& s = cycleSeries(mf);
    return {s.dcPeriod, s.sine, s.leadSine};
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry iqifmDominantCycleRow{
    "IQIFMDominantCycleMainControl",
    "IQIFM dominant cycle study",
    "families/research",
    &families::IQIFMDominantCycleChartPart,
    &mainframe::MainframeVariables::IQIFMChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry measureCyclePeriodRow{
    "MeasureCyclePeriodMainControl",
    "cycle period measure",
    "families/research",
    &families::MeasureCyclePeriodChartPart,
    &mainframe::MainframeVariables::MeasureCyclePeriodOnOff,
    nullptr,
    nullptr};

} // namespace families
