/*
 * Tests the run entrances: the Go For All batch over the price-file list, Go For One for a ticker,
 * the walk-forward day loop, Stop, refusing a second run and refusing names that carry a path. The
 * ChainTest fixture gives each test `starts` (one RunStart per run begun, with its file, last-file
 * flag and dates), `shown` (every status text), and an `onMessage` hook that is called on each
 * text. Many tests use that hook to press Stop, or to try another entrance, in the middle of a
 * run. GoControl adds helpers to fill the price folder and to set the walk-forward dates.
 */
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/ok_and_apply.h"
#include "analysis/settings/settings_windows.h"
#include "chain_fixture.h"
#include "headless_analysis.h"
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace mainframe;

// Fixture for the run-control tests: ChainTest plus helpers for three-file folders, walk-forward
// dates and the list of started files.
class GoControl : public ChainTest {
protected:
    // Three small price files, listed in name order.
    void addThreeFiles() {
        // Each file has a different number of days (25, 26, 27), so the day count after a load
        // shows which file was really read.
        addFile("AAA.csv", risingDays(25));
        addFile("BBB.csv", risingDays(26));
        addFile("CCC.csv", risingDays(27));
    }
    // Both walk-forward dates and the parts the evaluator window rebuilds them from.
    void setWalkForwardDates(vb::DateSerial start, vb::DateSerial end) {
        mf->RollBackTestStartDate = start;
        mf->RollBackTestEndDate = end;
        // Numbers are written without padding: 13 January 2020 gives "13", "1" and "2020".
        const auto parts = [](vb::DateSerial d, QString& day, QString& month, QString& year) {
            day = QString::number(vb::day(d));
            month = QString::number(vb::month(d));
            year = QString::number(vb::year(d));
        };
        parts(start, mf->RWFTStartDay, mf->RWFTStartMonth, mf->RWFTStartYear);
        parts(end, mf->RWFTEndDay, mf->RWFTEndMonth, mf->RWFTEndYear);
    }
    // The names of the runs begun, in start order, so one list comparison checks both which files
    // ran and in what order.
    QStringList startedFiles() const {
        QStringList names;
        for (const RunStart& s : starts)
            names << s.fileName;
        return names;
    }
};

TEST_F(GoControl, GoForAllWalksTheListInOrderAndOnlyTheLastFileRanks) {
    addThreeFiles();
    // Set to 1 beforehand; the per-run values below show that the batch passes its own value to
    // each file.
    mf->LastFileFlag = 1;

    GoForAllMainControl(*mf);

    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv", "BBB.csv", "CCC.csv"}));
    ASSERT_EQ(starts.size(), 3u);
    // Only the third and last run carries 1, so ranking is asked for once, after the whole list
    // was analysed.
    EXPECT_EQ(starts[0].lastFileFlag, 0);
    EXPECT_EQ(starts[1].lastFileFlag, 0);
    EXPECT_EQ(starts[2].lastFileFlag, 1);
    EXPECT_EQ(completedRuns(), 3);
    EXPECT_EQ(shown.first(), "Go For All");
    EXPECT_EQ(mf->LastFileFlag, 1);
    // After the batch, the path, the file name and the ticker box all show the last file; the box
    // holds the name without ".csv".
    EXPECT_EQ(mf->CurrentPriceFilePath, mf->HistoricDataFolderVSQT + "CCC.csv");
    EXPECT_EQ(mf->aFileName, "CCC.csv");
    EXPECT_EQ(mf->txtTickerName->text(), "CCC");
}

