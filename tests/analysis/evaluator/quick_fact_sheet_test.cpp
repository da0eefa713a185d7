/*
 * Tests the quick fact sheet: the layout the general-statistic grid has after loading, and the
 * figures calculateQuickFactSheet writes into it from a trade log grid. The tests build logs with
 * appendLogRow, which names cells by column header, and read results with value, which finds a row
 * by its label. Every calculation gets the fixed FactSheetInputs from inputs. The window tests
 * drive frmZZSignalEvaluator's buttons and set the mainframe's open and close date forms before
 * each click. They check the 50-line semicolon export, and check that dates in another form, or in
 * an impossible order, are named in "Total time in market" instead of being counted.
 */
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/quick_fact_sheet.h"
#include "analysis/evaluator/evaluator_exports.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/evaluator_grids.h"
#include "analysis/run/quintaro_analysis.h"
#include "evaluator_test_grids.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>

namespace {

// Appends one row to the log and writes each given cell into the column whose header equals the
// map key, so a test names only the cells it needs and leaves the rest as addRow made them. An
// unknown header is a fatal assertion. In this void helper that assertion returns at once and
// leaves the remaining cells of the row unwritten, and the streamed header names the missing
// column in the failure.
void appendLogRow(FlexGrid& log, const std::map<QString, QString>& cells) {
    const int row = log.addRow();
    for (const auto& [header, text] : cells) {
        const int col = log.findColumnByHeader(header);
        ASSERT_GE(col, 0) << header.toStdString();
        log.setText(row, col, text);
    }
}

// Looks up the label in column 0 from row 1 on, so the "Label" header never matches, and returns
// column 1 of the first match. A missing label adds a non-fatal failure and returns an empty
// string, so the caller's comparison still runs and reports as well.
QString value(const FlexGrid& sheet, const QString& label) {
    for (int r = 1; r < sheet.rows(); ++r)
        if (sheet.text(r, 0) == label) return sheet.text(r, 1);
    ADD_FAILURE() << "no label " << label.toStdString();
    return {};
}

// Fixed settings for every calculation here. The window runs from 2020-01-01 to 2021-01-01, which
// is 366 days because 2020 is a leap year. The sheet shows the test date as "01.03.2024" and the
// window start as "01.01.2020", both day first.
evaluation::FactSheetInputs inputs() {
    evaluation::FactSheetInputs in;
    in.modelName = "Model A";
    in.ticker = "SPY";
    in.testDate = vb::dateSerial(2024, 3, 1);
    in.windowStart = vb::dateSerial(2020, 1, 1);
    in.windowEnd = vb::dateSerial(2021, 1, 1);
    in.startAccountBalance = 100000;
    in.clearAccountBalanceInterval = "Year";
    in.inactivityExit = 10;
    in.profitStop = 12;
    in.stopLoss = -4;
    // The hand-made log is dated day first.
    in.openDateFormat = "dd.mm.yyyy";
    in.closeDateFormat = "dd.mm.yyyy";
    return in;
}

// Three closed trades (a win, a loss and an even one), a withdraw row between them and an open
// trade at the end.
void fillHandMadeLog(FlexGrid& log) {
    // Row 1 is a win of 2.5 % held 10 days, from 2 to 12 January 2020, and its open date becomes
    // the sheet's first trade date.
    appendLogRow(log, {{"Pos Number", "1"},
                       {"Open Pos Date", "02.01.2020"},
                       {"Close Pos Date", "12.01.2020"},
                       {"Gain Loss In Procent", "2.5"},
                       {"Gain Loss In Points", "250"},
                       {"Entry Comission in Pts", "11"},
                       {"Trade Status", "Trade closed"},
                       {"Account Balance", "102500"},
                       {"Buy and Hold Account Balance", "101000"}});
    // This withdraw row has no trade status, dates or gain, yet it still counts as one of the five
    // rows that "Total trades" and every share and average divide by.
    appendLogRow(log, {{"Pos Number", "2"},
                       {"Transaction Date", "31.12.2020"},
                       {"Transaction Amount", "2500"},
                       {"Account Balance", "100000"}});
    // The gain is written with a trailing percent sign and still reads as -1.25; the trade is held
    // 5 days.
    appendLogRow(log, {{"Pos Number", "3"},
                       {"Open Pos Date", "05.01.2021"},
                       {"Close Pos Date", "10.01.2021"},
                       {"Gain Loss In Procent", "-1.25%"},
                       {"Gain Loss In Points", "-125"},
                       {"Entry Comission in Pts", "11"},
                       {"Trade Status", "Trade closed"},
                       {"Account Balance", "98750"},
                       {"Buy and Hold Account Balance", "103000"}});
    // An empty gain on a closed trade makes the even trade, held 2 days. Its close date is the
    // last trade date and its balances are the ending capitals.
    appendLogRow(log, {{"Pos Number", "4"},
                       {"Open Pos Date", "11.01.2021"},
                       {"Close Pos Date", "13.01.2021"},
                       {"Gain Loss In Procent", ""},
                       {"Gain Loss In Points", "0"},
                       {"Entry Comission in Pts", "11"},
                       {"Trade Status", "Trade closed"},
                       {"Account Balance", "98750"},
                       {"Buy and Hold Account Balance", "104000"}});
    // The open trade in the last row adds its commission (the fourth 11) but no days in market,
    // and its balance 98739 is not taken as the ending capital.
    appendLogRow(log, {{"Pos Number", "5"},
                       {"Open Pos Date", "20.01.2021"},
                       {"Entry Comission in Pts", "11"},
                       {"Trade Status", "Trade open"},
                       {"Account Balance", "98739"}});
}

} // namespace

