// Series a family's chart indicator and systems share within one pass of the family: run through
// the family's main control (the systems taking what the chart or an earlier system made), every
// result row, status text, drawing, error line and beep must be those of the chart indicator and
// each system run on their own, outside any pass, where each computes all it ever did. With the
// chart's settings as the systems' own or not, the chart switched off, and a shorter file after a
// longer one.
#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/delta.h"
#include "analysis/families/momentum/kst.h"
#include "analysis/families/momentum/moma.h"
#include "analysis/families/momentum/selvan.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/oscillators/relative_vigor_index.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/volume/force_index.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Step = std::function<void(QuintaroAnalysis&)>;

// Every dispatched row of a systems table, each on its own.
template <class Parameters> Step eachSystem(std::span<const evaluation::TradingSystem<Parameters>> table) {
    // Runs each dispatched row in table order through runSystem, outside any family pass, and
    // skips the idle rows just as the main control does.
    return [table](QuintaroAnalysis& mf) {
        for (const evaluation::TradingSystem<Parameters>& row : table)
            if (row.dispatched) evaluation::runSystem(mf, row);
    };
}

// The family's run from its row of the main control.
Step familyRun(const char* entry) {
    // The step runs the family through its row of the main control, where the chart and the
    // systems share series within one pass.
    return [entry](QuintaroAnalysis& mf) { mainframe::runFamily(mf, entry); };
}

// One family's steps: the test runs mainControl and compares it with chart followed by systems,
// first on the defaults and then under each named setting applied after switchOn.
struct FamilyCase {
    const char* name;
    Step switchOn;                                      // the chart indicator and the systems
    Step mainControl;                                   // the family's pass
    Step chart;                                         // the chart indicator alone
    Step systems;                                       // each system alone, outside any pass
    std::vector<std::pair<const char*, Step>> settings; // variants of the chart's settings
};

