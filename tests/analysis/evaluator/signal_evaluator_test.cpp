/*
 * Tests the signal evaluator form, its result filter form and the focus list form. The
 * SignalEvaluator fixture binds se to the form that Forms::get returns, and every test ends by
 * destroying all forms. The tests cover header rows and column widths built from padded header
 * definitions, column lookup, rank reset with its messages and button states, and how counted
 * messages are merged before they reach the label. FocusList tests reset the beep count, script
 * the dialogs and reach the focus list through the mainframe to check loading, its stop flag and
 * file export.
 */
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/grid_header.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/count_text.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

// Collects the texts of row 0 across every column, so a grid's header row can be compared with an
// expected list in a single assertion.
QStringList headerRow(const FlexGrid& grid) {
    QStringList texts;
    for (int c = 0; c < grid.cols(); ++c)
        texts << grid.text(0, c);
    return texts;
}

// Nine headers shared by the daily analysis and daily selection grids; the historic grid takes
// this list with one extra column inserted before "Remarks".
const QStringList kDailyAnalysis = {"Pos Number",
                                    "Ticker",
                                    "Date",
                                    "CloseK",
                                    "OpenLongBuySignal",
                                    "CloseLongSellSignal",
                                    "PositionStatus",
                                    "Long Trading System",
                                    "Remarks"};

} // namespace

class SignalEvaluator : public ProgramFolderTest {
protected:
    // Destroying every form when the test ends keeps one test's grid edits and connections from
    // reaching the next test's form.
    ~SignalEvaluator() override { Forms::destroyAll(); }
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
};

TEST_F(SignalEvaluator, LoadsWithItsCaptionTabsAndEveryHeaderRow) {
    EXPECT_EQ(se.windowTitle(), "SignalEvaluator");
    // Loading the form builds its grids but does not show the window.
    EXPECT_FALSE(se.isVisible());
    QStringList tabs;
    for (int i = 0; i < se.SSTab1->count(); ++i)
        tabs << se.SSTab1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Filter", "Evaluator", "Sort and Rank", "Daily Analysis",
                                 "Historic Daily Analysis", "RWFT Trade Log", "RWFT Saving Account",
                                 "RWFT Setup", "System Trade Log", "Possibility Continouse Trading Log",
                                 "Pool", "RWFT Statistic"}));

    // The result grids carry the evaluation's result columns; their texts are pinned with that table.
    QStringList result;
    // The 33 result columns are counted here because later tests use index 32 as the "Rank" column
    // and 26 as the last column of the RWFT log.
    for (const evaluation::ResultColumn& c : evaluation::backtestResultColumns())
        result << QLatin1String(c.header);
    ASSERT_EQ(result.size(), 33);
    QStringList historic = kDailyAnalysis;
    // Index 8 puts the column between "Long Trading System" and "Remarks", giving ten headers.
    historic.insert(8, "NumberOfFilteredPossibilities");
    // Each entry holds a name for SCOPED_TRACE, a reference to the grid and its expected headers,
    // so one loop checks all ten grids.
    const struct {
        const char* name;
        FlexGrid& grid;
        QStringList headers;
    } grids[] = {
        {"MSFGSignalEvaluator", se.MSFGSignalEvaluator, result},
        {"MSFGPool", se.MSFGPool, result},
        {"MSFGDailyAnalysis", se.MSFGDailyAnalysis, kDailyAnalysis},
        {"MSFGDailySelection", se.MSFGDailySelection, kDailyAnalysis},
        {"MSFGHistoricDailyAnalysis", se.MSFGHistoricDailyAnalysis, historic},
        {"MSFGRWFTLog",
         se.MSFGRWFTLog,
         {"Pos Number",
          "Trade Type",
          "Ticker",
          "Open Pos Date",
          "Open Pos Price",
          "Open Pos System",
          "Trading Amount",
          "Quantity of Shares",
          "Buy and Hold Quantity of Shares",
          "Entry Comission in Pts",
          "Entry Slippage in Pts",
          "Entry Bill",
          "Close Pos Date",
          "Close Pos Price",
          "Close Pos System",
          "Exit Comission in Pts",
          "Exit Slippage in Pts",
          "Exit Amount",
          "Gain Loss In Points",
          "Gain Loss In Procent",
          "Cum Gain Loss In Procent",
          "Trade Status",
          "Transaction Date",
          "Transaction Amount",
          "Account Balance",
          "Buy and Hold Account Balance",
          "Remarks"}},
        {"MSFGRWFTSavingAccount",
         se.MSFGRWFTSavingAccount,
         {"Pos Number", "Date", "Amount", "Balance", "Remarks"}},
        {"MSFGRWFTStatistic", se.MSFGRWFTStatistic, {"SystemName", "TradeCounter", "Total Gain Loss"}},
        {"MSFGContinouseTradingLog",
         se.MSFGContinouseTradingLog,
         {"Pos Number", "Ticker", "Date", "OpenK", "HighK", "LowK", "CloseK", "Volume", "OLBS", "HLPS",
          "CLSS", "ALPS", "OLBE", "HLPE", "CLSE", "ALPE", "System Name", "Remark"}},
        {"MSFGTradeLog",
         se.MSFGTradeLog,
         {"Date of Entry Signal", "Date of Entry Execute", "Executed Entry Price", "Date of Exit Signal",
          "Date of Exit Execute", "Executed Exit Price", "Gain Loss in Points", "Gain Loss in Procent"}},
    };
    // Every grid must hold only its header row, marked as the one fixed row, with no fixed
    // columns.
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(headerRow(g.grid), g.headers);
        EXPECT_EQ(g.grid.rows(), 1);
        EXPECT_EQ(g.grid.fixedRows(), 1);
        EXPECT_EQ(g.grid.fixedCols(), 0);
    }
    // The label keeps the last message of the load, which shows that the continuous trading log
    // header is built last.
    EXPECT_EQ(se.lblUserMessageSE->text(), "Header for Continouse Trading Log calculation, completed");
}

