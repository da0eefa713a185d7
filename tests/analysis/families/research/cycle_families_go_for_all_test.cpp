/*
 * Checks that the cycle-study families are registered as chain entries with a chart function. It
 * also checks that GoForAllMainControl, run over two listed price files, runs every study that is
 * switched on for each file in chain order and draws on the three screens. A reporter hook gathers
 * one file's state from the messages and stores it when the "Main Control calculation, Completed."
 * message arrives, then starts a fresh record for the next file.
 */
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "cycle_study_fixture.h"
#include <gtest/gtest.h>
#include <string_view>

namespace {

class CycleFamiliesGoForAll : public CycleStudyTest {};

TEST_F(CycleFamiliesGoForAll, TheChainRowsAreJoined) {
    for (const char* entry : {"MAMAMainControl", "FFTChannelMainControl", "CycleFFTSummiertCalculation",
                              "IQIFMDominantCycleMainControl", "SquelchMainControl",
                              "MeasureCyclePeriodMainControl", "EmptyIndicatorHook"}) {
        // The registered rows are looked up by exact entry name, and each must have a chart
        // function.
        const auto rows = mainframe::familyEntries();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const mainframe::FamilyEntry& e) {
            return std::string_view(e.entry) == entry;
        });
        ASSERT_NE(row, rows.end()) << entry;
        EXPECT_NE(row->chart, nullptr) << entry;
    }
}

TEST_F(CycleFamiliesGoForAll, EveryStudyRunsAndDrawsOnEachFileInChainOrder) {
    listPriceFiles({{"AAA.csv", wavyPriceFile(400, 0)}, {"BBB.csv", wavyPriceFile(300, 1.3)}});
    // Six studies are switched on. The FFT middle line and the pool log are also on, so drawing
    // and pool rows are both exercised.
    for (int16_t* on : {&mf->MAMAChartIndicatorOnOff, &mf->FFTChannelOnOff, &mf->CycleFFTSummiertOnOff,
                        &mf->IQIFMChartIndicatorOnOff, &mf->MeasureCyclePeriodOnOff,
                        &mf->SquelchByEhlersChartIndicatorOnOff})
        *on = 1;
    mf->DrawFFTMiddleLineOnOff = 1;
    mf->WritePoolLogOnOff = 1;

    // Expected completions in chain order. The summed FFT study reports the same text as the
    // channel, so it has no entry of its own.
    const QStringList completed = {"Moving Average MAMA calculation, completed", "FFT calculation, completed",
                                   "IQIFM Dominate Cycle calculation, completed",
                                   "Squelch calculation, completed",
                                   "Measure Cycle Periode calculation, completed"};
    struct FileRun {
        QStringList order;
        int fftPasses = 0;
        bool mainDrawn = false, indicatorDrawn = false, histogramDrawn = false;
        int poolRows = 0;
    };
    std::vector<FileRun> runs;
    FileRun current;
    reporter.onMessage = [&](const QString& text) {
        // Each completion text is recorded once per file, in first-seen order, so the repeated FFT
        // messages do not disturb the order check.
        if (completed.contains(text) && !current.order.contains(text)) current.order << text;
        if (text == "FFT calculation, completed") ++current.fftPasses;
        // Only the main-control completion ends a file. At that moment the screens are sampled for
        // their colours and the MAMA rows in the pool are counted.
        if (!text.startsWith("Main Control calculation, Completed.")) return;
        current.mainDrawn =
            shows(mf->ScreenMain, 13) && shows(mf->ScreenMain, 14) && shows(mf->ScreenMain, 11);
        current.indicatorDrawn = shows(mf->ScreenIndicator, 11) && shows(mf->ScreenIndicator, 13);
        current.histogramDrawn = shows(mf->ScreenIndicator2, 11) && shows(mf->ScreenIndicator2, 14);
        for (const QString& name : systems(pool()))
            current.poolRows += name.startsWith("MAMA") ? 1 : 0;
        runs.push_back(current);
        // Resetting the record keeps the counts of the second file apart from the first.
        current = FileRun();
    };

    mainframe::GoForAllMainControl(*mf);

    ASSERT_EQ(runs.size(), 2u);
    for (const FileRun& run : runs) {
        EXPECT_EQ(run.order, completed);
        EXPECT_EQ(run.fftPasses, 26); // the channel, then the 25 summed passes
        EXPECT_TRUE(run.mainDrawn);
        EXPECT_TRUE(run.indicatorDrawn);
        EXPECT_TRUE(run.histogramDrawn);
        // The MAMA systems are not dispatched: the evaluator gets no row from these families.
        EXPECT_EQ(run.poolRows, 0);
    }
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue1).text.startsWith("Squelch Median = "));
}

} // namespace