TEST(QuickFactSheet, TheLoadLaysOutFiftyRowsWithTheLabelsInOrder) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    const FlexGrid& sheet = grids.MSFGGenerelStatistic;
    ASSERT_EQ(sheet.rows(), 50);
    ASSERT_EQ(sheet.cols(), 2);
    EXPECT_EQ(sheet.text(0, 0), "Label");
    EXPECT_EQ(sheet.text(0, 1), "Value");
    EXPECT_EQ(sheet.text(1, 0), "Quick Fact Sheet - Performance");
    EXPECT_EQ(sheet.text(16, 0), "Total loosing trades");
    EXPECT_EQ(sheet.text(27, 0), "Maximum % loose");
    EXPECT_EQ(sheet.text(39, 0), "Inital trading capital");
    EXPECT_EQ(sheet.text(47, 0), "Close last trade date");
    // The 47 labels fill rows 1 to 47 and row 48 has no label; with the header row and row 49 that
    // makes the 50 rows.
    EXPECT_EQ(evaluation::factSheetLabels().size(), 47);
    // Before any calculation, every value cell below the header is empty.
    for (int r = 1; r <= 49; ++r)
        EXPECT_TRUE(sheet.text(r, 1).isEmpty()) << r;
    EXPECT_TRUE(sheet.text(48, 0).isEmpty());
    // Row 5's label cell carries fore colour 0 and back colour 7 from the load.
    EXPECT_EQ(sheet.foreColor(5, 0), 0);
    EXPECT_EQ(sheet.backColor(5, 0), 7);
}

TEST(QuickFactSheet, SumsUpAHandMadeTradeLogOverEveryRow) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    fillHandMadeLog(grids.MSFGRWFTLog);
    // The calculation reads the log and writes into the sheet; the inputs supply the texts the log
    // does not hold.
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, grids.MSFGRWFTLog, inputs());
    const FlexGrid& s = grids.MSFGGenerelStatistic;

    // Counts, shares and sums carry a leading space when not negative, as in " 5" and " .25",
    // while time in market, the maxima and the commission share have none. The commission share
    // works out as 88 / 125 × 100 = 70.4.
    const std::pair<const char*, QString> expected[] = {
        {"Trading System Software", "Quintaro"},
        {"Model Name", "Model A"},
        {"Ticker", "SPY"},
        {"Test Date", "01.03.2024"},
        {"Total trades", " 5"},                      // every row below the header
        {"Estimated Total time available", " 366"},  // 2020 is a leap year
        {"Total time in market", "17"},              // 10 + 5 + 2 days; the last row never counts
        {"Total time in market in procent", " 4.6"}, // 17 / 3.66
        {"Average duration of trades", "3"},         // 17 / 5 rows
        {"Total winning trades", " 1"},
        {"Total loosing trades", " 1"},
        {"Total even trades", " 1"},    // an empty gain reads 0
        {"% of winning trades", " 20"}, // of all five rows
        {"% of loosing trades", " 20"},
        {"% of even trades", " 20"},
        {"Total % gain", " 2.5"},
        {"Total % loss", "-1.25"},
        {"Average % return per trade", " .25"}, // 1.25 / 5
        {"Average % return per winning trade", " 2.5"},
        {"Average % return per loosing trade", "-1.25"},
        {"Maximum % gain", "2.5"},
        {"Maximum % loose", "-1.25"},
        {"Total gain loss in points", evaluation::currencyText(125, 2)},
        {"Total commission in points", evaluation::currencyText(88, 2)}, // 4 rows with 11, x 2
        {"Commission in procent of TGLIP", "70.4"},
        {"Global Stopp Loss In Procent", "-4"},
        {"Inital trading capital", evaluation::currencyText(100000, 2)},
        {"Ending trading capital", evaluation::currencyText(98750, 0)}, // the second-to-last row
        {"Ending buy and hold capital", evaluation::currencyText(104000, 0)},
        {"Withdrawing intervall", "Year"},
        {"Real Walk Forward Test Time Window Start", "01.01.2020"},
        {"Open first trade date", "02.01.2020"},
        {"Close last trade date", "13.01.2021"},
        {"Standart deviation of all trades", ""},
    };
    // Each label is found by its text, so the check holds whatever row the label sits in.
    for (const auto& [label, text] : expected)
        EXPECT_EQ(value(s, label), text) << label;
    // The section title row only needs some text in its value cell; its exact text is not fixed
    // here.
    EXPECT_TRUE(value(s, "Quick Fact Sheet - Performance").size() > 0);
}

