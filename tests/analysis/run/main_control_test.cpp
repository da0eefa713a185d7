/*
 * Tests MainControl, the single-file run, and the tables it walks. The single-run tests check the
 * order of the step texts, what a pre-load filter, a missing file or a name carrying a path leaves
 * untouched, which grids and screens are cleared first, and the file written by the trade-able gap
 * step. The table tests check the family table (order, switches, lookup by name) and the chain
 * hooks. The rest covers ClearScreen, held drawings, the typical price line and the multi-signal
 * count filter. They use the ChainTest fixture's `shown` texts and its folder helpers.
 */
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/price_filters.h"
#include "chain_fixture.h"
#include <QFile>
#include <QLabel>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace mainframe;

namespace {

// True when `expected` occurs in `texts` in this order (other texts may come between).
bool inOrder(const QStringList& texts, const QStringList& expected) {
    // Each search starts just after the last match, so the expected texts must occur in this
    // order. With texts {a, x, b}, {a, b} is true; {b, a} is false, because a is looked for only
    // from index 3.
    qsizetype at = 0;
    for (const QString& e : expected) {
        at = texts.indexOf(e, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

} // namespace

using MainControlTest = ChainTest;

TEST_F(MainControlTest, AFamilylessRunPassesEveryStepInOrderAndEndsWithTheCompletedText) {
    addFile("ABC.csv", risingDays(40));
    selectFile("ABC.csv");
    // Cleared first, so the -1 below shows that this run set it.
    mf->AnalysisCompleteFlag = 0;

    MainControl(*mf);

    EXPECT_TRUE(
        inOrder(shown, {"Main Control calculation ...", "Select All Text From Text Box calculation ...",
                        "Clear all calculation ...", "Clear Screen calculation ...",
                        "Clear Screen calculation, completed", "Clear all calculation, completed",
                        "File Loader - Line number :  1", "File Loader - Line number :  40",
                        "Chart Date Scroll Main Control calculation ...",
                        "Chart Date Scroll Main Control calculation, completed", completedText()}))
        << shown.join(" | ").toStdString();
    EXPECT_EQ(shown.last(), completedText());
    EXPECT_EQ(mf->lblMessage->text(), completedText());
    EXPECT_EQ(mf->AnalysisCompleteFlag, -1);
    EXPECT_EQ(mf->PeriodenCounter, 40);
    // The window caption is the caption text followed by the loaded file's name.
    EXPECT_EQ(mf->windowTitle(), mf->WindowCaptionText + "ABC.csv");
    EXPECT_EQ(mf->HighestCloseK, 89);
    EXPECT_EQ(mf->HighestVolumeK, 1000);
}

TEST_F(MainControlTest, TheRunEmptiesTheEvaluatorsResultGridsFirst) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    se.MSFGPool.setRows(5);
    se.MSFGSignalEvaluator.setRows(4);
    se.MSFGSignalEvaluator.setText(3, 0, "OLD.csv");
    mf->PLPDTickerContainsStringFilterOnOff = 1;
    // With this filter on, a ticker containing "^" is left out before loading.
    mf->PLPDTickerContainsStringFilterValue = "^";
    selectFile("^GDAXI.csv");

    MainControl(*mf);

    // Left out by the very first filter, but the result grids are emptied already.
    EXPECT_EQ(se.MSFGPool.rows(), 1);
    EXPECT_EQ(se.MSFGSignalEvaluator.rows(), 1);
    EXPECT_EQ(se.MSFGSignalEvaluator.text(0, 0), "Ticker");
}

TEST_F(MainControlTest, APreLoadFilterLeavesThePreviousFilesDataAndDrawingsUntouched) {
    addFile("ABC.csv", risingDays(30));
    selectFile("ABC.csv");
    MainControl(*mf);
    // Marks left by the first run, to see whether the filtered run clears them.
    mf->signalArrays.OpenLongBuySignal.set(7);
    mf->CrosshairLastX = 12;
    const QString caption = mf->windowTitle();

    mf->PLPDTickerContainsStringFilterOnOff = 1;
    mf->PLPDTickerContainsStringFilterValue = "^";
    selectFile("^NDX.csv");
    shown.clear();
    MainControl(*mf);

    // The filter's completed text is the last one, and no clear ran, so the previous file's
    // signals, crosshair, days and caption all stay.
    EXPECT_EQ(shown.last(), "Pre Load Price Data Ticker Contains String Filter calculation, completed");
    EXPECT_FALSE(shown.contains("Clear all calculation ..."));
    EXPECT_FALSE(mf->signalArrays.OpenLongBuySignal.isEmpty(7));
    EXPECT_EQ(mf->CrosshairLastX, 12);
    EXPECT_EQ(mf->PeriodenCounter, 30);
    EXPECT_EQ(mf->windowTitle(), caption);
    // The completion flag reads 0, although the earlier run ended with -1.
    EXPECT_EQ(mf->AnalysisCompleteFlag, 0);
}

TEST_F(MainControlTest, AMissingFileIsReportedByTheLoaderAfterTheScreensWereCleared) {
    addFile("ABC.csv", risingDays(30));
    selectFile("ABC.csv");
    MainControl(*mf);
    const QString caption = mf->windowTitle();
    mf->signalArrays.CloseLongSellSignal.set(3);

    selectFile("MISSING.csv");
    shown.clear();
    MainControl(*mf);

    // For a missing file, the screens and signals are cleared first, and then the loader fails: no
    // completed text, and the caption stays.
    EXPECT_TRUE(shown.contains("Clear all calculation, completed"));
    EXPECT_TRUE(mf->signalArrays.CloseLongSellSignal.isEmpty(3));
    EXPECT_FALSE(shown.contains(completedText()));
    EXPECT_EQ(mf->windowTitle(), caption);
    EXPECT_EQ(mf->AnalysisCompleteFlag, 0);
}

TEST_F(MainControlTest, AFileNameWithAPathNeverReachesTheLoader) {
    // A file outside the price-file folder that a crafted name would reach.
    writeAll(folder.path() + "/outside.csv", priceFileBytes(risingDays(25)));
    for (const QString& name : {QString("../outside.csv"), QString("sub/ABC.csv"), QString("c:ABC.csv"),
                                QString("..\\outside.csv")}) {
        SCOPED_TRACE(name.toStdString());
        mf->PeriodenCounter = 0;
        selectFile(name);
        shown.clear();
        MainControl(*mf);
        // The last text is the refusal naming the file, and the loader never showed its first
        // line.
        EXPECT_EQ(shown.last(), "Not a file name of the price-file folder : " + name);
        EXPECT_FALSE(shown.contains("File Loader - Line number :  1"));
        EXPECT_EQ(mf->PeriodenCounter, 0);
        EXPECT_EQ(mf->AnalysisCompleteFlag, 0);
    }
}

TEST_F(MainControlTest, TheTradeAbleGapLineIsTheOneBuiltFamilyStepAndWritesIntoTheProgramFolder) {
    // Day 3 gaps up over day 2's high, day 5 gaps down below day 4's low: 2 gap days of 4.
    addFile("GAP.csv", {{10, 11, 9, 10, 100},
                        {10, 11, 9, 10, 100},
                        {12, 13, 12, 13, 100},
                        {13, 14, 12, 13, 100},
                        {10, 11, 10, 10, 100}});
    selectFile("GAP.csv");
    mf->TradeAbleProMethodeGapFilterOnOff = 1;
    // A limit this high lets the gap file pass the after-load gap filter, so the run reaches the
    // gap step.
    mf->TradeAbleProMethodeFilterValue = 1000; // the after-load gap filter lets it pass
    // The separator written between the file name and its value: "GAP.csv; 50".
    mf->HS = ";";

    MainControl(*mf);

    EXPECT_EQ(shown.last(), completedText());
    const QString file = tradeAbleFilterFile();
    // The file is written inside the test folder, in the windows/desktop/qt folder under it.
    EXPECT_TRUE(file.startsWith(folder.path() + "/"));
    EXPECT_TRUE(file.endsWith("/windows/desktop/qt/TradeAbleFilter.csv"));
    EXPECT_EQ(readAll(file), QByteArray("GAP.csv; 50\r\n"));
}

TEST(FamilyTable, HoldsEveryStepOfTheChainInItsOrder) {
    const QStringList expected = {"MovingAverageSimpleMainControl",
                                  "EMAMainControl",
                                  "MovingAverageWeightedMainControl",
                                  "MAMAMainControl",
                                  "MOMAMainControl",
                                  "FRAMAMainControl",
                                  "OHLCIDBWMAMainControl",
                                  "TrixMainControl",
                                  "MAWSpectrumMainControl",
                                  "HighKToLowKDifferenceMainControl",
                                  "CommodityChannelIndexMainControl",
                                  "MoneyFlowIndexMainControl",
                                  "RelativeStrenghIndexMainControl",
                                  "SmoothedRSIMainControl",
                                  "OscillatorByMomentumMainControl",
                                  "RateOfChangeMainControl",
                                  "StochaisticMainControl",
                                  "KSTMainControl",
                                  "SelvanMainControl",
                                  "ValueChartMainControl",
                                  "MACDMainControl",
                                  "ChandeMomentumMainControl",
                                  "WilliamsRMainControl",
                                  "WilliamsAccumulationDistributionMainControl",
                                  "CoppockMainControl",
                                  "PivotPointMainControl",
                                  "RelativeVigorIndexMainControl",
                                  "TypicalPriceMainControl",
                                  "ChannelByTovrinMainControl",
                                  "TypicalStandartChannelMainControl",
                                  "VolatilityChannelMainControl",
                                  "CeMAWChannel1MainControl",
                                  "FFTChannelMainControl",
                                  "CycleFFTSummiertCalculation",
                                  "KeltnerChannelsMainControl",
                                  "WMAChannelMainControl",
                                  "BollingerBandMainControl",
                                  "VolumeAccumulationPercentMainControl",
                                  "OnBalancedVolumeMainControl",
                                  "EaseOfMovementMainControl",
                                  "ForceIndexMainControl",
                                  "VolumeSentimentMainControl",
                                  "LongSellShortOscilatorMainControl",
                                  "OneDayStrenghWithVolumeMainControl",
                                  "GapUpBinaryIndexMainControl",
                                  "InsideDayBinaryIndexMainControl",
                                  "PatternUpSpringerMainControl",
                                  "VolumePatternMainControl",
                                  "ThursdayCloseLowFridayLateRally",
                                  "NewLowBinaryIndexMainControl",
                                  "FromOpenToLowIndexMainControl",
                                  "DiverseSTSMainControl",
                                  "ZigZagCalculation",
                                  "TovrinscherAngleOfDirectionMainControl",
                                  "WaveCalculation",
                                  "WildersVolatilityIndexMainControl",
                                  "ChaikinVolatilityMainControl",
                                  "LowerTradingRangeMainControl",
                                  "StandartDeviationNextDayMoveMainControl",
                                  "RuleOfEightMainControl",
                                  "RAVITrendMainControl",
                                  "LinearRegressionOscilatorMainControl",
                                  "PriceVolumeTrendMainControl",
                                  "VolumePriceTrendMainControl",
                                  "ChandleStickRatioMainControl",
                                  "GapVariableIndexMainControl",
                                  "TradeAbleGapFilterCalculation",
                                  "TovrinscherModeIndexMainControl",
                                  "UpDownTickMainControl",
                                  "SlopeTrendMainControl",
                                  "OptimalTrackingFilterMainControl",
                                  "EmptyIndicatorHook",
                                  "InstantaneousTrendLineMainControl",
                                  "IQIFMDominantCycleMainControl",
                                  "HilbertTransformMainControl",
                                  "SquelchMainControl",
                                  "MeasureCyclePeriodMainControl",
                                  "DeltaMainControl",
                                  "EmptyChainStep",
                                  "RemeetingPriceRatioIndexMainControl",
                                  "PriceTimesVolumeMainControl",
                                  "MaxTradingIndexMainControl"};
    QStringList names;
    for (const FamilyEntry& e : familyEntries())
        names << QString::fromLatin1(e.entry);
    // Each of these steps once, in this order; a family added to the table may stand between them.
    qsizetype next = 0;
    for (const QString& step : expected) {
        const qsizetype at = names.indexOf(step, next);
        EXPECT_GE(at, 0) << step.toStdString() << " is missing or out of its order";
        if (at >= 0) next = at + 1;
        EXPECT_EQ(names.count(step), 1) << step.toStdString();
    }
}

TEST(FamilyTable, EveryRowNamesItsFamilyAndOwnerAndRunsAStep) {
    for (const FamilyEntry& e : familyEntries()) {
        EXPECT_STRNE(e.family, "");
        EXPECT_STRNE(e.owner, "");
        // Every row runs at least one step: a chart step, a systems step, or both.
        EXPECT_TRUE(e.chart || e.systems) << e.entry;
    }
    // What the run control itself provides has its step too.
    for (const char* built : {"TradeAbleGapFilterCalculation", "EmptyIndicatorHook", "EmptyChainStep"})
        EXPECT_NE(familyEntry(built).chart, nullptr) << built;
}

// A family row's switches are settings members: each must be a family switch of the settings table,
// the indicator's among the indicator switches and the systems' among the systems switches, and its
// further switches of its own family with their parts. (The chart overlays' rows carry switches of the
// chart settings.)
TEST(FamilyTable, RowSwitchesAreFamilySwitchesOfTheirPart) {
    auto variables = std::make_unique<MainframeVariables>();
    const std::vector<FamilySwitch> switches = familySwitches();
    // Finds the family switch whose integer field has the same address as this member of the same
    // object, so switches are matched by storage and not by name.
    const auto partOf = [&](SettingSwitch member) -> const FamilySwitch* {
        const int16_t* address = &((*variables).*member);
        for (const FamilySwitch& s : switches)
            if (variableRef(*variables, s.variable->id).integer == address) return &s;
        return nullptr;
    };
    int systemsRows = 0, furtherSwitches = 0;
    for (std::span<const FamilyEntry> table : {familyEntries(), unchainedFamilies()})
        for (const FamilyEntry& e : table) {
            // Rows not owned by a "families/" module may not have further switches.
            if (!std::string_view(e.owner).starts_with("families/")) {
                EXPECT_TRUE(e.furtherSwitches.empty()) << e.entry;
                continue;
            }
            // A further switch is one of the family's own settings: of the settings family of the
            // row's two switches, and neither of them.
            const SettingSwitch own = e.indicatorSwitch ? e.indicatorSwitch : e.systemsSwitch;
            for (const FurtherSwitch& f : e.furtherSwitches) {
                const FamilySwitch* s = partOf(f.member);
                ASSERT_NE(s, nullptr) << e.entry;
                EXPECT_EQ(s->part, f.part) << e.entry << " " << s->member();
                ASSERT_NE(own, nullptr) << e.entry;
                EXPECT_EQ(s->family(), partOf(own)->family()) << e.entry << " " << s->member();
                EXPECT_TRUE(f.member != e.indicatorSwitch && f.member != e.systemsSwitch)
                    << e.entry << " " << s->member();
                ++furtherSwitches;
            }
            if (e.indicatorSwitch) {
                const FamilySwitch* s = partOf(e.indicatorSwitch);
                ASSERT_NE(s, nullptr) << e.entry;
                EXPECT_EQ(s->part, SwitchPart::Indicator) << e.entry << " " << s->member();
            }
            if (e.systemsSwitch) {
                const FamilySwitch* s = partOf(e.systemsSwitch);
                ASSERT_NE(s, nullptr) << e.entry;
                EXPECT_EQ(s->part, SwitchPart::Systems) << e.entry << " " << s->member();
                EXPECT_NE(e.systems, nullptr) << e.entry;
                // Every row with a systems switch must also have a systems step.
                ++systemsRows;
            }
        }
    // Both counts above zero show that the checks ran on real rows.
    EXPECT_GT(systemsRows, 0);
    EXPECT_GT(furtherSwitches, 0);
}

TEST(FamilyTable, FindsRowsOfBothTablesByEntryName) {
    EXPECT_STREQ(familyEntry("MACDMainControl").family, "MACD family");
    // This row comes from the second table, so the lookup searches both tables; an unknown name
    // throws.
    EXPECT_STREQ(familyEntry("TrendScoreMainControl").owner, "families/trend");
    EXPECT_THROW(familyEntry("NoSuchMainControl"), std::out_of_range);
}

TEST(ChainHooks, StandInChainOrderAndNameTheirOwners) {
    const QStringList expected = {"QuickViewDataListCalculation",
                                  "SeasonalPatternMainControl",
                                  "DrawChartGrid",
                                  "FibonacciTimeZonesCalculation",
                                  "PrintYPriceScale ScreenMain",
                                  "PrintYPriceScale ScreenVolume",
                                  "DrawTargetAndReferenceLines",
                                  "MarkDataPeriodeDrawing",
                                  "KurseUndVolumenZeichnen",
                                  "SortAndRankCalculation",
                                  "CurrentLongPositionExitCheck",
                                  "ReadPossibilitesFromEvaluatorMainControl",
                                  "LongPositionConclusionMainControl",
                                  "RealWalkForwardTestCalculation",
                                  "TradingGameMainControl",
                                  "frmZZFilterAfterLoadPriceData.txtALPDNewestDataDateValidationFilterValue",
                                  "frmZZSettings1.txtManualPredictionDateValue"};
    QStringList steps;
    for (const ChainHook& h : chainHooks()) {
        steps << QString::fromLatin1(h.step);
        EXPECT_NE(h.run, nullptr) << h.step;
    }
    // The hooks must match this list exactly and in this order, and each must have something to
    // run.
    EXPECT_EQ(steps, expected);
}

TEST_F(MainControlTest, ClearScreenWithZeroDoesNothing) {
    // With 0, nothing is cleared and no text is shown; with 1, the start and completed pair is
    // shown.
    ClearScreen(*mf, 0);
    EXPECT_TRUE(shown.isEmpty());
    ClearScreen(*mf, 1);
    EXPECT_EQ(shown, QStringList({"Clear Screen calculation ...", "Clear Screen calculation, completed"}));
}

namespace {

// A held drawing that counts its runs.
struct CountedDrawing {
    // Shared counter, raised each time the drawing runs.
    int* runs = nullptr;
};
// Touches the pixels and reports a change, as a drawing would; the count shows whether it ran at
// all.
void countRun(PictureBox& box, const CountedDrawing& d, std::span<double>) {
    ++*d.runs;
    (void)box.pixels();
    box.pixelsChanged();
}

} // namespace

// A run holds its pictures back until they are read; the next run's clear drops what nobody read
// without drawing it, and the screens are blank.
TEST_F(MainControlTest, TheClearDropsTheLastRunsUnreadPicturesWithoutDrawingThem) {
    addFile("ABC.csv", risingDays(60));
    selectFile("ABC.csv");
    MainControl(*mf);
    // The run holds the price drawing; reading the image draws it and empties the queue.
    EXPECT_GT(mf->ScreenMain.heldDrawings(), 0u) << "the price drawing is held until the screen is read";
    const QImage shown = mf->ScreenMain.image();
    EXPECT_EQ(mf->ScreenMain.heldDrawings(), 0u);

    int runs = 0;
    PictureBox* screens[] = {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2};
    for (PictureBox* screen : screens)
        ASSERT_TRUE(screen->drawLater(&countRun, CountedDrawing{&runs}, 16, [](std::span<double>) {}));
    // The clear drops the four held drawings without running any of them, and leaves each screen's
    // centre pixel in its back colour.
    ClearScreen(*mf, 1);
    EXPECT_EQ(runs, 0);
    for (PictureBox* screen : screens) {
        EXPECT_EQ(screen->heldDrawings(), 0u);
        const QImage& image = screen->image();
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), screen->backRgb());
    }
    EXPECT_EQ(runs, 0);