// An object without the window has no click handler on its file list: the batch itself names each
// file to load.
TEST_F(GoControl, GoForAllWithoutTheWindowAnalysesEveryListedFile) {
    addThreeFiles();
    RecordingReporter reporter;
    // The headless object reports through this reporter, not the fixture, so its texts appear in
    // reporter.shown and not in `shown`.
    std::unique_ptr<QuintaroAnalysis> headless = headlessAnalysis(reporter);
    QuintaroAnalysis& analysis = *headless;
    analysis.HistoricDataFolderVSQT = dataFolder + "/";
    analysis.fileListerBox.setPath(dataFolder);
    analysis.aFileName = "AAA.csv"; // a file picked before: it must not stand for every listed one
    struct Analysed {
        QString fileName;
        double days;
    };
    std::vector<Analysed> analysed;
    reporter.onMessage = [&](const QString& text) {
        // Each completed text records the file name and day count at that moment, one entry per
        // analysed file.
        if (text == completedText()) analysed.push_back({analysis.aFileName, analysis.PeriodenCounter});
    };

    GoForAllMainControl(analysis);

    ASSERT_EQ(analysed.size(), 3u);
    const Analysed expected[] = {{"AAA.csv", 25}, {"BBB.csv", 26}, {"CCC.csv", 27}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(analysed[i].fileName, expected[i].fileName) << i;
        EXPECT_EQ(analysed[i].days, expected[i].days) << i; // the file's own days were loaded
    }
    // No refusal was shown for an empty file name.
    EXPECT_FALSE(reporter.shown.join("\n").contains(refusedFileNameText(QString())));
    EXPECT_EQ(analysis.CurrentPriceFilePath, analysis.HistoricDataFolderVSQT + "CCC.csv");
    EXPECT_TRUE(starts.empty()); // the window's own object ran nothing
}

// Without the window, every way of starting a run names the file it analyses: the file loaded is
// the one its texts name, whatever file was picked before.
TEST_F(GoControl, EveryEntranceWithoutTheWindowAnalysesTheFileItNames) {
    addThreeFiles();
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> headless = headlessAnalysis(reporter);
    QuintaroAnalysis& analysis = *headless;
    analysis.HistoricDataFolderVSQT = dataFolder + "/";
    analysis.fileListerBox.setPath(dataFolder);
    // The ticker that the settings apply case reads; its expected result is CCC.csv with 27 days.
    analysis.TickerName = "CCC";
    struct Case {
        const char* name;
        std::function<bool()> start; // false: the entrance refused to start
        const char* fileName;
        double days;
    };
    const Case cases[] = {
        {"GO ... for one of another ticker",
         [&] {
             cmdGoForOne_Click(analysis, "BBB");
             return true;
         },
         "BBB.csv", 26},
        {"OK and apply of a settings window", [&] { return settings::applyToCurrentSymbol(analysis); },
         "CCC.csv", 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same stale state, so a case can only pass by loading its own
        // file.
        analysis.aFileName = "AAA.csv"; // a file picked before
        analysis.CurrentPriceFilePath.clear();
        analysis.PeriodenCounter = 0;
        reporter.shown.clear();
        EXPECT_TRUE(c.start());
        EXPECT_EQ(reporter.shown.count(completedText()), 1);
        EXPECT_EQ(analysis.PeriodenCounter, c.days); // the named file's own days
        EXPECT_EQ(analysis.aFileName, c.fileName);
        EXPECT_EQ(analysis.CurrentPriceFilePath, analysis.HistoricDataFolderVSQT + c.fileName);
    }
    // Refused while a run is in progress, as with the window.
    {
        // While this scope lives, the object counts as running, so apply must return false and
        // show only the refusal text.
        const RunScope running(analysis);
        reporter.shown.clear();
        EXPECT_FALSE(settings::applyToCurrentSymbol(analysis));
        EXPECT_EQ(reporter.shown, QStringList{runRefusedText()});
    }
    EXPECT_TRUE(starts.empty()); // the window's own object ran nothing
}

// The only file is also the last one, yet its run carries flag 0; the object's flag still ends at
// 1.
TEST_F(GoControl, ABatchOfOneFileNeverRanks) {
    addFile("ONE.csv", risingDays(25));
    GoForAllMainControl(*mf);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].lastFileFlag, 0);
    EXPECT_EQ(mf->LastFileFlag, 1);
}

// With nothing listed, neither entrance shows a text or starts a run, even when Go For One is
// given a full path.
TEST_F(GoControl, NeitherGoDoesAnythingWithAnEmptyFileList) {
    ASSERT_EQ(fileListCount(*mf), 0);
    GoForAllMainControl(*mf);
    GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "ABC.csv");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(starts.empty());
}