TEST(QuickFactSheet, TheEndingCapitalsStandInTheSecondToLastRow) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    fillHandMadeLog(grids.MSFGRWFTLog);
    // The open trade is gone; the account was cleared after the last closed trade.
    grids.MSFGRWFTLog.removeRow(grids.MSFGRWFTLog.rows() - 1);
    appendLogRow(grids.MSFGRWFTLog, {{"Pos Number", "5"},
                                     {"Transaction Date", "31.12.2021"},
                                     {"Transaction Amount", "750"},
                                     {"Account Balance", "98000"}});
    // The ending capitals still come from the second-to-last row, row 4 with 98750 and 104000, and
    // not from the clearing row's 98000 that now ends the log.
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, grids.MSFGRWFTLog, inputs());
    EXPECT_EQ(value(grids.MSFGGenerelStatistic, "Ending trading capital"),
              evaluation::currencyText(98750, 0));
    EXPECT_EQ(value(grids.MSFGGenerelStatistic, "Ending buy and hold capital"),
              evaluation::currencyText(104000, 0));
}

TEST(QuickFactSheet, AnEmptyLogShowsTheSearchStartValuesAndKeepsTheDivisionsUnwritten) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, grids.MSFGRWFTLog, inputs());
    const FlexGrid& s = grids.MSFGGenerelStatistic;
    // With no rows the count is zero, and the maximum gain and loss keep their search start values
    // because no row replaces them.
    EXPECT_EQ(value(s, "Total trades"), " 0");
    EXPECT_EQ(value(s, "Maximum % gain"), "-999999999");
    EXPECT_EQ(value(s, "Maximum % loose"), "999999999");
    // Each of these needs a row count to divide by, or a second-to-last row to read, so none of
    // them is written.
    for (const char* label : {"Ending trading capital", "Open first trade date", "Close last trade date",
                              "Average duration of trades", "% of winning trades",
                              "Average % return per trade", "Commission in procent of TGLIP"})
        EXPECT_EQ(value(s, label), "") << label;

    // A division that cannot be made keeps the text of the calculation before.
    fillHandMadeLog(grids.MSFGRWFTLog);
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, grids.MSFGRWFTLog, inputs());
    // A copy of a freshly loaded log that holds only its header. The temporary owner lives until
    // the end of this statement, so the copy is taken before it goes.
    FlexGrid emptyLog = loadedGrids()->MSFGRWFTLog;
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, emptyLog, inputs());
    // " 20" is still the 1 / 5 from the hand-made log: with zero rows the division is skipped and
    // the cell keeps its text.
    EXPECT_EQ(value(s, "% of winning trades"), " 20");
    // The maxima are written on every run, so they fall back to the search start value while the
    // shares keep their old text.
    EXPECT_EQ(value(s, "Maximum % gain"), "-999999999");
}