// Built once on first use, so gtest's ValuesIn and the name generator see the same vector for the
// whole run.
const std::vector<FamilyCase>& familyCases() {
    static const std::vector<FamilyCase> cases = {
        {"FRAMA",
         [](QuintaroAnalysis& mf) {
             // The channel drawing switch is on so that the screens compared afterwards carry the
             // chart's drawing as well.
             mf.FRAMAChartIndicatorOnOff = 1;
             mf.DrawFRAMAChannelOnOff = 1;
             mf.FRAMASTSOnOff = 1;
         },
         familyRun("FRAMAMainControl"),
         families::FRAMAChartIndicator,
         eachSystem(families::framaTradingSystems),
         {{"the systems' version and span", [](QuintaroAnalysis& mf) { mf.FRAMAVersionString = "Tovrin"; }},
          {"a span of its own",
           [](QuintaroAnalysis& mf) {
               mf.FRAMAVersionString = "Tovrin";
               mf.FRAMAChartIndicatorTimeSpan = 12;
           }}}},
        {"Slope trend",
         [](QuintaroAnalysis& mf) {
             mf.TrendSlopeChartIndicatorOnOff = 1;
             mf.DrawSlopeTrendOnOff = 1;
             mf.DrawSlopeTrendSSOnOff = 1;
             mf.TrendSlopeSTSOnOff = 1;
         },
         familyRun("SlopeTrendMainControl"),
         families::SlopeTrendChartIndicator,
         eachSystem(families::slopeTrendTradingSystems),
         {{"spans reaching past the systems'",
           [](QuintaroAnalysis& mf) {
               // The chart's span range from 3 to 30 covers spans that no system uses, so the pass
               // has to compute the rest itself.
               mf.TrendSlopeMAWfrom = 3;
               mf.TrendSlopeMAWto = 30;
           }}}},
        {"Smoothed RSI",
         [](QuintaroAnalysis& mf) {
             mf.SmoothedRelativeStrengthIndexOnOff = 1;
             mf.SRSIStaticTradingSystemOnOff = 1;
         },
         familyRun("SmoothedRSIMainControl"),
         families::SmoothedRSIChartIndicator,
         eachSystem(families::srsiTradingSystems),
         {{"a shorter span", [](QuintaroAnalysis& mf) { mf.SRSITimeSpan = 4; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.SRSITimeSpan = 2; }}}},
        {"Chande momentum",
         [](QuintaroAnalysis& mf) {
             mf.ChandeMomentumChartIndicatorOnOff = 1;
             mf.DrawChandeMomentumOnOff = 1;
             mf.DrawChandeMomentumSpecialSmoothedOnOff = 1;
             mf.CMStaticTradingSystemOnOff = 1;
         },
         familyRun("ChandeMomentumMainControl"),
         families::ChandeMomentumChartIndicator,
         eachSystem(families::chandeMomentumTradingSystems),
         {{"a longer span", [](QuintaroAnalysis& mf) { mf.ChandeMomentumTimePerioden = 9; }}}},
        {"RSI",
         [](QuintaroAnalysis& mf) {
             mf.RelativeStrenghIndexChartIndicatorOnOff = 1;
             mf.DrawRSIOnOff = 1;
             mf.DrawRSISpecialSmoothedOnOff = 1;
             mf.RSIStaticTradingSystemOnOff = 1;
         },
         familyRun("RelativeStrenghIndexMainControl"),
         families::RelativeStrenghIndexChartIndicator,
         eachSystem(families::rsiTradingSystems),
         {{"the fixed systems' span", [](QuintaroAnalysis& mf) { mf.RSITimePeriodes = 9; }}}},
        {"MOMA",
         [](QuintaroAnalysis& mf) {
             mf.MOMAChartIndicatorOnOff = 1;
             mf.DrawMOMAHistogramOnOff = 1;
             mf.MOMASTSOnOff = 1;
         },
         familyRun("MOMAMainControl"),
         families::MOMAChartIndicator,
         eachSystem(families::momaTradingSystems),
         {{"a span of a system", [](QuintaroAnalysis& mf) { mf.MOMATimeSpan = 15; }}}},
        {"Volatility channel",
         [](QuintaroAnalysis& mf) {
             mf.TBC1Calculate = 1;
             mf.DrawCeVolatilityChannelUpperLineOnOff = 1;
             mf.DrawCeVolatilityChannelLowerLineOnOff = 1;
             mf.TBCSTSOnOff = 1;
         },
         familyRun("VolatilityChannelMainControl"),
         families::VolatilityChannelChartIndicator,
         eachSystem(families::volatilityTradingSystems),
         {{"a system's span and width",
           [](QuintaroAnalysis& mf) {
               mf.TBC1AverageSPAN = 13;
               // Two standard deviations on each side, together with span 13, match a system's own
               // channel, so that system can take the chart's series.
               mf.CeVolatilityChannelUpperSTD = 2;
               mf.CeVolatilityChannelLowerSTD = 2;
           }}}},
        {"Coppock",
         [](QuintaroAnalysis& mf) {
             mf.CoppockChartIndicatorOnOff = 1;
             mf.CoppockStaticTradingSignalsOnOff = 1;
         },
         familyRun("CoppockMainControl"),
         families::CoppockChartIndicator,
         eachSystem(families::coppockTradingSystems),
         {{"a parameter set's spans",
           [](QuintaroAnalysis& mf) {
               mf.CoppockRateOfChangeTimeSpan1 = 22;
               mf.CoppockRateOfChangeTimeSpan2 = 97;
               mf.CoppockTimeSpan = 7;
               mf.CoppockTriggerTimeSpan = 9;
           }}}},
        {"Delta",
         [](QuintaroAnalysis& mf) {
             mf.DeltaOnOff = 1;
             mf.DeltaSTSOnOff = 1;
         },
         familyRun("DeltaMainControl"),
         families::DeltaChartIndicator,
         eachSystem(families::deltaTradingSystems),
         {{"its average and smoothing drawn",
           [](QuintaroAnalysis& mf) {
               mf.DeltaWMAOnOff = 1;
               mf.DeltaWMASpecialSmoothedOnOff = 1;
           }},
          {"a span of 0 days",
           [](QuintaroAnalysis& mf) {
               mf.DeltaWMAOnOff = 1;
               // A span of 0 checks that an average of no days behaves the same in the pass as it
               // does on its own.
               mf.DeltaWMATimeSpan = 0;
           }}}},
        {"Selvan",
         [](QuintaroAnalysis& mf) {
             mf.SelvanChartIndicatorOnOff = 1;
             mf.SelvanSTSOnOff = 1;
         },
         familyRun("SelvanMainControl"),
         families::SelvanChartIndicator,
         eachSystem(families::selvanTradingSystems),
         {{"the systems' own span drawn",
           [](QuintaroAnalysis& mf) {
               mf.MASelvanTimeSpan = 2;
               mf.DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff = 1;
               mf.DrawUpVolatilityMAOnOff = 1;
           }},
          {"a span of 0 days", [](QuintaroAnalysis& mf) { mf.MASelvanTimeSpan = 0; }}}},
        {"Trix",
         [](QuintaroAnalysis& mf) {
             mf.TrixChartIndicatorOnOff = 1;
             mf.TrixSTSOnOff = 1;
         },
         familyRun("TrixMainControl"),
         families::TrixChartIndicator,
         eachSystem(families::trixTradingSystems),
         {{"the systems' spans drawn",
           [](QuintaroAnalysis& mf) {
               mf.TrixTimeSpan = 9;
               mf.TrixTriggerTimeSpan = 5;
               mf.DrawTrixOnOff = 1;
               mf.DrawTrixHistogramOnOff = 1;
           }},
          {"a system's span with a trigger span of its own",
           [](QuintaroAnalysis& mf) {
               mf.TrixTimeSpan = 9;
               mf.TrixTriggerTimeSpan = 4;
           }}}},
        {"KST",
         [](QuintaroAnalysis& mf) {
             mf.KSTOnOff = 1;
             mf.KSTStaticTradingSignalsOnOff = 1;
         },
         familyRun("KSTMainControl"),
         families::KSTChartIndicator,
         eachSystem(families::kstTradingSystems),
         {{"a filter span of its own", [](QuintaroAnalysis& mf) { mf.KSTSTSMAWFilterTimeSpan = 12; }}}},
        {"OHLC weighted average",
         [](QuintaroAnalysis& mf) {
             mf.OHLCIDBWMAChartIndicatorOnOff = 1;
             mf.OHLCIDBWMAStaticTradingSystemOnOff = 1;
         },
         familyRun("OHLCIDBWMAMainControl"),
         families::OHLCIDBWMAChartIndicatorMainControl,
         eachSystem(families::ohlcidbwmaTradingSystems),
         {{"weights and a span of its own",
           [](QuintaroAnalysis& mf) {
               mf.OHLCIDBWMACloseWeight = 3;
               mf.OHLCIDBWMATimeSpan = 6;
           }},
          {"a span of 0 days", [](QuintaroAnalysis& mf) { mf.OHLCIDBWMATimeSpan = 0; }}}},
        {"Weighted moving average",
         [](QuintaroAnalysis& mf) {
             mf.MovingAverageWeightedChartIndicatorOnOff = 1;
             mf.MAWSTSOnOff = 1;
         },
         familyRun("MovingAverageWeightedMainControl"),
         families::MovingAverageWeightedChartIndicatorMainControl,
         eachSystem(families::mawTradingSystems),
         {{"the systems' span", [](QuintaroAnalysis& mf) { mf.MovingAverageWeightedTimePerioden = 2; }}}},
        {"Linear regression oscillator",
         [](QuintaroAnalysis& mf) {
             mf.LinearRegressionOscilatorByTovrinChartIndicatorOnOff = 1;
             mf.LinearRegressionOscilatorByTovrinSTSOnOff = 1;
         },
         familyRun("LinearRegressionOscilatorMainControl"),
         families::LinearRegressionOscilatorChartIndicatorMainControl,
         eachSystem(families::lrvTradingSystems),
         {{"no smoothing", [](QuintaroAnalysis& mf) { mf.LinearRegressionOscilatorByTovrinSmoothOnOff = 0; }},
          {"the other system's window",
           [](QuintaroAnalysis& mf) { mf.LinearRegressionOscilatorByTovrinSpecialTimeSpan = 8; }}}},
        {"New low binary index",
         [](QuintaroAnalysis& mf) {
             mf.NewLowBinaryIndexChartIndicatorOnOff = 1;
             mf.NewLowBinaryIndexSTSOnOff = 1;
         },
         familyRun("NewLowBinaryIndexMainControl"),
         families::NewLowBinaryIndexChartIndicator,
         eachSystem(families::newLowBinaryIndexTradingSystems),
         {{"the rules read from day 3, where the chart holds its scale marks",
           [](QuintaroAnalysis& mf) { mf.CCITimeSpan = 2; }},
          {"a span of its own", [](QuintaroAnalysis& mf) { mf.NewLowBinaryIndexChartTimeSpan = 12; }}}},
        {"On balance volume",
         [](QuintaroAnalysis& mf) {
             mf.OnBalancedVolumeChartIndicatorOnOff = 1;
             mf.OBVStaticTradingSystemOnOff = 1;
         },
         familyRun("OnBalancedVolumeMainControl"),
         families::OnBalancedVolumeChartIndicator,
         eachSystem(families::obvTradingSystems),
         {{"a span of 0 days", [](QuintaroAnalysis& mf) { mf.OBVMovingAverageTimeSpan = 0; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.OBVMovingAverageTimeSpan = -3; }}}},
        {"Williams accumulation distribution",
         [](QuintaroAnalysis& mf) {
             mf.WilliamsAccumulationDistributionChartIndicatorOnOff = 1;
             mf.WADStaticTradingSystemOnOff = 1;
         },
         familyRun("WilliamsAccumulationDistributionMainControl"),
         families::WilliamsAccumulationDistributionChartIndicator,
         eachSystem(families::williamsAccumulationDistributionTradingSystems),
         {{"a span of 0 days, whose average fails",
           [](QuintaroAnalysis& mf) { mf.WADMATriggerTimeSpan = 0; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.WADMATriggerTimeSpan = -2; }}}},
        {"Long sell short oscillator",
         [](QuintaroAnalysis& mf) {
             mf.LongSellShortOscilatorOnOff = 1;
             mf.LSSOStaticTradingSystemOnOff = 1;
         },
         familyRun("LongSellShortOscilatorMainControl"),
         families::LongSellShortOscilatorChartIndicator,
         eachSystem(families::longSellShortOscillatorTradingSystems),
         {{"the systems' smoothing and average",
           [](QuintaroAnalysis& mf) { mf.SpecialSmoothCalculationOnOff = 1; }},
          {"the systems' smoothing, an average of its own",
           [](QuintaroAnalysis& mf) {
               mf.SpecialSmoothCalculationOnOff = 1;
               mf.LSSOMAWTimeSpan = 9;
           }},
          {"an average it cannot form",
           [](QuintaroAnalysis& mf) {
               mf.SpecialSmoothCalculationOnOff = 1;
               mf.LSSOMAWTimeSpan = 0;
           }}}},
        {"Ease of movement",
         [](QuintaroAnalysis& mf) {
             mf.EasOfMovementChartIndicatorOnOff = 1;
             mf.EOMStaticTradingSystemOnOff = 1;
         },
         familyRun("EaseOfMovementMainControl"),
         families::EaseOfMovementChartIndicator,
         eachSystem(families::easeOfMovementTradingSystems),
         {{"the systems' span", [](QuintaroAnalysis& mf) { mf.EOMMASTimeSpan = 10; }},
          {"a span the chart refuses", [](QuintaroAnalysis& mf) { mf.EOMMASTimeSpan = -1; }}}},
        {"Relative vigor index",
         [](QuintaroAnalysis& mf) {
             mf.RelativeVigorIndexOnOff = 1;
             mf.RVIStaticTradingSystemOnOff = 1;
         },
         familyRun("RelativeVigorIndexMainControl"),
         families::RelativeVigorIndexChartIndicator,
         eachSystem(families::rviTradingSystems),
         {{"a longer span", [](QuintaroAnalysis& mf) { mf.RVITimeSpan = 9; }},
          {"a span of 0 days, whose average fails", [](QuintaroAnalysis& mf) { mf.RVITimeSpan = 0; }}}},
        {"Force index",
         [](QuintaroAnalysis& mf) {
             mf.ForceIndexChartIndicatorOnOff = 1;
             mf.ForceIndexStaticTradingSystemOnOff = 1;
         },
         familyRun("ForceIndexMainControl"),
         families::ForceIndexChartIndicator,
         eachSystem(families::forceIndexTradingSystems),
         {{"another divider", [](QuintaroAnalysis& mf) { mf.ForceIndexVolumeDivider = 7; }},
          {"a divider it refuses", [](QuintaroAnalysis& mf) { mf.ForceIndexVolumeDivider = 0; }}}},
        // The chart's default channel is the user-values system's. That system keeps its position from
        // run to run: each step starts it flat.
        {"Typical standard channel",
         [](QuintaroAnalysis& mf) {
             mf.ChannelTVC1OnOff = 1;
             mf.DrawCeChannelTVCMiddleLineOnOff = 1;
             mf.ChannelTVCStaticTradingSystemtOnOff = 1;
         },
         [](QuintaroAnalysis& mf) {
             // The user-values system keeps its position from run to run, so each run starts it
             // flat; otherwise the second run would continue from where the first run left that
             // position.
             families::tscUserValuesPosition(mf) = {};
             mainframe::runFamily(mf, "TypicalStandartChannelMainControl");
         },
         families::TypicalStandartChannelChartIndicator,
         [](QuintaroAnalysis& mf) {
             // The baseline starts flat in the same way before its rows run, so both runs start
             // from the same position.
             families::tscUserValuesPosition(mf) = {};
             eachSystem(families::tscTradingSystems)(mf);
         },
         {{"the second system's span and factors",
           [](QuintaroAnalysis& mf) {
               mf.TS1BMC = 13;
               mf.CeChannelTVCUpperSTD = mf.CeChannelTVCLowerSTD = 2;
           }},
          {"other factors", [](QuintaroAnalysis& mf) { mf.CeChannelTVCLowerSTD = 2; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.TS1BMC = 2.5; }}}},
        // The chart's default channel is that of the first two systems.
        {"Weighted moving average channel",
         [](QuintaroAnalysis& mf) {
             mf.WMAChannelChartIndicatorOnOff = 1;
             mf.DrawMAWUpperChannelOnOff = mf.DrawMAWMiddleChannelOnOff = mf.DrawMAWLowerChannelOnOff = 1;
             mf.WMACStaticTradingSystemOnOff = 1;
         },
         familyRun("WMAChannelMainControl"),
         families::WMAChannelChartIndicator,
         eachSystem(families::wmaChannelTradingSystems),
         {{"the third system's span", [](QuintaroAnalysis& mf) { mf.WMACTimeSpan = 5; }},
          {"other percents", [](QuintaroAnalysis& mf) { mf.WMACUpperChannelProcent = 2; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.WMACTimeSpan = 0.5; }}}},
        // The chart's span is the first system's (28): that system takes all four series as the chart
        // left them, the other (5 days) the line and its smoothed copy.
        {"Mode index",
         [](QuintaroAnalysis& mf) {
             mf.TovrinscherModeIndexChartIndicatorOnOff = 1;
             mf.TVISTSOnOff = 1;
         },
         familyRun("TovrinscherModeIndexMainControl"),
         families::TovrinscherModeIndexChart,
         eachSystem(families::tviTradingSystems),
         {{"the other system's span", [](QuintaroAnalysis& mf) { mf.TVITimeSpan = 5; }},
          {"a span of its own", [](QuintaroAnalysis& mf) { mf.TVITimeSpan = 9; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.TVITimeSpan = 0; }}}},
        // The system takes the chart's filter; its channel and texts are its own.
        {"Optimal tracking filter",
         [](QuintaroAnalysis& mf) {
             mf.OptimalTrackingFilterChartIndicatorOnOff = 1;
             mf.OTFStaticTradingSystemOnOff = 1;
         },
         familyRun("OptimalTrackingFilterMainControl"),
         families::OptimalTrackingFilterChart,
         eachSystem(families::otfTradingSystems),
         {{"other channel factors, nothing drawn",
           [](QuintaroAnalysis& mf) {
               mf.OTFUpperChannelStandartDeviation1 = 3;
               mf.OTFLowerChannelStandartDeviation2 = 0.5;
               // With every drawing switch off, the screens stay blank and the comparison rests on
               // the result rows and texts alone.
               mf.DrawOTFOnOff = mf.DrawOTFUpperChannel1OnOff = mf.DrawOTFLowerChannel2OnOff = 0;
           }},
          {"free space past the series' last day",
           [](QuintaroAnalysis& mf) { mf.RightEdgeFreeSpace = 30000; }}}},
        {"Exponential moving average",
         [](QuintaroAnalysis& mf) {
             mf.ExponentionellerMovingAverageChartIndicatorOnOff = 1;
             mf.EMAStaticTradingSystemOnOff = 1;
         },
         familyRun("EMAMainControl"),
         families::EMAChartIndicatorMainControl,
         eachSystem(families::emaTradingSystems),
         {{"the fixed system's span", [](QuintaroAnalysis& mf) { mf.EMATimeSpan = 6; }},
          {"a span it refuses", [](QuintaroAnalysis& mf) { mf.EMATimeSpan = 0.5; }}}},
    };
    return cases;
}