TEST_F(SignalEvaluator, PaddingBlanksWidenTheColumnsButAreNotPartOfTheirNames) {
    // Column widths are the font's advance over the whole definition cell: the leading '<' and the
    // padding blanks, but not the '|' separator.
    const QFontMetrics metrics = se.fontMetrics();
    // "<Close Pos Price  |" carries two blanks, "<Remarks" seventy-five.
    const int closePrice = se.MSFGRWFTLog.findColumnByHeader("Close Pos Price");
    // findColumnByHeader finds the bare name, yet the width still counts "<" and both blanks.
    EXPECT_EQ(se.MSFGRWFTLog.colWidth(closePrice), metrics.horizontalAdvance("<Close Pos Price  "));
    // Column 26 is "Remarks", the last of the 27 RWFT log columns.
    EXPECT_EQ(se.MSFGRWFTLog.colWidth(26), metrics.horizontalAdvance("<Remarks" + QString(75, ' ')));
    EXPECT_EQ(se.MSFGRWFTSavingAccount.colWidth(0), metrics.horizontalAdvance("<Pos Number        "));
    // A header without padding is as wide as "<" plus its name.
    EXPECT_EQ(se.MSFGContinouseTradingLog.colWidth(0), metrics.horizontalAdvance("<Pos Number"));
    // Each pair gives a name and its count of trailing blanks, and "|" appears only between cells:
    // ("SystemName", 5) becomes "<SystemName" plus five blanks, and the last cell has no bar.
    EXPECT_EQ(evaluator::headerDefinition({{"SystemName", 5}, {"TradeCounter", 3}, {"Total Gain Loss", 1}}),
              "<SystemName     |<TradeCounter   |<Total Gain Loss ");
}

// Rebuilding the header drops the three data rows, including the "ABC.csv" cell, and emits a start
// message and a completion message.
TEST_F(SignalEvaluator, TheDailyAnalysisHeaderLeavesOnlyTheHeaderRow) {
    se.MSFGDailyAnalysis.setRows(4);
    se.MSFGDailyAnalysis.setText(2, 1, "ABC.csv");
    QStringList messages;
    QObject::connect(&se, &frmZZSignalEvaluator::messageShown, [&](const QString& t) { messages << t; });
    se.headers().HeaderMSFGDailyAnalysisCalculation();
    EXPECT_EQ(se.MSFGDailyAnalysis.rows(), 1);
    EXPECT_EQ(headerRow(se.MSFGDailyAnalysis), kDailyAnalysis);
    EXPECT_EQ(messages, QStringList({"Header for Daily Analysis Log calculation ...",
                                     "Header for Daily Analysis Log calculation, completed"}));
}

