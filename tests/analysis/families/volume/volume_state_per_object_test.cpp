// Two analysis objects in one process: what a volume study keeps from its last calculation belongs
// to the object that calculated it, so another object's run over another file leaves it as it was.
#include "analysis/control/main_control.h"
#include "analysis/families/volume/binary_pattern_indices.h"
#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/volume/force_index.h"
#include "analysis/families/volume/gap_indices.h"
#include "analysis/families/volume/high_low_difference_index.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/max_trading_index.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/families/volume/price_volume_trend.h"
#include "analysis/families/volume/rule_of_eight.h"
#include "analysis/families/volume/static_trading_signal_indicator.h"
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "analysis/families/volume/volume_sentiment.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "volume_strength_fixture.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using families::BinaryPattern;
using families::CandleRatio;

// A study's chart part with its switches on, and what it keeps afterwards, days 0..n.
struct StudyCase {
    // Passed to SCOPED_TRACE, so a failure names the study.
    const char* name;
    // Sets the study's own switches on the given object and runs its chart part there.
    std::function<void(QuintaroAnalysis&)> run;
    // Collects what the study kept for days 0 to n as one flat vector, with scalar results
    // appended after the day lines; some cases ignore n.
    std::function<std::vector<double>(QuintaroAnalysis&, int n)> kept;
};

