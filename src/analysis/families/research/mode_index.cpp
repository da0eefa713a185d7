#include "analysis/families/research/mode_index.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using cycles::Crossing;
using Compared = TVISystemParameters::Compared;

constexpr const char* kModeCalculation = "Tovrinscher Mode Indicator caclulation";

// The family's series, made once for the analysis object; the chart part and every system make them
// fresh for their call.
struct TVISeries {
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    WrittenDays histogramWritten;
    WrittenDays averageWritten;
    // Within a pass of the family the chart and the systems compute the line and its smoothed copy
    // alike (they follow the closes alone), and the average and the histogram alike for one span.
    PassShared<int> lineHeld;
    PassShared<double> averageHeld;
};
TVISeries& tVISeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<TVISeries>();
}

// Columns: SystemName, procedure, fixed parameters, dispatched.
constexpr TVITradingSystem kTVISystems[] = {
    // TVISmoothedCrossSystem: every crossing of the smoothed copy, no position kept.
    {"TVISTSLong1",
     &TVICrossSystem,
     {.span = 28,
      .compared = Compared::SpecialSmoothed,
      .opens = Crossing::Above,
      .closes = Crossing::DownOnto},
     true},
    // TVIAverageCrossSL2PS2System.
    {"TVISTSLong3PSp2SLm2",
     &TVICrossSystem,
     {.span = 5,
      .compared = Compared::Average,
      .opens = Crossing::Above,
      .closes = Crossing::DownOnto,
      .positionFlag = true,
      .stops = {stopLossBelow(-2), profitStopAbove(2)}},
     true},
    // Built and tested, run by nothing.
    {"TVISmoothedCrossInvertedSystem",
     &TVICrossSystem,
     {.span = 28,
      .compared = Compared::SpecialSmoothed,
      .opens = Crossing::Below,
      .closes = Crossing::UpOnto},
     false},
    {"TVIAverageCrossSystem",
     &TVICrossSystem,
     {.span = 5, .compared = Compared::Average, .opens = Crossing::Above, .closes = Crossing::DownOnto},
     false},
    // Closes on the line crossing above, not back onto, its average.
    {"TVIAverageCrossInvertedPS3SL3System",
     &TVICrossSystem,
     {.span = 5,
      .compared = Compared::Average,
      .opens = Crossing::Below,
      .closes = Crossing::Above,
      .positionFlag = true,
      .stops = {profitStopAbove(3), stopLossBelow(-3)}},
     false},
    {"TVIAverageCrossInvertedSL2PS2System",
     &TVICrossSystem,
     {.span = 5,
      .compared = Compared::Average,
      .opens = Crossing::Below,
      .closes = Crossing::UpOnto,
      .positionFlag = true,
      .stops = {stopLossBelow(-2), profitStopAbove(2)}},
     false},
    {"TVIAverageCrossSL1PS1System",
     &TVICrossSystem,
     {.span = 5,
      .compared = Compared::Average,
      .opens = Crossing::Above,
      .closes = Crossing::DownOnto,
      .positionFlag = true,
      .stops = {stopLossBelow(-1), profitStopAbove(1)}},
     false},
    {"TVIAverageCrossInvertedSL1PS1System",
     &TVICrossSystem,
     {.span = 5,
      .compared = Compared::Average,
      .opens = Crossing::Below,
      .closes = Crossing::UpOnto,
      .positionFlag = true,
      .stops = {stopLossBelow(-1), profitStopAbove(1)}},
     false},
};

// The three series of one call, zero-filled for days 0..n.
void freshSeries(TVISeries& s, int n) {
    for (std::vector<double>* v : {&s.line, &s.smoothed, &s.average})
        clearDays(*v, n);
}

void draw(QuintaroAnalysis& mf, double TimeSpan, int n, std::span<const double> TVILine,
          std::span<const double> TVISpecialSmoothed, std::span<const double> TVIMA,
          std::span<const double> histogram, int16_t DrawLineOnOff, int16_t DrawMAOnOff,
          int16_t DrawSmoothedOnOff, int16_t DrawHistogramOnOff) {
    const LineScale lineScale{TVILine, 1, double(n)};
    if (DrawHistogramOnOff == 1)
        paintHistogram(mf, mf.ScreenIndicator2, {histogram, 1, double(n)}, histogram, TimeSpan, n, 11);
    if (DrawMAOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, lineScale, TVIMA, TimeSpan + 1, n, 11);
    if (DrawSmoothedOnOff == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, lineScale, TVISpecialSmoothed, 4, n, 14);
    if (DrawLineOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, lineScale, TVILine, 2, n, 13);
}

} // namespace

void UpDownStepCounter(std::span<const double> Series, int FromIndex, int ToIndex, std::span<double> Out) {
    std::fill(Out.begin(), Out.end(), 0.0);
    const int last = std::min({ToIndex, int(Series.size()) - 1, int(Out.size()) - 1});
    const int first = std::max(FromIndex, 1);
    if (first > last) return;
    // A step of +1, -1 or 0 added without a branch: prices that move at random would mispredict
    // every other day. The count starts from +0 and only adds whole numbers, so it never holds -0,
    // and adding 0 leaves it as it stands.
    double count = Out[size_t(first - 1)];
    for (int i = first; i <= last; ++i) {
        const double today = Series[size_t(i)], before = Series[size_t(i - 1)];
        count += double(int(today > before) - int(today < before));
        Out[size_t(i)] = count;
    }
}