// The status texts and the beeps of the analysis object (the program-wide calculation log beeps on
// its own, by what it held before).
class BeepingReporter : public RecordingReporter {
public:
    // Counts each beep instead of sounding it, so that each run's beeps can be compared.
    void beep() override { ++beeps; }
    uint64_t beeps = 0;
};

// MomentumTest provides the analysis object, the program folder, the bar loaders and the recording
// reporter; each FamilyCase comes in as the parameter.
class FamilyPassTest : public MomentumTest, public ::testing::WithParamInterface<FamilyCase> {
protected:
    // Every status text and beep of both runs goes to the beeping reporter.
    FamilyPassTest() { mf->setReporter(&beeping); }
    // Puts the fixture's own reporter back before beeping, a member of this class, is destroyed
    // ahead of the base's analysis object.
    ~FamilyPassTest() override { mf->setReporter(&reporter); }

    // What a run leaves for others to see.
    struct Seen {
        QStringList texts;
        std::vector<QStringList> rows;
        std::vector<QImage> screens;
        QString errors;
        uint64_t beeps = 0;
        bool operator==(const Seen&) const = default;
    };

    // Clears everything a run could leave behind (texts, beep count, result rows down to the
    // header, signal marks, the four screens and the error file), then runs the step and takes a
    // snapshot, so neither run sees what the other left.
    Seen run(const Step& step) {
        beeping.shown.clear();
        beeping.beeps = 0;
        // Keeps only the header row, so the rows read afterwards come from this step alone.
        results().setRows(1);
        mf->signalArrays.clear();
        for (PictureBox* s :
             {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            s->cls();
        // The error file is emptied before the step and read after it, so each run's error lines
        // are compared on their own.
        writeAll(mf->ErrorFileName, "");
        step(*mf);
        Seen seen;
        seen.texts = beeping.shown;
        // Starts at row 1 and so leaves the header out.
        for (int r = 1; r < results().rows(); ++r) {
            QStringList row;
            for (int c = 0; c < results().cols(); ++c)
                row << results().text(r, c);
            seen.rows.push_back(row);
        }
        for (const PictureBox* s :
             {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            seen.screens.push_back(s->image());
        seen.errors = QString::fromLatin1(readAll(mf->ErrorFileName));
        seen.beeps = beeping.beeps;
        return seen;
    }

    // The family's pass against the chart and each system on their own, on the bars loaded now.
    void expectAlike(const FamilyCase& c, const std::string& what) {
        // Both runs use the bars loaded now: first the family's pass, then the chart followed by
        // each system.
        const Seen pass = run(c.mainControl);
        const Seen alone = run([&c](QuintaroAnalysis& mf) {
            c.chart(mf);
            c.systems(mf);
        });
        // A case in which neither run writes a result row would pass without showing anything, so
        // an empty pass stops the test.
        ASSERT_FALSE(pass.rows.empty()) << what;
        // firstDifference is expected to be empty when the two lists agree, so a failure shows
        // where they first part.
        EXPECT_EQ(firstDifference(pass.texts, alone.texts), "") << what;
        ASSERT_EQ(pass.rows.size(), alone.rows.size()) << what;
        for (size_t r = 0; r < pass.rows.size(); ++r)
            EXPECT_EQ(firstDifference(pass.rows[r], alone.rows[r]), "") << what << ", result row " << r + 1;
        EXPECT_EQ(pass.errors.toStdString(), alone.errors.toStdString()) << what;
        EXPECT_EQ(pass.beeps, alone.beeps) << what;
        for (size_t k = 0; k < pass.screens.size(); ++k)
            EXPECT_TRUE(pass.screens[k] == alone.screens[k]) << what << ", screen " << k;
    }

    BeepingReporter beeping;
};

TEST_P(FamilyPassTest, SharedSeriesGiveWhatEachCalculationGivesOnItsOwn) {
    const FamilyCase& c = GetParam();
    // Error lines go to a file inside the test's program folder, where run empties and reads it.
    mf->ErrorFileName = folder.path() + "/errors.log";
    // Static signals are drawn, so the screens also show the signal marks of both runs.
    mf->DrawStaticTradingSignalsOnOff = 1;
    c.switchOn(*mf);
    // 700 bars, long enough for the longest spans in the cases.
    loadFile(liftedWavyBars(700));
    expectAlike(c, "the defaults");
    for (const auto& [name, setting] : c.settings) {
        // Restores the default settings, so each variant starts from the defaults rather than from
        // the previous variant; the error file and the signal drawing are then set again as at the
        // start.
        mf->DefaultValuesVariableCalculation();
        mf->ErrorFileName = folder.path() + "/errors.log";
        mf->DrawStaticTradingSignalsOnOff = 1;
        c.switchOn(*mf);
        // The variant comes after switchOn so it can override what switchOn set.
        setting(*mf);
        expectAlike(c, name);
    }
    // Without the chart, the systems share among themselves.
    mf->DefaultValuesVariableCalculation();
    mf->ErrorFileName = folder.path() + "/errors.log";
    c.switchOn(*mf);
    // With this no-op as the chart step, the baseline runs the systems alone, each computing its
    // own series.
    const Step keepChartOff = [](QuintaroAnalysis&) {};
    FamilyCase withoutChart = c;
    withoutChart.chart = keepChartOff;
    // Every family's chart switch is cleared, because switchOn has just turned on the chart of the
    // family under test, and the pass must then share series among the systems only.
    mf->FRAMAChartIndicatorOnOff = mf->TrendSlopeChartIndicatorOnOff =
        mf->SmoothedRelativeStrengthIndexOnOff = 0;
    mf->ChandeMomentumChartIndicatorOnOff = mf->MOMAChartIndicatorOnOff = mf->TBC1Calculate = 0;
    mf->CoppockChartIndicatorOnOff = mf->DeltaOnOff = mf->SelvanChartIndicatorOnOff =
        mf->TrixChartIndicatorOnOff = mf->KSTOnOff = mf->OHLCIDBWMAChartIndicatorOnOff =
            mf->MovingAverageWeightedChartIndicatorOnOff =
                mf->LinearRegressionOscilatorByTovrinChartIndicatorOnOff =
                    mf->RelativeStrenghIndexChartIndicatorOnOff = mf->NewLowBinaryIndexChartIndicatorOnOff =
                        mf->OnBalancedVolumeChartIndicatorOnOff =
                            mf->WilliamsAccumulationDistributionChartIndicatorOnOff =
                                mf->LongSellShortOscilatorOnOff = mf->EasOfMovementChartIndicatorOnOff =
                                    mf->RelativeVigorIndexOnOff = mf->ForceIndexChartIndicatorOnOff =
                                        mf->TovrinscherModeIndexChartIndicatorOnOff =
                                            mf->WMAChannelChartIndicatorOnOff = mf->ChannelTVC1OnOff =
                                                mf->ExponentionellerMovingAverageChartIndicatorOnOff = 0;
    mf->OptimalTrackingFilterChartIndicatorOnOff = 0;
    expectAlike(withoutChart, "the chart switched off");
    // A shorter file after the longer one: nothing of the last pass is taken.
    c.switchOn(*mf);
    mf->RightEdgeFreeSpace = 3;
    // A 260-bar file after the 700-bar one: a pass that kept series filled for the longer file
    // would differ from the runs on their own.
    loadFile(wavyBars(260));
    expectAlike(c, "a shorter file");
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyPassTest, ::testing::ValuesIn(familyCases()),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) {
                             // Spaces become underscores because gtest parameter names may hold
                             // only letters, digits and underscores.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