// Stop is pressed while A2 starts: A2 runs to its end, A3 to A5 never start, and both stop flags
// are cleared for the next batch.
TEST_F(GoControl, StopEndsTheBatchAfterTheFileInWorkAndIsClearedAtItsEnd) {
    for (const char* name : {"A1.csv", "A2.csv", "A3.csv", "A4.csv", "A5.csv"})
        addFile(name, risingDays(22));
    onMessage = [this](const QString& text) {
        // The hook fires on each status text; it presses Stop only at the start text of A2's run.
        if (text == "Main Control calculation ..." && mf->aFileName == "A2.csv") cmdStopProcess_Click(*mf);
    };

    GoForAllMainControl(*mf);

    EXPECT_EQ(startedFiles(), QStringList({"A1.csv", "A2.csv"}));
    EXPECT_EQ(completedRuns(), 2); // the file in work completes
    EXPECT_TRUE(shown.contains("Process Aborted"));
    EXPECT_EQ(mf->StopProcessFlag, 0);
    EXPECT_EQ(mf->LastFileFlag, 1);
    EXPECT_EQ(focusListOf(*mf).StopProcessFocusForm, 0);
}

// Pressed on AAA's first start text, the focus list's Stop button ends the batch after AAA and
// clears its own flag.
TEST_F(GoControl, TheFocusListsStopButtonStopsTheBatchToo) {
    addThreeFiles();
    onMessage = [this](const QString& text) {
        if (text == "Main Control calculation ...") focusListOf(*mf).cmdStopProcess->click();
    };
    GoForAllMainControl(*mf);
    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv"}));
    EXPECT_EQ(focusListOf(*mf).StopProcessFocusForm, 0);
}

TEST_F(GoControl, AStopPressedWhileNothingRunsHasNoEffectOnTheNextBatch) {
    addThreeFiles();
    // A Stop with no run only shows the nothing-to-stop text; the flag stays 0, so the batch below
    // runs all three files.
    mf->cmdStopProcess->click();
    EXPECT_EQ(mf->StopProcessFlag, 0);
    EXPECT_EQ(mf->lblMessage->text(), nothingToStopText());

    GoForAllMainControl(*mf);
    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv", "BBB.csv", "CCC.csv"}));
}

// The random search is stopped at its second trial; afterwards no stop remains to cut the next
// batch short.
TEST_F(GoControl, ASearchEndedByStopLeavesNoStopForTheNextBatch) {
    addThreeFiles();
    selectFile("AAA.csv");
    MainControl(*mf);
    int trials = 0;
    onMessage = [&](const QString& text) {
        // `trials` counts the search's start texts; Stop is pressed at the second one.
        if (text == "TSSearch calculation ..." && ++trials == 2) mf->cmdStopProcess->click();
    };
    families::TrendScoreRandomSearch(*mf, "TSSearch", 50);
    // The hook is removed so the batch below cannot press Stop again.
    onMessage = nullptr;
    EXPECT_EQ(trials, 2); // the trial in work completes, no further one starts
    EXPECT_TRUE(shown.contains("Process Aborted"));
    EXPECT_EQ(mf->StopProcessFlag, 0);

    // Cleared so that only the batch's own runs are compared.
    starts.clear();
    GoForAllMainControl(*mf);
    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv", "BBB.csv", "CCC.csv"}));
}