namespace {

// The calculation; `own` when the series are the family's own, which a pass may find made already.
// The family's own series need no zeroing from the caller: each is made fresh here where it is not
// taken as it stands.
void modeIndex(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> TVILine,
               std::span<double> TVISpecialSmoothed, std::span<double> TVIMA, int16_t DrawLineOnOff,
               int16_t DrawMAOnOff, int16_t DrawSmoothedOnOff, int16_t DrawHistogramOnOff, bool own) {
    if (OnOff == 0) return;
    TVISeries& s = tVISeries(mf);
    const QString name = keptText(mf, QLatin1StringView(kModeCalculation));
    mf.Message(keptText(mf, name, u" ..."));
    const int n = lastDay(mf.PeriodenCounter);
    // The average needs a span of a day at least; below it the histogram and the average would
    // start before day 0.
    if (!usableChartSpan(mf, name, "TVITimeSpan", TimeSpan, 1)) {
        if (own) {
            // The family's series stay as a fresh start leaves them: all zero.
            s.lineHeld.forget();
            s.averageHeld.forget();
            freshSeries(s, n);
        }
        return;
    }
    const bool lineHeld = own && s.lineHeld.holds(mf, 0);
    const bool averageHeld = lineHeld && s.averageHeld.holds(mf, TimeSpan);
    // The histogram is the family's own whoever computes: another's series make it anew.
    s.averageHeld.forget();
    if (!lineHeld) {
        s.lineHeld.forget();
        // Days past n are read by nothing: the counter empties only the days it counts.
        UpDownStepCounter(mf.CloseK, 2, n, TVILine.first(size_t(std::clamp(n + 1, 0, int(TVILine.size())))));
    }
    // The family's own average is erased over the days it may hold, not over all 25,000.
    if (!averageHeld)
        simpleAverageInto(mf, trackerOf(TVIMA, s.average, s.averageWritten), TimeSpan, n, TVIMA, TVILine, 1);
    if (lineHeld) {
        mf.SmoothFunctionTexts();
    } else {
        // The smoothing writes days 4 to n: only the days before them start at 0.
        if (own) clearDays(TVISpecialSmoothed, std::min(n, 3));
        mf.SmoothFunctionCalculation(4, n, TVILine, TVISpecialSmoothed, 1);
    }

    std::vector<double>& h = s.histogram;
    if (!averageHeld) {
        // Shown to others: a shorter file leaves none of a longer one's days in it.
        s.histogramWritten.zero(h, mf.PeriodenCounter);
        for (int i = 1; i <= n; ++i)
            h[size_t(i)] = TVILine[size_t(i)] - TVIMA[size_t(i)];
        // Days 1 and 2 pin the histogram's automatic scale to -M..M around the zero level.
        setSymmetricMarkers(mf, h, 1, n);
    }
    if (own) {
        s.lineHeld.made(mf, 0);
        s.averageHeld.made(mf, TimeSpan);
    }

    draw(mf, TimeSpan, n, TVILine, TVISpecialSmoothed, TVIMA, h, DrawLineOnOff, DrawMAOnOff,
         DrawSmoothedOnOff, DrawHistogramOnOff);
    mf.Message(keptText(mf, name, u", completed"));
}

} // namespace

void TovrinscherModeIndexChart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.TovrinscherModeIndexChartIndicatorOnOff == 0) return;
    TVISeries& s = tVISeries(mf);
    modeIndex(mf, mf.TovrinscherModeIndexChartIndicatorOnOff, mf.TVITimeSpan, s.line, s.smoothed, s.average,
              mf.DrawTVIOnOff, mf.DrawTVIMAOnOff, mf.DrawTVISpeicalSmoothedOnOff, mf.DrawTVIHistogramOnOff,
              true);
}

void TovrinscherModeIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                         std::span<double> TVILine, std::span<double> TVISpecialSmoothed,
                                         std::span<double> TVIMA, int16_t DrawLineOnOff, int16_t DrawMAOnOff,
                                         int16_t DrawSmoothedOnOff, int16_t DrawHistogramOnOff) {
    modeIndex(mf, OnOff, TimeSpan, TVILine, TVISpecialSmoothed, TVIMA, DrawLineOnOff, DrawMAOnOff,
              DrawSmoothedOnOff, DrawHistogramOnOff, false);
}

std::span<const double> tovrinscherModeIndexHistogram(QuintaroAnalysis& mf) {
    return tVISeries(mf).histogram;
}

const std::span<const TVITradingSystem> tviTradingSystems = kTVISystems;

void TVICrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const TVISystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        TVISeries& s = tVISeries(mf);
        modeIndex(mf, 1, p.span, s.line, s.smoothed, s.average, 0, 0, 0, 0, true);
        const std::span<const double> line = s.line;
        const std::span<const double> x = p.compared == Compared::SpecialSmoothed ? s.smoothed : s.average;
        cycles::walkCrossings(mf, walkDays(int(p.span) + 1, n), line, x, p.opens, p.closes, p.positionFlag,
                              p.stops);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry tovrinscherModeIndexRow{
    "TovrinscherModeIndexMainControl",
    "mode indicator family",
    "families/research",
    &families::TovrinscherModeIndexChart,
    &mainframe::MainframeVariables::TovrinscherModeIndexChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::tviTradingSystems>,
    &mainframe::MainframeVariables::TVISTSOnOff};

} // namespace families