TEST(QuickFactSheet, AStatusDifferingInCaseIsNoClosedTrade) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    // "Trade Closed" differs from "Trade closed" only in case and does not match. The row counts
    // in the total but not as a winning trade, and the maximum gain becomes 0 instead of 3.
    appendLogRow(grids.MSFGRWFTLog, {{"Gain Loss In Procent", "3"}, {"Trade Status", "Trade Closed"}});
    evaluation::calculateQuickFactSheet(grids.MSFGGenerelStatistic, grids.MSFGRWFTLog, inputs());
    EXPECT_EQ(value(grids.MSFGGenerelStatistic, "Total trades"), " 1");
    EXPECT_EQ(value(grids.MSFGGenerelStatistic, "Total winning trades"), " 0");
    EXPECT_EQ(value(grids.MSFGGenerelStatistic, "Maximum % gain"), "0"); // the row takes part with 0
}

TEST(QuickFactSheet, FindGridRowByLabelLeavesTheRowWhenNothingMatches) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    // The start value -5 makes it visible whether a call writes the row.
    double row = -5;
    // "Remarks" is found in row 38.
    evaluation::FindGridRowByLabel(grids.MSFGGenerelStatistic, "Remarks", 0, row);
    EXPECT_EQ(row, 38);
    // The lowercase label matches nothing, so the comparison is case-sensitive, and the row passed
    // by reference keeps the 38 from the call before.
    evaluation::FindGridRowByLabel(grids.MSFGGenerelStatistic, "remarks", 0, row);
    EXPECT_EQ(row, 38);
}

class FactSheetWindow : public ProgramFolderTest {
protected:
    // The destructor body runs before the members go, so every form is destroyed while the
    // scripted dialogs still exist.
    ~FactSheetWindow() override { Forms::destroyAll(); }
    // Declared before se, so the scripted dialogs exist before the form is fetched.
    ScopedScriptedDialogs dialogs;
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
};

TEST_F(FactSheetWindow, StatisticThenExportWritesFiftyLinesWithSemicolons) {
    fillHandMadeLog(se.MSFGRWFTLog);
    // The click runs the statistic on the form's own log and sheet. Afterwards the button is
    // enabled again and the label reports completion.
    se.cmdCalculateStatistic->click();
    EXPECT_TRUE(se.cmdCalculateStatistic->isEnabled());
    EXPECT_EQ(se.lblUserMessageSE->text(), "General Statistic calculation, completed");
    EXPECT_EQ(value(se.MSFGGenerelStatistic, "Total trades"), " 5");

    // The scripted answer is the file name the save dialog returns.
    dialogs.answer(file("sheet.csv"));
    se.cmdExportGeneralStatisticToFile->click();
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("sheet.csv"), lines, platform::kListFileLimit));
    // There is one line per sheet row, all 50, with each cell followed by a semicolon and a "<CR>"
    // marker. The unlabelled row 48 gives just ";;<CR>", and values keep their leading space.
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines[0], "Label;Value;<CR>");
    EXPECT_EQ(lines[9], "Total trades; 5;<CR>");
    EXPECT_EQ(lines[48], ";;<CR>");
    EXPECT_TRUE(se.cmdExportGeneralStatisticToFile->isEnabled());

    // A cancelled dialog writes nothing.
    dialogs.cancel();
    se.cmdExportGeneralStatisticToFile->click();
    EXPECT_FALSE(QFile::exists(file("other.csv")));
}

// Three closed trades and an open one, dated as the walk-forward writes them with its date settings.
void fillWalkForwardLog(FlexGrid& log, const QString& openFormat, const QString& closeFormat) {
    // Formats one date in the given form; used for the open row's date.
    const auto day = [](int y, int m, int d, const QString& format) {
        return vb::formatDate(vb::dateSerial(y, m, d), format);
    };
    // The closed trades last 10, 5 and 2 days and gain 2.5, -1.25 and 0: one win, one loss and one
    // even trade.
    const struct {
        vb::DateSerial open, close;
        const char* gain;
    } trades[] = {{vb::dateSerial(2020, 1, 2), vb::dateSerial(2020, 1, 12), "2.5"},
                  {vb::dateSerial(2020, 2, 3), vb::dateSerial(2020, 2, 8), "-1.25"},
                  {vb::dateSerial(2020, 3, 2), vb::dateSerial(2020, 3, 4), "0"}};
    int n = 0;
    for (const auto& t : trades)
        appendLogRow(log, {{"Pos Number", QString::number(++n)},
                           {"Open Pos Date", vb::formatDate(t.open, openFormat)},
                           {"Close Pos Date", vb::formatDate(t.close, closeFormat)},
                           {"Gain Loss In Procent", t.gain},
                           {"Gain Loss In Points", "10"},
                           {"Entry Comission in Pts", "11"},
                           {"Trade Status", "Trade closed"},
                           {"Account Balance", "10100"},
                           {"Buy and Hold Account Balance", "10200"}});
    // The open row has no close date, gain or buy-and-hold balance, so the ending buy-and-hold
    // 10200 comes from row 3, the second-to-last row.
    appendLogRow(log, {{"Pos Number", "4"},
                       {"Open Pos Date", day(2020, 4, 1, openFormat)},
                       {"Entry Comission in Pts", "11"},
                       {"Trade Status", "Trade open"},
                       {"Account Balance", "10100"}});
}