TEST_F(GoControl, AFileThatFailsToLoadShowsWhyOnTheStatusLine) {
    addFile("AAA.csv", risingDays(25));
    // BAD.csv exists, but its line does not load as price data, so it fails with the uncontrolled
    // error text and not with the missing-file text.
    writeAll(dataFolder + "/BAD.csv", "SYM,D,20200106,open,2,1,1.5,100,0\r\n");
    relist();
    struct Case {
        const char* ticker;
        QString status;
    };
    const Case cases[] = {
        {"MISSING",
         "Price file not loaded: MISSING.csv - Controlled Error. File does not exist. Check data file."},
        {"BAD", "Price file not loaded: BAD.csv - Not Controlled Error. Location File Loader Main Control. "
                "Check data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticker);
        mf->txtTickerName->setText(c.ticker);
        // The status line gets "Price file not loaded: ", the file name, " - " and the loader's
        // own error text.
        mf->cmdGoForOne->click();
        EXPECT_EQ(mf->lblMessage->text(), c.status);
    }
    // A file that loads ends as before.
    mf->txtTickerName->setText("AAA");
    mf->cmdGoForOne->click();
    EXPECT_EQ(mf->lblMessage->text(), completedText());
}

// During BBB's run, each of nine entrances is tried once. Each one is refused, and the batch still
// runs all three files to completion.
TEST_F(GoControl, ASecondRunIsRefusedWhileABatchRunsAndTheBatchGoesOn) {
    addThreeFiles();
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    QStringList refused;
    int requests = 0;
    onMessage = [&](const QString& text) {
        // Records the running file at each refusal; reentrant texts from the tried entrances also
        // pass through this hook.
        if (text == runRefusedText()) refused << mf->aFileName;
        // `requests` makes sure the nine tries run only once, although the refusal texts
        // themselves call this hook again.
        if (text != "Main Control calculation ..." || mf->aFileName != "BBB.csv" || requests > 0) return;
        ++requests;
        // Every way of starting a run, in the middle of the run of the second file.
        cmdGoForOne_Click(*mf, "CCC");
        GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "AAA.csv");
        GoForAllMainControl(*mf);
        mf->cmdGoForOne->click();
        mf->cmdGoForAll->click();
        focusListOf(*mf).cmdFLGoForAll->click();
        // A ticker in row 1, column 0, with that cell selected: the only kind of evaluator click
        // that starts a run.
        se.MSFGSignalEvaluator.setRows(2);
        se.MSFGSignalEvaluator.setText(1, 0, "AAA.csv");
        se.MSFGSignalEvaluator.setRow(1);
        se.MSFGSignalEvaluator.setCol(0);
        se.MSFGSignalEvaluator_Click();
        // The Delete key on the file list, with delete mode on, counts as an entrance too.
        mf->DeleteFileModeOnOff = 1;
        mf->FileListerBox_KeyUp(46);
        focusListOf(*mf).MSFGFocusList.setText(1, 0, "AAA");
        focusListOf(*mf).MSFGFocusList_DblClick(1, 0);
    };

    GoForAllMainControl(*mf);

    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv", "BBB.csv", "CCC.csv"}));
    EXPECT_EQ(completedRuns(), 3);
    // Nine tries and nine refusals, so no entrance was let through and none was refused twice.
    EXPECT_EQ(refused.size(), 9) << refused.join(",").toStdString();
    // Each refusal left the running file alone.
    EXPECT_EQ(refused, QStringList(9, "BBB.csv"));
    EXPECT_EQ(fileListCount(*mf), 3); // the Delete key deleted nothing
    // Once the batch ends, no run is marked as in progress.
    EXPECT_FALSE(runInProgress(*mf));
}

TEST_F(GoControl, GoForOneAnalysesTheTickersFileOnce) {
    addThreeFiles();
    // With the walk-forward off, Go For One is a single run and leaves the manual prediction date
    // as it was.
    mf->RWFTRealWalkForwardTestOnOff = 0;
    const vb::DateSerial before = mf->ManualPredictionDateValue;
    mf->aFileName = "BBB.csv";
    cmdGoForOne_Click(*mf, "BBB");
    EXPECT_EQ(startedFiles(), QStringList({"BBB.csv"}));
    EXPECT_EQ(completedRuns(), 1);
    EXPECT_EQ(mf->CurrentPriceFilePath, mf->HistoricDataFolderVSQT + "BBB.csv");
    EXPECT_EQ(mf->ManualPredictionDateValue, before);
    // The run is given the object's own last-file flag, unchanged.
    EXPECT_EQ(starts[0].lastFileFlag, mf->LastFileFlag);
}

TEST_F(GoControl, TheGoForOneButtonTakesTheTickerBox) {
    addThreeFiles();
    mf->txtTickerName->setText("AAA");
    // The button takes the box text "AAA" and adds ".csv".
    mf->cmdGoForOne->click();
    EXPECT_EQ(startedFiles(), QStringList({"AAA.csv"}));
}