// found uses -1 for a match and 0 for none. Whether or not it matches, the current row ends at the
// header row passed in, even after setRow(5).
TEST_F(SignalEvaluator, FindGridColumnByHeaderComparesTheWholeTextAndLeavesTheCurrentCellWhereItStopped) {
    struct Case {
        const char* text;
        int column;
        int16_t found;
        int currentCol;
    };
    const int last = se.MSFGSignalEvaluator.cols() - 1;
    // A match leaves column at its index and the current column there. A trailing blank, a
    // different case or an empty text match nothing: column becomes 0 and the current cell is left
    // on the last column.
    for (const Case& c : {Case{"Ticker", 0, -1, 0}, Case{"HitRate", 14, -1, 14}, Case{"Rank", 32, -1, 32},
                          Case{"Rank ", 0, 0, last}, Case{"hitrate", 0, 0, last}, Case{"", 0, 0, last}}) {
        // Both outputs start at 99, so each case proves they are overwritten.
        int column = 99;
        int16_t found = 99;
        se.MSFGSignalEvaluator.setRow(5);
        frmZZSignalEvaluator::FindGridColumnByHeader(se.MSFGSignalEvaluator, 0, c.text, column, found);
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(se.MSFGSignalEvaluator.row(), 0) << c.text;
        EXPECT_EQ(se.MSFGSignalEvaluator.col(), c.currentCol) << c.text;
    }
}

// The text comes back through the out parameter, and the current cell moves to the cell that was
// read.
TEST_F(SignalEvaluator, GridCellTextAtMovesTheCurrentCell) {
    se.MSFGPool.setRows(3);
    se.MSFGPool.setText(2, 21, "RSISTSGPLong6b");
    QString text = "x";
    frmZZSignalEvaluator::GridCellTextAt(se.MSFGPool, 2, 21, text);
    EXPECT_EQ(text, "RSISTSGPLong6b");
    EXPECT_EQ(se.MSFGPool.row(), 2);
    EXPECT_EQ(se.MSFGPool.col(), 21);
    frmZZSignalEvaluator::GridCellTextAt(se.MSFGPool, 1, 0, text);
    // An empty cell overwrites the earlier "x" with an empty string.
    EXPECT_EQ(text, "");
}

// Rows 1 to 3 of the rank column take "0" with fore colour 0 and back colour 7, whatever they held
// before, including text that is not a number.
TEST_F(SignalEvaluator, RankResetWritesZeroIntoEveryRankCell) {
    FlexGrid& grid = se.MSFGSignalEvaluator;
    grid.setRows(4);
    grid.setText(1, 32, "7");
    grid.setText(2, 32, "3.5abc");
    grid.setText(3, 0, "ABC.csv");
    QStringList messages;
    // During the loop "Rank (c)" is disabled, the reset button itself is not.
    QList<std::pair<bool, bool>> enabledDuringRows;
    QObject::connect(&se, &frmZZSignalEvaluator::messageShown, [&](const QString& t) {
        messages << t;
        // The button states are recorded at each row message, because only then is the loop
        // running.
        if (t.startsWith("Reseting R-Row : "))
            enabledDuringRows << std::pair{se.cmdRank->isEnabled(), se.cmdRankReset->isEnabled()};
    });

    se.RankResetCalculation();

    // Three data rows give three row messages, each seen with "Rank" off and reset on.
    const QList<std::pair<bool, bool>> rankOffResetOn(3, {false, true});
    EXPECT_EQ(enabledDuringRows, rankOffResetOn);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.text(row, 32), "0") << row;
        EXPECT_EQ(grid.foreColor(row, 32), 0);
        EXPECT_EQ(grid.backColor(row, 32), 7);
    }
    // Only the rank column changes; other cells of the same rows keep their text.
    EXPECT_EQ(grid.text(3, 0), "ABC.csv");
    // Row numbers follow the prefix after one extra blank: "Reseting R-Row : " with 1 gives
    // "Reseting R-Row :  1".
    EXPECT_EQ(messages,
              QStringList({"Reseting R-Row calculation ...", "Reseting R-Row :  1", "Reseting R-Row :  2",
                           "Reseting R-Row :  3", "Reseting R-Row calculation, completed"}));
    EXPECT_EQ(se.pbProgressBarSE->value(), 100);
    // The rank button is enabled again once the loop ends.
    EXPECT_TRUE(se.cmdRank->isEnabled());
}