// Copies days 0 to n, clipped to the span's length, so a short result or a single scalar compares
// whole; for n 90 and a longer line it yields 91 values.
std::vector<double> days(std::span<const double> s, int n) {
    return {s.begin(), s.begin() + std::min<size_t>(s.size(), size_t(n) + 1)};
}
// Concatenates in the given order, so one EXPECT_EQ covers several lines and a changed value in
// any of them fails it.
std::vector<double> joined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const std::vector<double>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A function-local static, built on the first call and shared by both tests; each entry pairs a
// run with the matching read of what it kept.
const std::vector<StudyCase>& studyCases() {
    static const std::vector<StudyCase> cases = {
        {"binary pattern indices",
         [](QuintaroAnalysis& mf) {
             // All four chart switches are set before the four main controls run; kept then reads
             // one line per BinaryPattern value.
             for (int16_t* on :
                  {&mf.GapUpBinaryIndexChartIndicatorOnOff, &mf.InsideDayBinaryIndexChartIndicatorOnOff,
                   &mf.Pattern3xUVol3xDChartIndicatorOnOff, &mf.UpJumpBinaryIndexChartIndicatorOnOff})
                 *on = 1;
             mainframe::runFamily(mf, "GapUpBinaryIndexMainControl");
             mainframe::runFamily(mf, "InsideDayBinaryIndexMainControl");
             mainframe::runFamily(mf, "VolumePatternMainControl");
             mainframe::runFamily(mf, "PatternUpSpringerMainControl");
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::binaryPatternIndexLine(mf, BinaryPattern::GapUp), n),
                            days(families::binaryPatternIndexLine(mf, BinaryPattern::InsideDay), n),
                            days(families::binaryPatternIndexLine(mf, BinaryPattern::VolumeDown), n),
                            days(families::binaryPatternIndexLine(mf, BinaryPattern::UpSpringer), n)});
         }},
        {"seasonal pattern",
         [](QuintaroAnalysis& mf) {
             mf.SeasonalPatternChartIndicatorOnOff = 1;
             families::SeasonalPatternMainControl(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             // The seasonal marks come back as one struct holding two day lines.
             const families::SeasonalMarks m = families::seasonalPatternMarks(mf);
             return joined({days(m.MonthMark, n), days(m.TurnOfYearMark, n)});
         }},
        {"candle stick ratio",
         [](QuintaroAnalysis& mf) {
             // Only the Up ratio's draw switch is set, so the opposite-day line is the one left
             // undrawn.
             mf.ChandleStickRatioChartIndicator = 1;
             mf.DrawCSRUpChandleRatioOnOff = 1;
             mainframe::runFamily(mf, "ChandleStickRatioMainControl");
         },
         [](QuintaroAnalysis& mf, int n) {
             // A line that is not drawn holds its newest day (and the scale points).
             const std::span<const double> opposite =
                 families::candleStickRatioAverage(mf, CandleRatio::OppositeDay);
             return joined({days(families::candleStickRatioAverage(mf, CandleRatio::Up), n),
                            {opposite[1], opposite[2], opposite[size_t(n)]}});
         }},
        {"ease of movement",
         [](QuintaroAnalysis& mf) {
             mf.EasOfMovementChartIndicatorOnOff = 1;
             families::EaseOfMovementChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::easeOfMovementLine(mf), n),
                            days(families::easeOfMovementAverage(mf), n),
                            days(families::easeOfMovementSmoothed(mf), n)});
         }},
        {"force index",
         [](QuintaroAnalysis& mf) {
             mf.ForceIndexChartIndicatorOnOff = 1;
             families::ForceIndexChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined(
                 {days(families::forceIndexLine(mf), n), days(families::forceIndexSmoothed(mf), n)});
         }},
        {"gap and open-to-low indices",
         [](QuintaroAnalysis& mf) {
             mf.GapVariableIndexChartIndicatorOnOff = 1;
             mf.FromOpenToLowIndexChartIndicatorOnOff = 1;
             mainframe::runFamily(mf, "GapVariableIndexMainControl");
             mainframe::runFamily(mf, "FromOpenToLowIndexMainControl");
         },
         [](QuintaroAnalysis& mf, int n) {
             // Besides day lines, both results carry counts and totals, appended as scalars so a
             // count left from another file would also show.
             const families::GapIndexResult g = families::gapIndexResult(mf);
             const families::OpenToLowResult o = families::openToLowResult(mf);
             return joined({days(g.UpGapSize, n),
                            days(g.DownAverage, n),
                            days(g.Scale, n),
                            {g.UpCount, g.DownCount, g.Days},
                            days(o.OpenToLowPercent, n),
                            {o.Total, o.Counted}});
         }},
        {"high-to-low difference index and five falling closes",
         [](QuintaroAnalysis& mf) {
             mf.HighKToLowKDifferenceChartIndicatorOnOff = 1;
             families::HighKToLowKDifferenceChartIndicator(mf);
             // Runs right after the difference index, with no switch of its own set here.
             families::FiveFallingClosesIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::highKToLowKDifferenceIndex(mf), n), days(families::hldiMaw(mf), n),
                            days(families::hldiMawSmoothed(mf), n),
                            days(families::fiveFallingClosesLine(mf), n)});
         }},
        {"max trading index",
         [](QuintaroAnalysis& mf) {
             mf.MaxTradingIndexChartIndicatorOnOff = 1;
             families::MaxTradingIndexChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined(
                 {days(families::maxUpTradingIndex(mf), n), days(families::maxDownTradingIndex(mf), n)});
         }},
        {"new low binary index",
         [](QuintaroAnalysis& mf) {
             mf.NewLowBinaryIndexChartIndicatorOnOff = 1;
             families::NewLowBinaryIndexChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) { return days(families::newLowBinaryIndexLine(mf), n); }},
        {"on-balance volume",
         [](QuintaroAnalysis& mf) {
             mf.OnBalancedVolumeChartIndicatorOnOff = 1;
             families::OnBalancedVolumeChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) { return days(families::onBalancedVolumeHistogram(mf), n); }},
        {"one-day strength with volume",
         [](QuintaroAnalysis& mf) {
             mf.TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff = 1;
             families::OneDayStrenghWithVolumeChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::oneDayStrengthLine(mf), n),
                            days(families::oneDayStrengthSmoothed(mf), n),
                            days(families::oneDayVolumeChange(mf), n)});
         }},
        {"price-volume trend",
         [](QuintaroAnalysis& mf) {
             mf.PriceVolumeTrendChartIndicatorOnOff = 1;
             families::PriceVolumeTrendChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::priceVolumeTrendSmoothed(mf), n),
                            days(families::priceVolumeTrendHistogram(mf), n)});
         }},
        {"rule of eight",
         [](QuintaroAnalysis& mf) {
             mf.RuleOfEightOnOff = 1;
             // A period of 64 days; kept ignores n and reads the swing's six scalar fields.
             mf.RuleOfEightTimePeriode = 64;
             families::RuleOfEightChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int) {
             const families::RuleOfEightSwing& s = families::ruleOfEightSwing(mf);
             return std::vector<double>{s.High, s.HighDay, s.Low, s.LowDay, s.StartDay, s.Step};
         }},
        {"static trading signal indicator",
         [](QuintaroAnalysis& mf) {
             // The counters are written directly for days 1 up to the day lastDay returns, before
             // the indicator runs.
             families::StaticSignalCounters& c = families::staticSignalCounters(mf);
             const int n = families::lastDay(mf.PeriodenCounter);
             for (int d = 1; d <= n; ++d) {
                 // 3 + 2 sin rounds to an integer from 1 to 5. The divisor CloseK[1] / 10 depends
                 // on the loaded file, so the two files give different long counters, while the
                 // short counters depend on d alone.
                 c.StaticLongSignalCounter[size_t(d)] = std::round(3 + 2 * std::sin(d / (mf.CloseK[1] / 10)));
                 c.StaticShortSignalCounter[size_t(d)] = std::round(3 + 2 * std::cos(d / 4.0));
             }
             mf.CalculateStaticLongSignalMAWOnOff = 1;
             mf.CalculateStaticShortSignalMAWOnOff = 1;
             mf.DrawSLSMAWSmoothedOnOff = 1;
             mf.DrawSSSMAWSmoothedOnOff = 1;
             families::StaticTradingSignalIndicatorCalculation(mf);
         },
         [](QuintaroAnalysis& mf, int n) { return days(families::staticTradingSignalLine(mf), n); }},
        {"volatility measures",
         [](QuintaroAnalysis& mf) {
             mf.WilderVolatilityChartIndicatorOnOff = 1;
             mf.ChaikinVolatilityOnOff = 1;
             families::WildersVolatilityIndexMainControl(mf);
             families::ChaikinVolatilityMainControl(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::wildersTrueRange(mf), n),
                            days(families::wildersAverageTrueRange(mf), n),
                            days(families::chaikinVolatilityLine(mf), n),
                            days(families::chaikinVolatilitySmoothed(mf), n)});
         }},
        {"volume-price trend",
         [](QuintaroAnalysis& mf) {
             mf.VolumePriceTrendChartIndicatorOnOff = 1;
             families::VolumePriceTrendChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int) {
             // Only the single deviation value is kept, whatever n is.
             return std::vector<double>{families::volumePriceTrendDeviation(mf)};
         }},
        {"volume sentiment",
         [](QuintaroAnalysis& mf) {
             mf.VolumeSentimentChartIndicatorOnOff = 1;
             families::VolumeSentimentChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::volumeSentimentMarks(mf), n),
                            days(families::volumeSentimentAverage(mf), n),
                            days(families::volumeSentimentSmoothed(mf), n)});
         }},
        {"Williams accumulation and distribution",
         [](QuintaroAnalysis& mf) {
             mf.WilliamsAccumulationDistributionChartIndicatorOnOff = 1;
             families::WilliamsAccumulationDistributionChartIndicator(mf);
         },
         [](QuintaroAnalysis& mf, int n) {
             return joined({days(families::williamsAccumulationDistributionLine(mf), n),
                            days(families::williamsAccumulationDistributionTrigger(mf), n)});
         }},
    };
    return cases;
}