TEST_F(FactSheetWindow, ReadsTheLogsOwnDateFormsAndDividesByEveryRow) {
    // The default form and every form the settings offer, with open and close written differently.
    const std::pair<const char*, const char*> forms[] = {
        {"YYYYMMDD", "YYYYMMDD"},        {"dd/mm/yyyy", "mm/dd/yyyy"},
        {"mmm/dd/yyyy", "yymmdd"},       {"ddd/dd/mmm/yyyy", "yyyy/mmm/dd/ddd"},
        {"yyyy mmm dd ddd", "yyyymmdd"},
    };
    for (const auto& [openFormat, closeFormat] : forms) {
        SCOPED_TRACE(std::string(openFormat) + " / " + closeFormat);
        // The settings name the same forms the log is written in, so every date reads.
        se.mainframe()->RWFTOpenPositionDateFormat = openFormat;
        se.mainframe()->RWFTClosePositionDateFormat = closeFormat;
        // setRows(1) keeps only the header and drops the rows from the form pair before.
        se.MSFGRWFTLog.setRows(1);
        fillWalkForwardLog(se.MSFGRWFTLog, openFormat, closeFormat);
        se.cmdCalculateStatistic->click();
        const FlexGrid& s = se.MSFGGenerelStatistic;
        // Four rows now, three closed and one open, and every share and average divides by four.
        EXPECT_EQ(value(s, "Total trades"), " 4");
        EXPECT_EQ(value(s, "Total time in market"), "17");      // 10 + 5 + 2 days
        EXPECT_EQ(value(s, "Average duration of trades"), "4"); // 17 / 4 = 4.25
        for (const char* share : {"% of winning trades", "% of loosing trades", "% of even trades"})
            EXPECT_EQ(value(s, share), " 25") << share;
        EXPECT_EQ(value(s, "Average % return per trade"), " .31"); // 1.25 / 4
        EXPECT_EQ(value(s, "Total commission in points"), evaluation::currencyText(88, 2));
        EXPECT_EQ(value(s, "Maximum % gain"), "2.5");
        EXPECT_EQ(value(s, "Maximum % loose"), "-1.25");
        EXPECT_EQ(value(s, "Ending trading capital"), evaluation::currencyText(10100, 0));
        EXPECT_EQ(value(s, "Ending buy and hold capital"), evaluation::currencyText(10200, 0));
    }
}

