// The analysis object's shared series routines: the kernels of series_routines.h with its
// switches, status texts, failure reports and drawing.
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Callers pass spans and bounds as numbers that may come from a profile. Far outside the arrays
// every value acts alike, so they are kept well inside the int range.
constexpr double kIndexLimit = std::numeric_limits<int>::max() / 2;

// NaN becomes 0 and anything else is clamped to plus or minus 1073741823 (int max halved by
// integer division), so 1e300 ends up as 1073741823 and the int casts in whole and lastIndex stay
// in range.
double limited(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, -kIndexLimit, kIndexLimit);
}
// A span or the first index of a counted loop: the nearest whole number, halves to even.
int whole(double v) {
    // A start index is rounded but an end index is floored, so From 1.5 gives 2, 2.5 gives 2, 3.5
    // gives 4, and To 10.5 gives 10.
    return static_cast<int>(vb::toWhole(limited(v)));
}
// The last index a counted loop reaches.
int lastIndex(double v) {
    // Floors rather than rounds, so To 7.9 reaches 7 and -0.5 gives -1.
    return static_cast<int>(std::floor(limited(v)));
}

} // namespace

// With no painter attached, a drawing request is dropped, and the calculation it belongs to still
// completes.
void QuintaroAnalysis::drawSeriesLine(const mainframe::SeriesLineDrawing& drawing) {
    // The series painter of the chart screens draws here once it exists.
    if (seriesLinePainter) seriesLinePainter(drawing);
}

void QuintaroAnalysis::HighestLowestValueSearch(double& Value, double& Index, double From, double To,
                                                std::span<const double> Array, int16_t SearchSwitch) {
    // The sentinel shows whether the kernel stored an index. Index is written only when `at` left
    // the sentinel, so otherwise the caller's earlier Index stays as it was.
    constexpr int kNotFound = std::numeric_limits<int>::min();
    int at = kNotFound;
    series::highestLowestValueSearch(Value, at, whole(From), lastIndex(To), Array, SearchSwitch);
    if (at != kNotFound) Index = at;
}

void QuintaroAnalysis::StandartDeviation(double From, double To, std::span<const double> A,
                                         std::span<const double> B, double& Result, double Factor) {
    // Only a status other than Ok goes to refuse; Result is passed straight to the kernel.
    if (series::standartDeviation(whole(From), lastIndex(To), A, B, Result, Factor) ==
        series::SeriesStatus::Ok)
        return;
    refuse(*this, "Error in StandartDeviation");
}

namespace {

// Each text is built once, on first call, and the same QString is handed over every time. Being a
// QString rather than a literal, it goes through reporter(), so the headless reporter also
// receives it.
const QString& weightedAverageText() {
    static const QString text = QStringLiteral("Moving Average Weighted calculation ...");
    return text;
}
const QString& weightedAverageCompletedText() {
    static const QString text = QStringLiteral("Moving Average Weighted calculation, completed");
    return text;
}
const QString& smoothFunctionText() {
    static const QString text = QStringLiteral("Smooth Function calculation ...");
    return text;
}
const QString& smoothFunctionCompletedText() {
    static const QString text = QStringLiteral("Smooth Function calculation, completed");
    return text;
}

const QString& rateOfChangeText() {
    static const QString text = QStringLiteral("Rate of Change calculation ...");
    return text;
}
const QString& rateOfChangeCompletedText() {
    static const QString text = QStringLiteral("Rate of Change calculation, completed");
    return text;
}

} // namespace

// These send the same two texts as the full routines, so the status line reads alike when a caller
// reuses a series computed earlier.
void QuintaroAnalysis::RateOfChangeTexts() {
    Message(rateOfChangeText());
    Message(rateOfChangeCompletedText());
}

void QuintaroAnalysis::MovingAverageWeightedTexts() {
    Message(weightedAverageText());
    Message(weightedAverageCompletedText());
}

void QuintaroAnalysis::SmoothFunctionTexts() {
    Message(smoothFunctionText());
    Message(smoothFunctionCompletedText());
}

void QuintaroAnalysis::MovingAverageWeightedCalculation(double TimeSpan, std::span<double> Out,
                                                        std::span<const double> In, int16_t DrawOnOff,
                                                        PictureBox& Screen) {
    Message(weightedAverageText());
    // The span is rounded and the end is floor(PeriodenCounter), so the average always covers the
    // whole working set.
    const int span = whole(TimeSpan);
    const int n = lastIndex(PeriodenCounter);
    // On failure, refuse runs and the method returns before drawing or sending the completed text.
    if (series::movingAverageWeighted(span, Out, In, n) != series::SeriesStatus::Ok) {
        return refuse(*this, "Error in 'Private Sub MovingAverageWeightedCalculation'");
    }
    if (DrawOnOff == 1) {
        mainframe::SeriesLineDrawing drawing;
        drawing.screen = &Screen;
        // Leaves a right margin in periods; for example, PeriodenCounter 200 with
        // RightEdgeFreeSpace 5 gives a width of 210.
        drawing.scaleWidth = PeriodenCounter + PeriodenCounter / 100 * RightEdgeFreeSpace;
        // The vertical scale comes from CloseK over 1..PeriodenCounter, so the average is drawn
        // against the price scale, not its own.
        drawing.scaleSeries = CloseK;
        drawing.topFreeSpace = TOPedgeFREEspace;
        drawing.lowFreeSpace = LOWedgeFREEspace;
        drawing.scaleFrom = 1;
        drawing.scaleTo = PeriodenCounter;
        // The first segment joins span and span + 1; with span 10 it starts at period 11.
        drawing.drawFrom = span + 1.0;
        drawing.drawTo = PeriodenCounter;
        drawing.series = Out;
        drawing.colorNumber = 7;
        drawSeriesLine(drawing);
    }
    Message(weightedAverageCompletedText());
}