// The rank rows of a run reach the window as their parts. A listener gets every text formed; with
// nobody listening the newest row text waits, is shown before the next event comes, and a later
// text replaces it.
TEST_F(SignalEvaluator, TheRankRowsOfARunReachTheLabelFormed) {
    // The analysis-level reset is run on the program analysis, which this form must be showing for
    // its messages to reach se.
    QuintaroAnalysis& analysis = QuintaroAnalysis::programAnalysis();
    ASSERT_TRUE(se.shows(analysis));
    // Three rows are the header plus two data rows, so two row messages are expected.
    se.MSFGSignalEvaluator.setRows(3);
    QStringList messages;
    const auto listening =
        QObject::connect(&se, &frmZZSignalEvaluator::messageShown, [&](const QString& t) { messages << t; });
    evaluation::RankResetCalculation(analysis);
    EXPECT_EQ(messages, QStringList({"Reseting R-Row calculation ...", "Reseting R-Row :  1",
                                     "Reseting R-Row :  2", "Reseting R-Row calculation, completed"}));
    QObject::disconnect(listening);

    // With no listener, only the final message is left on the label.
    evaluation::RankResetCalculation(analysis);
    EXPECT_EQ(se.lblUserMessageSE->text(), "Reseting R-Row calculation, completed");

    QString seenAtEvent;
    QObject atEvent;
    // Sends a user event synchronously to an unrelated object and then reads the label, showing
    // what is displayed once any event has been delivered.
    const auto sendEvent = [&] {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&atEvent, &event);
        seenAtEvent = se.lblUserMessageSE->text();
    };
    analysis.reporter().countedEvaluatorMessage(CountText("Reseting R-Row : ", 1));
    analysis.reporter().countedEvaluatorMessage(CountText("Reseting R-Row : ", 12));
    // Two counted texts before one event: the label shows only the newer one, 12.
    sendEvent();
    EXPECT_EQ(seenAtEvent, "Reseting R-Row :  12");
    // The same characters again leave the label's text as it stands; new ones show one after the
    // other, and a text taken from the label before keeps what it read.
    const QString shown = se.lblUserMessageSE->text();
    // The same count again forms the same characters; isSharedWith confirms the label's string was
    // not assigned anew.
    analysis.reporter().countedEvaluatorMessage(CountText("Reseting R-Row : ", 12));
    sendEvent();
    EXPECT_TRUE(se.lblUserMessageSE->text().isSharedWith(shown));
    // The leading blank stays whatever the digit count: 1600 gives "Reseting R-Row :  1600".
    for (int row : {14, 15, 1600}) {
        analysis.reporter().countedEvaluatorMessage(CountText("Reseting R-Row : ", row));
        sendEvent();
        EXPECT_EQ(seenAtEvent, "Reseting R-Row :  " + QString::number(row));
    }
    // The copy taken earlier keeps "12" although the label has since shown 14, 15 and 1600.
    EXPECT_EQ(shown, "Reseting R-Row :  12");
    analysis.reporter().countedEvaluatorMessage(CountText("Reseting R-Row : ", 13));
    // A plain message that follows a counted one replaces it before the event.
    analysis.reporter().evaluatorMessage("Reseting R-Row calculation, stopped");
    sendEvent();
    EXPECT_EQ(seenAtEvent, "Reseting R-Row calculation, stopped");
}

TEST_F(SignalEvaluator, RankResetWithoutARankColumnChangesNothing) {
    // Renaming the header to "Rang" leaves no exact "Rank" column, so the reset stops after its
    // first message and the cell keeps "4".
    se.MSFGSignalEvaluator.setText(0, 32, "Rang");
    se.MSFGSignalEvaluator.setRows(2);
    se.MSFGSignalEvaluator.setText(1, 32, "4");
    se.RankResetCalculation();
    EXPECT_EQ(se.MSFGSignalEvaluator.text(1, 32), "4");
    EXPECT_EQ(se.lblUserMessageSE->text(), "Reseting R-Row calculation ...");
}

TEST_F(SignalEvaluator, TheResetButtonResetsAndAHeaderOnlyGridCompletes) {
    // With only the header row there are no rows to reset, yet the click still reaches the
    // completion message.
    se.cmdRankReset->click();
    EXPECT_EQ(se.lblUserMessageSE->text(), "Reseting R-Row calculation, completed");
    EXPECT_EQ(se.MSFGSignalEvaluator.rows(), 1);
}

// The read-outs show their newest texts; the same text again puts the cursor at its end and drops a
// selection the user made, as a fresh text does.
TEST_F(SignalEvaluator, TheDailyReadOutsShowTheirTextsAgainAsNew) {
    QuintaroAnalysis& analysis = QuintaroAnalysis::programAnalysis();
    ASSERT_TRUE(se.shows(analysis));
    // showDailyAnalysisDisplay copies the strings held in the analysis's daily analysis display
    // into their read-out boxes.
    DailyAnalysisDisplay& display = evaluation::evaluatorOf(analysis).dailyAnalysisDisplay;
    QLineEdit* box = se.txtNumberOfOpenLongBuySignal;
    display.NumberOfOpenLongBuySignal = " 12";
    se.showDailyAnalysisDisplay();
    EXPECT_EQ(box->text(), " 12");

    struct Case {
        const char* what;
        std::function<void()> userDoes;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a selection", [&] { box->setSelection(0, 2); }},
        {"the cursor moved", [&] { box->setCursorPosition(1); }},
    };
    for (const Case& c : cases) {
        c.userDoes();
        se.showDailyAnalysisDisplay();
        EXPECT_EQ(box->text(), " 12") << c.what;
        EXPECT_FALSE(box->hasSelectedText()) << c.what;
        // Cursor position 3 is the end of " 12", so any selection or cursor move is dropped even
        // when the text is unchanged.
        EXPECT_EQ(box->cursorPosition(), 3) << c.what;
    }
    display.NumberOfOpenLongBuySignal = " 3";
    se.showDailyAnalysisDisplay();
    EXPECT_EQ(box->text(), " 3");
}