// Adds a second analysis object with its own reporter beside the fixture's mf, so two objects live
// in one process.
class VolumeStatePerObject : public VolumeStrengthTest {
protected:
    // The fixture's wavy bars on `target`: `days` days whose prices are scaled by `scale` and whose
    // volumes swing by a share that depends on it (every 11th day without volume); `backwards` takes
    // the bars newest first, another shape.
    static void load(QuintaroAnalysis& target, int days, double scale, bool backwards) {
        const std::vector<Bar> bars = wavyBars(days);
        // The file length the studies read; days past it keep whatever the arrays held.
        target.PeriodenCounter = days;
        // Reset before the loop, so the highest close is that of this file and not of what the
        // object held before.
        target.HighestCloseK = 0;
        for (int d = 1; d <= days; ++d) {
            // Backwards, day 1 takes bars[days - 1], the last bar, and the final day takes
            // bars[0].
            const Bar& b = bars[size_t(backwards ? days - d : d - 1)];
            const auto i = size_t(d);
            target.DatumK[i] = vb::dateSerial(2020, 1, d);
            target.OpenK[i] = b.open * scale;
            target.HighK[i] = b.high * scale;
            target.LowK[i] = b.low * scale;
            target.CloseK[i] = b.close * scale;
            // Every 11th day has no volume. Otherwise the swing around 1000 is at most 600 x
            // scale: 480 for the short file's 0.8 and 780 for the long file's 1.3.
            target.VolumeK[i] =
                d % 11 == 0 ? 0 : std::round(1000 + 600 * scale * std::sin(d / 3.0) * std::cos(d / 7.0));
            target.HighestCloseK = std::max(target.HighestCloseK, target.CloseK[i]);
        }
    }