void QuintaroAnalysis::RateOfChangeCalculation(int16_t OnOff, double TimeSpan, double From, double To,
                                               std::span<double> Out, std::span<const double> In,
                                               int16_t DrawOnOff) {
    // Exactly 0 skips the whole step, including both status texts.
    if (OnOff == 0) return;
    Message(rateOfChangeText());
    // The kernel's result is not checked, so no failure is reported from here.
    series::rateOfChange(whole(TimeSpan), whole(From), lastIndex(To), Out, In);
    if (DrawOnOff == 1) {
        // The line and its scale start after the span of the setting, whatever span was computed.
        mainframe::SeriesLineDrawing drawing;
        drawing.screen = &ScreenIndicator2;
        drawing.scaleWidth = PeriodenCounter + PeriodenCounter / 100 * RightEdgeFreeSpace;
        // The indicator is scaled to its own values; topFreeSpace and lowFreeSpace keep their
        // defaults of 0.
        drawing.scaleSeries = Out;
        drawing.scaleFrom = RateOfChangeTimeSpan + 1;
        drawing.scaleTo = PeriodenCounter;
        drawing.drawFrom = RateOfChangeTimeSpan + 1;
        drawing.drawTo = PeriodenCounter;
        drawing.series = Out;
        drawing.colorNumber = 14;
        drawSeriesLine(drawing);
    }
    Message(rateOfChangeCompletedText());
}

void QuintaroAnalysis::MovingAverageSimple(double TimeSpan, double LastIndex, std::span<double> Out,
                                           std::span<const double> In, double Factor) {
    // A bare kernel call with no status texts and no failure report.
    series::movingAverageSimple(whole(TimeSpan), lastIndex(LastIndex), Out, In, Factor);
}

void QuintaroAnalysis::MovingAverageSimpleDays(double TimeSpan, double LastIndex, std::span<double> Out,
                                               std::span<const double> In, double Factor) {
    series::movingAverageSimpleDays(whole(TimeSpan), lastIndex(LastIndex), Out, In, Factor);
}

void QuintaroAnalysis::ExponetionellerMovingAverage(int16_t OnOff, std::span<const double> In,
                                                    double TimeSpan, std::span<double> Out,
                                                    double /*Unused*/) {
    // The extra trailing argument is ignored.
    if (OnOff == 0) return;
    Message("Exponetioneller Moving Average calculation ...");
    // TimeSpan is passed as given, not rounded like the other spans; the end is
    // floor(PeriodenCounter).
    if (series::exponentialMovingAverage(In, TimeSpan, Out, lastIndex(PeriodenCounter)) !=
        series::SeriesStatus::Ok) {
        return refuse(*this, "Error in 'Private Sub ExponetionellerMovingAverage'");
    }
    Message("Exponetioneller Moving Average calculation, completed");
}

void QuintaroAnalysis::DifferenceInProcentArray(std::span<double> Out, std::span<const double> Q,
                                                std::span<const double> R) {
    // Runs up to floor(PeriodenCounter), with no switch or status texts.
    series::differenceInProcentArray(Out, Q, R, lastIndex(PeriodenCounter));
}

void QuintaroAnalysis::SmoothFunctionCalculation(double From, double To, std::span<const double> In,
                                                 std::span<double> Out, double OnOff) {
    // OnOff is a double here, and only an exact 0 skips the step.
    if (OnOff == 0) return;
    Message(smoothFunctionText());
    series::smoothFunction(whole(From), lastIndex(To), In, Out);
    Message(smoothFunctionCompletedText());
}

namespace {
// The object's own random source, seeded from the system's when first drawn from.
struct RandomSource {
    // std::random_device is read once, when the source is created; later draws continue the same
    // 64-bit sequence.
    std::mt19937_64 generator{std::random_device{}()};
};
} // namespace

void QuintaroAnalysis::RandomValueInRange(double High, double Low, int Decimals, double& Value) {
    // The generator lives in the object's workspace, so each analysis object has its own sequence
    // that carries on from call to call.
    std::mt19937_64& generator = workspace().part<RandomSource>().generator;
    // 53 random bits: uniform in [0, 1), never 1.
    const double r = static_cast<double>(generator() >> 11) * 0x1.0p-53;
    Value = series::randomValueInRange(High, Low, Decimals, r);
}

void QuintaroAnalysis::PricesInProcentCalculation() {
    // With the switch at 0 the prices stay as they are and no texts are sent.
    if (PricesInProcentOnOff == 0) return;
    Message("Prices In Procent calculation ...");
    const series::PricesInProcentReport report =
        series::pricesInProcent(OpenK, HighK, LowK, CloseK, TypicalPriceK, lastIndex(PeriodenCounter));
    // A series without a range keeps its values; its division is reported as a zero divisor.
    for (const series::PriceSeries s :
         {series::PriceSeries::OpenK, series::PriceSeries::HighK, series::PriceSeries::LowK,
          series::PriceSeries::CloseK, series::PriceSeries::TypicalPriceK}) {
        if (!report.isFlat(s)) continue;
        double unchanged = 0;
        // The quotient lands in a local that is discarded; only the call's own effect on the
        // calculation service matters.
        calculation().DivisionCalc(0, 0, unchanged);
    }
    Message("Prices In Procent calculation, completed");
}
