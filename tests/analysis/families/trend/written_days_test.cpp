// The families keep their series between files and zero only the days an earlier calculation
// wrote, or none where every day read is written again. A short file after a long one must then see exactly
// what it sees after another short file: the same pictures, labels, signals and, where a series is shown to
// others, the same values on every day, zeros past its own days included.
#include "../momentum/momentum_fixture.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/families/research/fft_channel.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/squelch.h"
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/families/trend/typical_price.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The long file is ten times the short one, so a long run writes days that a short run never
// writes again, and any left behind would show in the second short run.
constexpr int kShortDays = 300;
constexpr int kLongDays = 3000;

// What a reader of one family can see after a run.
struct Seen {
    // Images of ScreenMain, ScreenIndicator and ScreenIndicator2, in that order.
    std::vector<QImage> screens;
    // Texts of the four value labels, which runOn empties before each run.
    QStringList labels;
    std::vector<int> opens, exits;
    // Full-length copies of each shown series, so days past the file's end are compared too.
    std::vector<std::vector<double>> series;
};

// One family under test. switchOn sets its switches once before all three runs, run calculates or
// draws it, and shownSeries returns views of the series it keeps.
struct Case {
    const char* name;
    std::function<void(QuintaroAnalysis&)> switchOn;
    std::function<void(QuintaroAnalysis&)> run;
    // The series the family shows to other parts of the program.
    std::function<std::vector<std::span<const double>>(QuintaroAnalysis&)> shownSeries;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Empty list for cases checked only by their pictures, labels and signals.
const std::vector<std::span<const double>> kNone;

// Chart cases set their on-off switches in switchOn. System cases leave switchOn empty and pass a
// row name of their family's table to runSystemNamed.
const Case kCases[] = {
    {"RAVI", [](QuintaroAnalysis& mf) { mf.RAVIChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::RAVITrendChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"MACD chart", [](QuintaroAnalysis& mf) { mf.MACDChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::MACDChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::macdHistogram(mf)}; }},
    {"MACD system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::macdTradingSystems, "MACDLong1TriggerBMACDPSp1SLm1allMAW");
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::macdHistogram(mf)}; }},
    {"Linear regression oscillator",
     [](QuintaroAnalysis& mf) { mf.LinearRegressionOscilatorByTovrinChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::LinearRegressionOscilatorChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Linear regression system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { runSystemNamed(mf, families::lrvTradingSystems, "LRV2STSSmoothedWindow8"); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Slope trend", [](QuintaroAnalysis& mf) { mf.TrendSlopeChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::SlopeTrendChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         // Both the chart line and the smoothed line are shown, so both must match, and both must
         // be zero past the short file's written days.
         return std::vector{families::slopeTrendChartSeries(mf), families::slopeTrendSmoothed(mf)};
     }},
    {"Slope trend system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::slopeTrendTradingSystems, "SlopeTrendSTSLong2");
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::slopeTrendSmoothed(mf)}; }},
    {"Weighted average spectrum", [](QuintaroAnalysis& mf) { mf.MAWSpectrumChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::MAWSpectrumChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Weighted average spectrum system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::mawSpectrumTradingSystems, "MAWSpectrumSTSLong1");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    {"FRAMA",
     [](QuintaroAnalysis& mf) {
         mf.FRAMAChartIndicatorOnOff = 1;
         mf.DrawFRAMAChannelOnOff = 1;
     },
     [](QuintaroAnalysis& mf) { families::FRAMAChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::framaUpperChannel(mf), families::framaLowerChannel(mf)};
     }},
    {"FRAMA system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { runSystemNamed(mf, families::framaTradingSystems, "FRAMACloseCrossSystem"); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::framaUpperChannel(mf), families::framaLowerChannel(mf)};
     }},
    {"Weighted average channel",
     [](QuintaroAnalysis& mf) {
         mf.WMAChannelChartIndicatorOnOff = 1;
         mf.DrawMAWMiddleChannelOnOff = 1;
     },
     [](QuintaroAnalysis& mf) { families::WMAChannelChartIndicator(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Weighted average channel system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { runSystemNamed(mf, families::wmaChannelTradingSystems, "CMAWSTSLong2"); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Angle of direction",
     [](QuintaroAnalysis& mf) {
         mf.TovrinscherAngleOfDirectionChartIndicatorOnOff = 1;
         // The period stays 40 in all three runs, so the runs differ only in their bars.
         mf.TADOscilatorCalculationPeriodes = 40;
         mf.DrawTADOscilatorOnOff = 1;
     },
     [](QuintaroAnalysis& mf) { families::TovrinscherAngleOfDirectionChartIndicator(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::angleOfDirectionAngles(mf)}; }},
    // Its averages are not zeroed at all: they overwrite every day the lines read.
    {"Trix",
     [](QuintaroAnalysis& mf) {
         mf.DrawTrixOnOff = 1;
         mf.DrawTrixTriggerOnOff = 1;
     },
     [](QuintaroAnalysis& mf) { families::TrixChartIndicator(mf); }, [](QuintaroAnalysis&) { return kNone; }},
    {"Trix system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::trixTradingSystems,
                        "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    {"OHLC weighted average", [](QuintaroAnalysis& mf) { mf.OHLCIDBWMAChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::OHLCIDBWMAChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::ohlcWeightedPrice(mf), families::ohlcWeightedAverage(mf),
                            families::ohlcDistance(mf)};
     }},
    {"OHLC weighted average system", [](QuintaroAnalysis& mf) { mf.CCITimeSpan = 2; },
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::ohlcidbwmaTradingSystems, "OHLCIDBWMASTSLong1Inverted");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Typical price", [](QuintaroAnalysis& mf) { mf.TypicalPriceChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::TypicalPriceChartIndicatorMainControl(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Typical price system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::typicalPriceTradingSystems, "TypicalPriceSTS");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Diverse index system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::diverseTradingSystems, "DiverseRSIFilterSystem");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Trend score", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { families::TrendScoreChartIndicator(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::trendScoreChartSeries(mf)}; }},
    {"Trend score system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::trendScoreTradingSystems, "TrendScoreSTSLong1");
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::trendScoreChartSeries(mf)}; }},
    {"Weighted high low band", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { families::MAWHLBChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         // Both edges of the band are shown and checked over the whole series.
         return std::vector{families::mawhlbHighAverage(mf), families::mawhlbLowAverage(mf)};
     }},
    {"Weighted high low band system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { runSystemNamed(mf, families::mawhlbTradingSystems, "MAWHLBDipSystem"); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Weighted open close crossing", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { families::MAWOKCKChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::mawokckOpenAverage(mf), families::mawokckCloseAverage(mf)};
     }},
    {"Weighted open close crossing system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) {
         runSystemNamed(mf, families::mawokckTradingSystems, "MAWOKCKHighExitSystem");
     },
     [](QuintaroAnalysis&) { return kNone; }},
    // The studies give their series anew on every call.
    {"Rolling regression study", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { families::RollingRegressionStudy(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::RollingRegressionStudy(mf)}; }},
    {"Squared high change study", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { families::SquaredHighChangeStudy(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::SquaredHighChangeStudy(mf)}; }},
    {"Summed FFT cycles", [](QuintaroAnalysis& mf) { mf.CycleFFTSummiertOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::CycleFFTSummiertCalculation(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::cycleFFTSummiertSeries(mf)}; }},
    {"Mode index", [](QuintaroAnalysis& mf) { mf.TovrinscherModeIndexChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::TovrinscherModeIndexChart(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::tovrinscherModeIndexHistogram(mf)}; }},
    {"Mode index system", [](QuintaroAnalysis&) {},
     [](QuintaroAnalysis& mf) { runSystemNamed(mf, families::tviTradingSystems, "TVISTSLong1"); },
     [](QuintaroAnalysis&) { return kNone; }},
    // Zeroed only on the days before their loops, which write every later day.
    {"MAMA", [](QuintaroAnalysis& mf) { mf.MAMAChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::MAMAChartPart(mf); }, [](QuintaroAnalysis&) { return kNone; }},
    {"IQIFM dominant cycle", [](QuintaroAnalysis& mf) { mf.IQIFMChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::IQIFMDominantCycleChartPart(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Cycle period", [](QuintaroAnalysis& mf) { mf.MeasureCyclePeriodOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::MeasureCyclePeriodChartPart(mf); },
     [](QuintaroAnalysis&) { return kNone; }},
    {"Squelch", [](QuintaroAnalysis& mf) { mf.SquelchByEhlersChartIndicatorOnOff = 1; },
     [](QuintaroAnalysis& mf) { families::SquelchChart(mf); }, [](QuintaroAnalysis&) { return kNone; }},
};

// Builds on the momentum fixture for loading bars, screens and signals; the parameter is one Case.
class WrittenDaysOfFamilies : public MomentumTest, public ::testing::WithParamInterface<Case> {
protected:
    // Loads the bars, then clears the screens, the four labels and both signal arrays, so those
    // can only show this run. The family's own series are left as they are and carry over from the
    // run before, which is what the test probes.
    Seen runOn(const std::vector<Bar>& bars) {
        loadFile(bars);
        clearScreens();
        for (int l = 0; l < 4; ++l)
            mf->showValueLabel(static_cast<ValueLabel>(l), QString());
        mf->signalArrays.OpenLongBuySignal.clear();
        mf->signalArrays.CloseLongSellSignal.clear();
        GetParam().run(*mf);
        Seen seen;
        // The same three screens for every case, whether the family draws on them or not.
        for (PictureBox* s : {&mf->ScreenMain, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            seen.screens.push_back(s->image());
        for (int l = 0; l < 4; ++l)
            seen.labels << mf->valueLabel(static_cast<ValueLabel>(l)).text;
        seen.opens = opens();
        seen.exits = exits();
        // The spans point into the family's storage, which the next runOn overwrites, so each is
        // copied now.
        for (std::span<const double> s : GetParam().shownSeries(*mf))
            seen.series.emplace_back(s.begin(), s.end());
        return seen;
    }
};

// Short file, long file, short file again: the first and last runs must agree in everything a
// reader sees.
TEST_P(WrittenDaysOfFamilies, AShortFileAfterALongOneSeesWhatItSeesAfterAShortOne) {
    GetParam().switchOn(*mf);
    const std::vector<Bar> shortBars = wavyBars(kShortDays);
    const Seen first = runOn(shortBars);
    // Its result is dropped; only what it leaves in the family's series matters.
    runOn(liftedWavyBars(kLongDays));
    const Seen again = runOn(shortBars);

    for (size_t s = 0; s < first.screens.size(); ++s)
        EXPECT_TRUE(first.screens[s] == again.screens[s]) << "screen " << s;
    EXPECT_EQ(first.labels, again.labels);
    EXPECT_EQ(first.opens, again.opens);
    EXPECT_EQ(first.exits, again.exits);
    ASSERT_EQ(first.series.size(), again.series.size());
    // The first day a short calculation does not write; from there on, every day of every shown
    // series must be zero, as after a fresh start.
    const size_t writtenEnd = families::WrittenDays::writeEnd(kShortDays);
    for (size_t k = 0; k < again.series.size(); ++k) {
        // Each shown series spans all kSeriesSize days, so the comparison covers the whole stored
        // length.
        ASSERT_EQ(again.series[k].size(), size_t(families::kSeriesSize));
        for (size_t d = 0; d < again.series[k].size(); ++d) {
            ASSERT_EQ(first.series[k][d], again.series[k][d]) << "series " << k << " day " << d;
            // A zero here in the third run means the long run's values were cleared, and not
            // merely left unread.
            if (d >= writtenEnd) {
                ASSERT_EQ(again.series[k][d], 0.0) << "series " << k << " day " << d;
            }
        }
    }
}

// Test names are the case names without spaces; for example, "MACD chart" becomes "MACDchart".
INSTANTIATE_TEST_SUITE_P(Families, WrittenDaysOfFamilies, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(' ');
                             return name.toStdString();
                         });

// The stretch itself: everything written since the last zeroing goes, nothing is left over
// however the lengths alternate, and a group is emptied as one.
TEST(WrittenDays, ZeroingLeavesTheWholeSeriesZeroAfterAnyOrderOfLengths) {
    // Both series have the full length the families keep.
    std::vector<double> a(families::kSeriesSize), b(families::kSeriesSize);
    families::WrittenDays one, group;
    // The lengths jump up and down and include zero, a negative count and very large counts; after
    // each of them nothing may be left behind.
    const double lengths[] = {2500, 10, 25000, 0, 7, 30000, 1200, -3, 40};
    for (double periods : lengths) {
        one.zero(a, periods);
        // The group form must clear both series together, the same as the single form clears one.
        group.zero({&a, &b}, periods);
        for (size_t d = 0; d < a.size(); ++d) {
            ASSERT_EQ(a[d], 0.0) << periods << " day " << d;
            ASSERT_EQ(b[d], 0.0) << periods << " day " << d;
        }
        // A calculation writes up to two days past the last one and the pinned first days.
        const size_t end = families::WrittenDays::writeEnd(periods);
        // writeEnd must reach at least two days past max(periods, 5), capped at kSeriesSize. For
        // example, 10 gives at least 13, while 0 and -3 both give at least 8.
        ASSERT_GE(end, std::min<size_t>(size_t(std::max(periods, 5.0)) + 3, size_t(families::kSeriesSize)));
        // The simulated write puts a nonzero d + 1 on every written day, so any day the next
        // zeroing misses shows up.
        for (size_t d = 0; d < end; ++d)
            a[d] = b[d] = double(d) + 1;
    }
}

} // namespace

// zeroOutside must keep exactly the inclusive range from..to and zero every other day, on a series
// that earlier steps wrote up to the writeEnd of their own lengths.
TEST(WrittenDays, ZeroingOutsideKeepsOnlyTheDaysTheCalculationWritesItself) {
    std::vector<double> a(families::kSeriesSize);
    families::WrittenDays written;
    struct Step {
        double periods;
        int from, to;
    };
    // Longer and shorter files, ranges inside, at the ends, empty (from past to) and reaching outside.
    const Step steps[] = {{2500, 1, 2500}, {300, 20, 300},  {25000, 0, 25000}, {100, 101, 100},
                          {40, -5, 10},    {3000, 7, 2990}, {10, 0, -1},       {60, 3, 30000}};
    // Each step writes mark + d, with mark 100000 higher than the step before, so a kept day from
    // an older step cannot look like one the latest step wrote.
    double mark = 1;
    for (const Step& s : steps) {
        // Snapshot that the kept days are compared against.
        const std::vector<double> before = a;
        written.zeroOutside(a, s.periods, s.from, s.to);
        for (int d = 0; d < families::kSeriesSize; ++d) {
            // Inclusive on both ends. Parts of the range below 0 or past the series keep nothing,
            // and from > to keeps no day, so {10, 0, -1} zeroes everything.
            const bool kept = d >= s.from && d <= s.to;
            ASSERT_EQ(a[size_t(d)], kept ? before[size_t(d)] : 0.0) << s.periods << " day " << d;
        }
        // The calculation writes every day it may.
        for (size_t d = 0; d < families::WrittenDays::writeEnd(s.periods); ++d)
            a[d] = mark + double(d);
        mark += 100000;
    }
}