// A log whose dates are in another form than the settings' (written under other settings, or
// imported) gives no time in market from dates read wrongly: the sheet says which date does not
// read, and the figures made from it stay empty; the other figures are worked out as ever.
TEST_F(FactSheetWindow, DatesInAnotherFormThanTheSettingsAreNamedInsteadOfCounted) {
    const struct {
        const char* name;
        const char* writtenOpen;
        const char* writtenClose;
        const char* settings;
        const char* header; // the first date that does not read: row 1's open or close
    } cases[] = {
        {"month first under the default", "mm/dd/yyyy", "mm/dd/yyyy", "YYYYMMDD", "Open Pos Date"},
        {"the default under day first", "YYYYMMDD", "YYYYMMDD", "dd/mm/yyyy", "Open Pos Date"},
        {"a two-digit year in the close dates", "yyyymmdd", "yymmdd", "yyyymmdd", "Close Pos Date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sheet worked out before from a log in the right form.
        se.mainframe()->RWFTOpenPositionDateFormat = c.writtenOpen;
        se.mainframe()->RWFTClosePositionDateFormat = c.writtenClose;
        se.MSFGRWFTLog.setRows(1);
        fillWalkForwardLog(se.MSFGRWFTLog, c.writtenOpen, c.writtenClose);
        se.cmdCalculateStatistic->click();
        // These 17 days show that the empty figures after the second run are cleared, not left
        // over from before.
        ASSERT_EQ(value(se.MSFGGenerelStatistic, "Total time in market"), "17");

        // Only the settings change; the log keeps its dates as written.
        se.mainframe()->RWFTOpenPositionDateFormat = c.settings;
        se.mainframe()->RWFTClosePositionDateFormat = c.settings;
        se.cmdCalculateStatistic->click();
        const FlexGrid& s = se.MSFGGenerelStatistic;
        // The expected message quotes row 1's open date (2 January 2020) or its close date (12
        // January 2020), in the form the log was written in.
        const bool open = QString(c.header) == "Open Pos Date";
        const QString date = open ? vb::formatDate(vb::dateSerial(2020, 1, 2), c.writtenOpen)
                                  : vb::formatDate(vb::dateSerial(2020, 1, 12), c.writtenClose);
        EXPECT_EQ(value(s, "Total time in market").toStdString(),
                  ("Not worked out: the " + QString(c.header) + " \"" + date +
                   "\" of log row 1 is not in the form " + c.settings + " of the settings.")
                      .toStdString());
        // Unlike the divisions skipped for an empty log, the figures that rest on the days in
        // market are emptied even though the run before filled them.
        EXPECT_EQ(value(s, "Total time in market in procent"), "");
        EXPECT_EQ(value(s, "Average duration of trades"), "");
        // Counts and shares do not read dates, so they are worked out as before.
        EXPECT_EQ(value(s, "Total trades"), " 4");
        EXPECT_EQ(value(s, "% of winning trades"), " 25");
        // The last close date is shown as the log's text, in its written form, and is not read
        // through the settings.
        EXPECT_EQ(value(s, "Close last trade date"),
                  vb::formatDate(vb::dateSerial(2020, 3, 4), c.writtenClose));
    }
}

// Dates that read in the settings' form but cannot be the trades' days, since the log books one
// position at a time: a close before its open, an open before the close of the trade before (a log
// dated day first read month first opens its second trade in March, before its first one "closed"
// in December). The sheet names them instead of counting them.
TEST_F(FactSheetWindow, DatesThatCannotBeTheTradesAreNamedInsteadOfCounted) {
    // Read month first, row 1 opens on 1 February and "closes" on 1 December, and row 2 opens on 2
    // March, which is before that close. A close on its own open day counts 0 days, giving 10 + 0
    // + 2 = 12. If row 1 closes on 3 February, the day row 2 opens, it counts 32 days, giving 32 +
    // 5 + 2 = 39. So equal days pass both checks.
    const struct {
        const char* name;
        const char* written;
        const char* settings;
        int row;              // a row whose close is written anew, or 0
        const char* newClose; // in the written form
        QString named;
    } cases[] = {
        {"day first read month first", "dd/mm/yyyy", "mm/dd/yyyy", 0, "",
         "Not worked out: the Open Pos Date \"03/02/2020\" of log row 2 is before the Close Pos Date "
         "\"12/01/2020\" of log row 1, read in the form mm/dd/yyyy of the settings."},
        {"a close three days before its open", "YYYYMMDD", "YYYYMMDD", 2, "20200131",
         "Not worked out: the Close Pos Date \"20200131\" of log row 2 is before its Open Pos Date "
         "\"20200203\", read in the form YYYYMMDD of the settings."},
        {"a close on its open day", "YYYYMMDD", "YYYYMMDD", 2, "20200203", "12"},
        {"an open on the close day of the trade before", "YYYYMMDD", "YYYYMMDD", 1, "20200203", "39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        se.MSFGRWFTLog.setRows(1);
        fillWalkForwardLog(se.MSFGRWFTLog, c.written, c.written);
        // c.row is a log row, where row 1 is the first trade; 0 leaves every close date as
        // written.
        if (c.row > 0)
            se.MSFGRWFTLog.setText(c.row, se.MSFGRWFTLog.findColumnByHeader("Close Pos Date"), c.newClose);
        se.mainframe()->RWFTOpenPositionDateFormat = c.settings;
        se.mainframe()->RWFTClosePositionDateFormat = c.settings;
        se.cmdCalculateStatistic->click();
        const FlexGrid& s = se.MSFGGenerelStatistic;
        EXPECT_EQ(value(s, "Total time in market").toStdString(), c.named.toStdString());
        const bool counted = !c.named.startsWith("Not worked out");
        // A named date leaves the average duration empty, and a counted one fills it.
        EXPECT_EQ(value(s, "Average duration of trades").isEmpty(), !counted);
        // Counts and shares are worked out whether or not the dates can be counted.
        EXPECT_EQ(value(s, "Total trades"), " 4");
        EXPECT_EQ(value(s, "% of winning trades"), " 25");
    }
}