TEST_F(GoControl, OnlyBareFileNamesBecomePaths) {
    struct Case {
        const char* name;
        bool bare;
    };
    // Bare means not empty, with no slash, backslash, drive colon or ".." anywhere: "A..B.csv" is
    // refused, while ".csv", "^GDAXI.csv" and "BRK B.csv" pass.
    const Case cases[] = {
        {"ABC.csv", true},
        {"^GDAXI.csv", true},
        {"BRK B.csv", true},
        {".csv", true},
        {"", false},
        {"../ABC.csv", false},
        {"..", false},
        {"sub/ABC.csv", false},
        {"sub\\ABC.csv", false},
        {"C:ABC.csv", false},
        {"/etc/passwd", false},
        {"A..B.csv", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isBareFileName(QString::fromLatin1(c.name)), c.bare) << c.name;
}

TEST_F(GoControl, ATickerWithAPathIsRefusedBeforeAnythingRuns) {
    addThreeFiles();
    // A real file outside the data folder, so the refusal below cannot come from a missing file.
    writeAll(folder.path() + "/outside.csv", priceFileBytes(risingDays(25)));
    for (const char* ticker : {"../outside", "..\\outside", "sub/AAA", "c:AAA"}) {
        shown.clear();
        cmdGoForOne_Click(*mf, ticker);
        // The only text shown is the refusal, naming the ticker plus ".csv"; the loader is never
        // reached.
        EXPECT_EQ(shown, QStringList({refusedFileNameText(QString(ticker) + ".csv")})) << ticker;
    }
    EXPECT_TRUE(starts.empty());
}

TEST_F(GoControl, TheEvaluatorsTickerCellRunsGoForOneForThatFile) {
    addThreeFiles();
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    // Fills rows 1 and 2 of the ticker column with the same text, then clicks the given cell.
    const auto click = [&](const QString& cell, int row, int col) {
        se.MSFGSignalEvaluator.setRows(3);
        se.MSFGSignalEvaluator.setText(1, 0, cell);
        se.MSFGSignalEvaluator.setText(2, 0, cell);
        se.MSFGSignalEvaluator.setRow(row);
        se.MSFGSignalEvaluator.setCol(col);
        se.MSFGSignalEvaluator_Click();
    };
    // These three clicks are ignored without a text: the wrong column, the header row, an empty
    // ticker cell.
    click("BBB.csv", 1, 1); // not the ticker column
    click("BBB.csv", 0, 0); // the header row
    click("", 2, 0);        // an empty ticker cell
    EXPECT_TRUE(starts.empty());

    click("../BBB.csv", 2, 0);
    EXPECT_TRUE(starts.empty());
    // A path in the cell is refused with a text, and nothing starts.
    EXPECT_EQ(shown.last(), refusedFileNameText("../BBB.csv"));

    click("BBB.csv", 2, 0);
    EXPECT_EQ(startedFiles(), QStringList({"BBB.csv"}));
    EXPECT_EQ(mf->CurrentPriceFilePath, mf->HistoricDataFolderVSQT + "BBB.csv");
    // The run emptied the grid it was started from.
    EXPECT_EQ(se.MSFGSignalEvaluator.rows(), 1);
}

TEST_F(GoControl, ADoubleClickOnAFocusListRowAnalysesItsSymbol) {
    addThreeFiles();
    frmZZFocusList& fl = focusListOf(*mf);
    // The double-clicked row's column 0 gives the symbol: here "BBB" in row 2, clicked at column
    // 4.
    fl.MSFGFocusList_DblClick(0, 0); // the header row sorts and starts nothing
    EXPECT_TRUE(starts.empty());
    fl.MSFGFocusList.setText(2, 0, "BBB");

    fl.MSFGFocusList_DblClick(2, 4);
    EXPECT_EQ(startedFiles(), QStringList({"BBB.csv"}));
    // The ticker box takes the symbol, and the grid selection stays on the clicked cell.
    EXPECT_EQ(mf->txtTickerName->text(), "BBB");
    EXPECT_EQ(fl.MSFGFocusList.row(), 2);
    EXPECT_EQ(fl.MSFGFocusList.col(), 4);
}

TEST_F(GoControl, TheWalkForwardDayLoopRunsOncePerWeekday) {
    struct Case {
        const char* name;
        vb::DateSerial start, end;
        std::vector<vb::DateSerial> runDays; // the runs' days, the ordinary run's included
    };
    // 5 March 2021 is a Friday; the cases count days from it.
    const vb::DateSerial friday = vb::dateSerial(2021, 3, 5);
    const Case cases[] = {
        {"Friday to Tuesday", friday, friday + 4, {friday, friday + 3, friday + 4}},
        {"a weekday to itself: the loop's run and the ordinary run", friday, friday, {friday, friday}},
        {"end before start", friday, friday - 1, {}},
        {"end on a Saturday: last run on Monday", friday - 1, friday + 1, {friday - 1, friday, friday + 3}},
        {"end on a Sunday: last run on Monday", friday, friday + 2, {friday, friday + 3}},
        {"start on a Saturday", friday + 1, friday + 4, {friday + 3, friday + 4}},
        {"start on a Sunday", friday + 2, friday + 3, {friday + 3}},
        {"two weeks",
         friday + 3,
         friday + 16,
         {friday + 3, friday + 4, friday + 5, friday + 6, friday + 7, friday + 10, friday + 11, friday + 12,
          friday + 13, friday + 14, friday + 17}},
    };
    addFile("AAA.csv", risingDays(25));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf->RWFTRealWalkForwardTestOnOff = 1;
        mf->RollBackTestStartDate = c.start;
        mf->RollBackTestEndDate = c.end;
        // Two different stale values, so each run's manual and newest-data dates must both be set
        // to the day.
        mf->ManualPredictionDateValue = 1;
        mf->ALPDNewestDataDateValidationFilterValue = 2;
        starts.clear();
        mf->aFileName = "AAA.csv";
        GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "AAA.csv");
        std::vector<vb::DateSerial> manual, newest;
        for (const RunStart& s : starts) {
            manual.push_back(s.manualPredictionDate);
            newest.push_back(s.newestDataDate);
        }
        EXPECT_EQ(manual, c.runDays);
        EXPECT_EQ(newest, c.runDays);
    }
}