    // Each object reports to a recorder of its own.
    RecordingReporter otherReporter;
    std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
};

TEST_F(VolumeStatePerObject, AnotherObjectsRunLeavesWhatAStudyKeptAsItWas) {
    // The two files differ in length, price scale, volume swing and bar order, so a study's
    // results differ between them.
    constexpr int kShort = 90, kLong = 160;
    for (const StudyCase& c : studyCases()) {
        SCOPED_TRACE(c.name);
        // What each file gives an object of its own.
        RecordingReporter aloneReporter;
        // A fresh object shows what the long file gives when no earlier run has touched that
        // object.
        const std::unique_ptr<QuintaroAnalysis> alone = headlessAnalysis(aloneReporter);
        load(*alone, kLong, 1.3, true);
        c.run(*alone);
        const std::vector<double> longAlone = c.kept(*alone, kLong);

        // mf runs the short file first and keeps its result, then other runs the long file, then
        // mf is read again.
        load(*mf, kShort, 0.8, false);
        c.run(*mf);
        const std::vector<double> shortFile = c.kept(*mf, kShort);
        load(*other, kLong, 1.3, true);
        c.run(*other);
        // What mf kept must be unchanged by the other object's run.
        EXPECT_EQ(c.kept(*mf, kShort), shortFile) << "the other object's run changed this object's study";
        // The other object must get what a fresh object gets, so nothing of mf's short run reaches
        // it either.
        EXPECT_EQ(c.kept(*other, kLong), longAlone);
        // If both files gave the same values, the checks above would hold even with shared state;
        // the long result is cut to its first 91 values for the comparison.
        EXPECT_NE(shortFile, days(std::vector<double>(longAlone), kShort)) << "the two files must differ";
    }
}

TEST_F(VolumeStatePerObject, AShortFileAfterALongOneKeepsNothingOfTheLongOne) {
    constexpr int kShort = 90, kLong = 160;
    for (const StudyCase& c : studyCases()) {
        SCOPED_TRACE(c.name);
        RecordingReporter aloneReporter;
        const std::unique_ptr<QuintaroAnalysis> alone = headlessAnalysis(aloneReporter);
        load(*alone, kShort, 0.8, false);
        c.run(*alone);
        // The same object runs the long file first and then the short one.
        load(*mf, kLong, 1.3, true);
        c.run(*mf);
        load(*mf, kShort, 0.8, false);
        // load writes only days 1 to 90, so days 91 to 160 of all six input arrays are zeroed by
        // hand. Afterwards only state the study kept from the long run could make mf differ from
        // the fresh object.
        for (int d = kShort + 1; d <= kLong; ++d)
            for (std::vector<double>* s :
                 {&mf->DatumK, &mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK, &mf->VolumeK})
                (*s)[size_t(d)] = 0;
        c.run(*mf);
        // Compared with a fresh object that only ever saw the short file.
        EXPECT_EQ(c.kept(*mf, kShort), c.kept(*alone, kShort));
    }
}

TEST_F(VolumeStatePerObject, EachObjectHasItsOwnIndexStudyArrays) {
    // The two objects' master index arrays and static signal counters must be separate storage.
    EXPECT_NE(&families::masterIndexArrays(*mf), &families::masterIndexArrays(*other));
    EXPECT_NE(&families::staticSignalCounters(*mf), &families::staticSignalCounters(*other));
    // A value in other's counters must survive clearing mf's counters, and must be 0 only after
    // other's own are cleared.
    families::staticSignalCounters(*other).StaticLongSignalCounter[7] = 3;
    families::ClearStaticSignalCounters(*mf);
    EXPECT_EQ(families::staticSignalCounters(*other).StaticLongSignalCounter[7], 3);
    families::ClearStaticSignalCounters(*other);
    EXPECT_EQ(families::staticSignalCounters(*other).StaticLongSignalCounter[7], 0);
}

} // namespace