TEST_F(SignalEvaluator, ResultFilterWindowHasItsCaptionAndFiveHeaders) {
    zzFrmFilter& filter = Forms::get<zzFrmFilter>();
    EXPECT_EQ(filter.windowTitle(), "Filter");
    EXPECT_EQ(headerRow(filter.MSFGFilter),
              QStringList({"Filter Topic", "On Off", "Operator", "Value", "Remarks"}));
    EXPECT_EQ(filter.MSFGFilter.rows(), 1);
    // "<Filter Topic " plus 30 blanks: the name is followed by 31 blanks in all.
    EXPECT_EQ(filter.MSFGFilter.colWidth(0),
              filter.fontMetrics().horizontalAdvance("<Filter Topic " + QString(30, ' ')));
    EXPECT_EQ(filter.lblFilterUserMessage->text(), "Header for MSFGFilter calculation, completed");
}

class FocusList : public ProgramFolderTest {
protected:
    // Beep counts start from zero in every test, so a test can assert an exact count.
    FocusList() { platform::resetBeepCount(); }
    ~FocusList() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
};

TEST_F(FocusList, LoadsHiddenWithTwelveEmptyRowsAndItsStopFlagClear) {
    frmZZFocusList& fl = focusListOf(mf);
    EXPECT_FALSE(fl.isVisible());
    EXPECT_EQ(fl.windowTitle(), "Focus List");
    EXPECT_EQ(fl.MSFGFocusList.rows(), 12);
    EXPECT_EQ(fl.MSFGFocusList.cols(), 7);
    // The stop flag starts at 0, and the stop button sets it to -1.
    EXPECT_EQ(fl.StopProcessFocusForm, 0);
    EXPECT_EQ(fl.txtFocusExportFileName->text(), "Set Export File Name");
    fl.cmdStopProcess->click();
    EXPECT_EQ(fl.StopProcessFocusForm, -1);
}

TEST_F(FocusList, ExportWithTheDefaultNameWritesNothingAndBeeps) {
    frmZZFocusList& fl = focusListOf(mf);
    // The placeholder "Set Export File Name" counts as no file: nothing is written, a message is
    // shown and one beep sounds.
    fl.cmdExportFocusList_Click();
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "No export file specifyed");
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST_F(FocusList, ExportWritesEveryRowAsAGridFileLine) {
    mf.FocusExportFileName = file("focus.csv");
    frmZZFocusList& fl = focusListOf(mf);
    fl.txtFocusExportFileName->setText(mf.FocusExportFileName);
    QStringList messages;
    QObject::connect(&fl, &frmZZFocusList::messageShown, [&](const QString& t) { messages << t; });

    fl.cmdExportFocusList_Click();

    QByteArray expected;
    // Each row writes its seven cells, each followed by a comma, then "<CR>" and CRLF; twelve
    // empty rows give twelve ",,,,,,,<CR>" lines.
    for (int row = 0; row < 12; ++row)
        expected += ",,,,,,,<CR>\r\n";
    EXPECT_EQ(readAll(file("focus.csv")), expected);
    EXPECT_EQ(messages.first(), "Exporting data ...");
    // Row progress counts from 0 up to the last index, 11, with a blank before each number.
    EXPECT_EQ(messages[1], "Exporting data row :  0 of  11");
    EXPECT_EQ(messages.last(), "Exporting data, completed");
    EXPECT_EQ(fl.pbProgressBar->value(), 100);

    // A grid with its header row only: one line, the progress bar stays.
    fl.MSFGFocusList.setRows(1);
    fl.MSFGFocusList.setText(0, 0, "Symbol");
    fl.pbProgressBar->setValue(0);
    fl.cmdExportFocusList_Click();
    // The second export replaces the file's content rather than adding to it.
    EXPECT_EQ(readAll(file("focus.csv")), QByteArray("Symbol,,,,,,,<CR>\r\n"));
    EXPECT_EQ(fl.pbProgressBar->value(), 0);
}