TEST_F(GoControl, StopEndsTheWalkForwardAfterTheDayInWorkAndTheBarCountsTheDays) {
    addFile("AAA.csv", risingDays(25));
    mf->aFileName = "AAA.csv";
    mf->ManualPredictionDateOnOff = 1;
    mf->RWFTRealWalkForwardTestOnOff = 1;
    const vb::DateSerial monday = vb::dateSerial(2020, 1, 13);
    // Monday 13 January to the Monday after: five weekdays plus that Monday, 6 days.
    setWalkForwardDates(monday, monday + 7); // five weekdays and the Monday after
    QStringList bar;
    onMessage = [&](const QString& text) {
        if (text != "Main Control calculation ...") return;
        bar << mf->pbGoForAll->format();
        // Stop is pressed at the second day's start text, so day 2 runs to its end and days 3 to 6
        // never start.
        if (bar.size() == 2) mf->cmdStopProcess->click();
    };

    GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "AAA.csv");

    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(bar, QStringList({"Walk forward day 1 of 6: " + vb::dateText(monday),
                                "Walk forward day 2 of 6: " + vb::dateText(monday + 1)}));
    // The label and the bar both show the stopped text for 2 of 6 days.
    EXPECT_EQ(mf->lblMessage->text(), walkForwardStoppedText(2, 6));
    EXPECT_EQ(mf->pbGoForAll->format(), walkForwardStoppedText(2, 6));
    EXPECT_EQ(mf->StopProcessFlag, 0);

    // Run through, the bar ends on the count of days.
    onMessage = nullptr;
    starts.clear();
    GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "AAA.csv");
    EXPECT_EQ(starts.size(), 6u);
    // A walk run through to its end shows the day count on the bar, and no stopped text.
    EXPECT_EQ(mf->pbGoForAll->format(), "6 of 6 walk forward days analysed");
    EXPECT_FALSE(shown.contains(walkForwardStoppedText(6, 6)));
}