    // The same file again draws the same picture.
    MainControl(*mf);
    // Running the same file again gives the same picture as the first run.
    EXPECT_TRUE(mf->ScreenMain.image() == shown);
}

TEST_F(MainControlTest, TheTypicalPriceIsFilledOnlyWithItsSwitchOn) {
    // Fields as in the gap test: day 1 has high 6, low 3 and close 3, and day 2 has high 9, low 3
    // and close 6.
    addFile("ABC.csv", {{1, 6, 3, 3, 10}, {1, 9, 3, 6, 10}});
    selectFile("ABC.csv");
    mf->DrawTypicalPriceLineOnOff = 0;
    MainControl(*mf);
    // With the switch off, the array stays 0.
    EXPECT_EQ(mf->TypicalPriceK[1], 0);

    mf->DrawTypicalPriceLineOnOff = 1;
    MainControl(*mf);
    // (6 + 3 + 3) / 3 = 4 and (9 + 3 + 6) / 3 = 6, at indexes 1 and 2; index 3, past the two days,
    // stays 0.
    EXPECT_EQ(mf->TypicalPriceK[1], 4);
    EXPECT_EQ(mf->TypicalPriceK[2], 6);
    EXPECT_EQ(mf->TypicalPriceK[3], 0);
}

TEST_F(MainControlTest, MultiSignalCountCheckAnswersYesOnlyWithItsSwitchOnAndACountBelowTheLimit) {
    struct Case {
        int16_t onOff;
        double count;
        int16_t expected;
    };
    mf->FilterValueMultiSignalFoundTodayCnt = 5;
    // Limit 5: switch 1 with count 4 gives -1, count 5 is not below the limit and gives 0, switch
    // 0 gives 0, and switch 2 gives -1.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 4, -1}, Case{1, 5, 0}, Case{2, 0, -1}}) {
        mf->FilterMultiSignalFoundTodayCntOnOff = c.onOff;
        EXPECT_EQ(MultiSignalCountFilterCheck(*mf, c.count), c.expected) << c.onOff << " " << c.count;
    }
}