// Without the end chart date every day of the walk analyses the whole file: the trader reads it
// before the first day's run, on the bar for the whole walk, and at its end, after a stop as well.
TEST_F(GoControl, TheWalkForwardSaysWhenEveryDayRunSeesTheWholeFile) {
    addFile("AAA.csv", risingDays(25));
    mf->aFileName = "AAA.csv";
    mf->RWFTRealWalkForwardTestOnOff = 1;
    // Monday to Wednesday: a walk of 3 days.
    setWalkForwardDates(vb::dateSerial(2020, 1, 13), vb::dateSerial(2020, 1, 15));
    for (const int16_t endChartDate : {0, 1}) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "end chart date " << endChartDate << (stop ? ", stopped" : ""));
            const bool wholeFile = endChartDate == 0;
            // Switch 0 is End Chart Date off, so each day's run sees the whole file.
            mf->ManualPredictionDateOnOff = endChartDate;
            shown.clear();
            QStringList bar;
            onMessage = [&](const QString& text) {
                if (text != "Main Control calculation ...") return;
                bar << mf->pbGoForAll->format();
                if (stop && bar.size() == 1) mf->cmdStopProcess->click();
            };
            mf->txtTickerName->setText("AAA");
            mf->cmdGoForOne->click();
            onMessage = nullptr;

            const qsizetype hint = shown.indexOf(walkForwardWholeFileText());
            const qsizetype firstRun = shown.indexOf("Main Control calculation ...");
            ASSERT_GE(firstRun, 0);
            // The whole-file hint comes before the first run's start text only when the switch is
            // off.
            EXPECT_EQ(hint >= 0 && hint < firstRun, wholeFile);
            ASSERT_EQ(bar.size(), stop ? 1 : 3);
            for (const QString& text : bar)
                EXPECT_EQ(text.endsWith("(End Chart Date off: whole file)"), wholeFile) << text.toStdString();
            const QString last = mf->lblMessage->text();
            // With a stop at day 1, the last label starts with the stopped text for 1 of 3 days.
            EXPECT_EQ(last.startsWith(walkForwardStoppedText(1, 3)), stop);
            EXPECT_EQ(last.endsWith(walkForwardWholeFileText()), wholeFile);
        }
    }
}

// The walk sets the end chart date to each of its days; afterwards the user's own date is back (in
// the variable and in the Settings 1 box), so a later run is not cut at the last walked day. A game
// switched on keeps the date it was given.
TEST_F(GoControl, TheWalkGivesTheEndChartDateBack) {
    // The date boxes of the settings windows show the walk's days.
    struct KeptActivation {
        // The saved activation is put back when `kept` leaves scope, after the joins below have
        // changed it.
        profile::ProfileActivation saved = profile::profileActivation();
        ~KeptActivation() { profile::profileActivation() = saved; }
    } kept;
    settings::joinProfileActivation();
    settings::joinDateBoxes(*mf);
    addFile("AAA.csv", risingDays(25));
    mf->aFileName = "AAA.csv";
    mf->RWFTRealWalkForwardTestOnOff = 1;
    mf->ManualPredictionDateOnOff = 1;
    const vb::DateSerial monday = vb::dateSerial(2020, 1, 13);
    const vb::DateSerial own = tradingDay(20);
    const struct {
        const char* name;
        vb::DateSerial end;
        int16_t game;
        vb::DateSerial after;
    } cases[] = {{"three days", monday + 2, 0, own},
                 {"one day and the ordinary run", monday, 0, own},
                 {"a game on", monday + 2, 1, monday + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setWalkForwardDates(monday, c.end);
        mf->GameOnOff = c.game;
        mf->ManualPredictionDateValue = own;
        starts.clear();
        GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "AAA.csv");
        ASSERT_FALSE(starts.empty());
        // The last run's date is the walk's last day, whatever date follows.
        EXPECT_EQ(starts.back().manualPredictionDate, c.end); // each run was cut at its day
        EXPECT_EQ(mf->ManualPredictionDateValue, c.after);
        // The Settings 1 box shows the same date as the variable.
        EXPECT_EQ(Forms::get<frmZZSettings1>().text("txtManualPredictionDateValue"), vb::dateText(c.after));
    }
    // Reset so that the game switch does not carry over to later tests.
    mf->GameOnOff = 0;
}

TEST_F(GoControl, TheDayCountIsReturnedAndKeptWithTheSwitchOff) {
    addFile("AAA.csv", risingDays(25));
    mf->aFileName = "AAA.csv";
    // The fractions are dropped: 1 March minus 5 March gives -4 days, not -4.8.
    mf->RollBackTestStartDate = vb::dateSerial(2021, 3, 5) + 0.9; // times of day are dropped
    mf->RollBackTestEndDate = vb::dateSerial(2021, 3, 1) + 0.1;
    double dayCount = 17;
    mf->RWFTRealWalkForwardTestOnOff = 0;
    WalkForwardDayLoop(*mf, dayCount);
    // With the switch off, the count stays at the value passed in and no run starts.
    EXPECT_EQ(dayCount, 17);
    EXPECT_TRUE(starts.empty());

    mf->RWFTRealWalkForwardTestOnOff = 1;
    WalkForwardDayLoop(*mf, dayCount);
    // With the switch on, the count is end minus start, -4; the end is before the start, so no day
    // runs.
    EXPECT_EQ(dayCount, -4);
    EXPECT_TRUE(starts.empty());
}

TEST_F(GoControl, ASwitchOtherThanOneRunsTheLoopWithoutTouchingTheDates) {
    addFile("AAA.csv", risingDays(25));
    mf->aFileName = "AAA.csv";
    mf->RWFTRealWalkForwardTestOnOff = 2;
    mf->RollBackTestStartDate = vb::dateSerial(2021, 3, 5);
    mf->RollBackTestEndDate = vb::dateSerial(2021, 3, 7);
    mf->ManualPredictionDateValue = 7;
    double dayCount = 0;
    // Switch 2 runs 5, 6 and 7 March, the weekend included: three runs, each keeping the stale
    // date 7.
    WalkForwardDayLoop(*mf, dayCount);
    ASSERT_EQ(starts.size(), 3u);
    for (const RunStart& s : starts)
        EXPECT_EQ(s.manualPredictionDate, 7);
}

TEST_F(GoControl, GoForAllIgnoresTheWalkForwardDayLoop) {
    addThreeFiles();
    mf->RWFTRealWalkForwardTestOnOff = 1;
    mf->RollBackTestStartDate = vb::dateSerial(2021, 3, 1);
    mf->RollBackTestEndDate = vb::dateSerial(2021, 3, 12);
    const vb::DateSerial before = mf->ManualPredictionDateValue;
    // The batch runs once per file; the walk-forward switch changes neither the count nor the
    // date.
    GoForAllMainControl(*mf);
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_EQ(mf->ManualPredictionDateValue, before);
}

TEST_F(GoControl, TheFocusListIsExportedAfterTheBatchWhenItsSwitchIsOn) {
    addThreeFiles();
    mf->FocusExportFileName = file("focus.csv");
    frmZZFocusList& fl = focusListOf(*mf);
    fl.setExportFileName(mf->FocusExportFileName);
    fl.MSFGFocusList.setRows(2);
    fl.MSFGFocusList.setText(0, 0, "Symbol");
    fl.MSFGFocusList.setText(1, 0, "AAA");
    fl.MSFGFocusList.setText(1, 6, "3");

    mf->AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis = 0;
    GoForAllMainControl(*mf);
    // With the switch off, no export file is written.
    EXPECT_FALSE(QFile::exists(file("focus.csv")));

    mf->AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis = 1;
    GoForAllMainControl(*mf);
    // Each grid row becomes one line of comma-separated cells ending in "<CR>" and CRLF; the 3 in
    // column 6 is the seventh field.
    EXPECT_EQ(readAll(file("focus.csv")), QByteArray("Symbol,,,,,,,<CR>\r\nAAA,,,,,,3,<CR>\r\n"));
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "Exporting data, completed");
}

TEST_F(GoControl, ExecuteGoForAllOnStartUpOnlyWithItsSwitch) {
    addThreeFiles();
    mf->ExecuteGoForAllOnOff = 0;
    // With its switch at 0, the start-up call starts no run.
    mf->ExecuteGoForAllOnStartUp();
    EXPECT_TRUE(starts.empty());
}
