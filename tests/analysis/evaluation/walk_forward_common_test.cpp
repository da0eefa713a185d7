// The walk-forward test's common routines: rounding to a unit, the look-up of the period after a
// date, the cell test on the result grid, the per-system statistic and the tracker load.
#include "common/central_calculation.h"
#include "walk_forward_fixture.h"

using namespace walk_forward_test;

namespace {

// Adds nothing to the walk-forward fixture; the tests below use its mf, se, shown list and cell
// helpers.
class WalkForwardCommon : public WalkForwardTest {};

TEST_F(WalkForwardCommon, RoundMainControlRoundsToTheUnitHalfToEven) {
    struct Case {
        double amount, unit, result;
    };
    // 12500 / 1000 = 12.5 ties to the even 12, giving 12000, while 13500 gives 13.5 and rounds up
    // to 14000; -1500 gives -1.5 and goes to -2000, and 164 / 50 = 3.28 gives 150.
    const Case cases[] = {
        {12345, 1000, 12000}, {12500, 1000, 12000}, {13500, 1000, 14000}, {100000, 500, 100000},
        {277, 100, 300},      {250, 100, 200},      {-1500, 1000, -2000}, {164, 50, 150},
    };
    for (const Case& c : cases) {
        double result = -1;
        evaluation::RoundMainControl(*mf, "Test", c.amount, result, c.unit);
        EXPECT_EQ(result, c.result) << c.amount << " in units of " << c.unit;
    }
    // Every rounding call shows a start and a completion message carrying the "Test" label, so
    // eight cases give eight of each.
    EXPECT_EQ(countShown("Round Main Control: Test calculation ..."), 8);
    EXPECT_EQ(countShown("Round Main Control: Test calculation, completed"), 8);

    // Clearing the messages lets the zero-unit call be checked on its own for showing nothing.
    shown.clear();
    double result = 7;
    evaluation::RoundMainControl(*mf, "Test", 12345, result, 0);
    EXPECT_EQ(result, 7) << "a unit of 0 leaves the result";
    EXPECT_TRUE(shown.isEmpty());

    // Passing one variable as both amount and result checks that the amount is still read
    // correctly when the result is written to the same place.
    double same = 13500;
    evaluation::RoundMainControl(*mf, "Test", same, same, 1000);
    EXPECT_EQ(same, 14000) << "the result may be the amount itself";
}

TEST_F(WalkForwardCommon, CopyValuesAtMatchingDateTakesThePeriodAfterTheMatch) {
    // Slot 0 stays unused and slot 5 stays zero, as the empty slot after the newest period 4.
    std::vector<double> date(6), open(6), high(6), low(6), close(6);
    for (int i = 1; i <= 4; ++i) {
        date[i] = weekday(i) + 0.5; // a time of day does not keep two dates apart
        open[i] = 10 * i;
        high[i] = 10 * i + 1;
        low[i] = 10 * i - 1;
        close[i] = 10 * i + 0.5;
    }
    struct Case {
        vb::DateSerial day;
        double to;
        vb::DateSerial outDate;
        double outOpen, outClose;
    };
    // A match at index i returns index i + 1: weekday(1) matches index 1 and yields index 2's
    // date, open 20 and close 20.5. Where no period follows, the outputs are written as 0.
    const Case cases[] = {
        {weekday(1), 4, std::trunc(weekday(2)) + 0.5, 20, 20.5},
        {weekday(3), 4, std::trunc(weekday(4)) + 0.5, 40, 40.5},
        // The newest period: the empty slot after it.
        {weekday(4), 4, 0, 0, 0},
        // Not in the range searched, or not in the file.
        {weekday(4), 3, 0, 0, 0},
        {weekday(9), 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The -1 presets show that the zeros expected for the unmatched cases are written by the
        // call.
        vb::DateSerial outDate = -1;
        double o = -1, h = -1, l = -1, cl = -1;
        evaluation::CopyValuesAtMatchingDate(c.day, 1, c.to, date, open, high, low, close, outDate, o, h, l,
                                             cl);
        EXPECT_EQ(outDate, c.outDate) << vb::dateText(c.day).toStdString();
        EXPECT_EQ(o, c.outOpen) << vb::dateText(c.day).toStdString();
        EXPECT_EQ(cl, c.outClose) << vb::dateText(c.day).toStdString();
    }
    // The match on the arrays' last element reads nothing beyond them.
    std::vector<double> shortDate = {0, weekday(1), weekday(2)};
    vb::DateSerial outDate = -1;
    double o = -1, h = -1, l = -1, cl = -1;
    evaluation::CopyValuesAtMatchingDate(weekday(2), 1, 25000, shortDate, shortDate, shortDate, shortDate,
                                         shortDate, outDate, o, h, l, cl);
    EXPECT_EQ(outDate, 0);
    EXPECT_EQ(o, 0);
}

TEST_F(WalkForwardCommon, SignalEvaluatorCellEqualsReadsOneCellByItsColumnName) {
    // One price day and one result row give the grid a header row 0 and a data row 1.
    setPrices({{10, 10}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    struct Case {
        const char* header;
        const char* wanted;
        double row;
        bool found;
        QString text;
    };
    // "DoNotCompare" only reads the cell, so found is true whenever the column exists. The
    // comparison is case-sensitive, so "sysa" fails but still returns the cell text. Row 0 reads
    // the column name. A row past the grid reads empty text yet still counts as found.
    const Case cases[] = {
        {"OpenPositionSignal", "OpenLongBuySignal", 1, true, "OpenLongBuySignal"},
        {"ClosePositionSignal", "CloseLongSellSignal", 1, false, ""},
        {"SystemName", "DoNotCompare", 1, true, "SysA"},
        {"SystemName", "sysa", 1, false, "SysA"},
        {"SystemName", "DoNotCompare", 0, true, "SystemName"},
        {"No Such Column", "DoNotCompare", 1, false, ""},
        {"SystemName", "DoNotCompare", 7, true, ""},
    };
    for (const Case& c : cases) {
        // Found starts as the opposite of the expected value and the text starts as "stale", so
        // each case proves that both outputs are written.
        bool found = !c.found;
        QString text = "stale";
        evaluation::SignalEvaluatorCellEquals(*mf, c.header, c.wanted, found, text, c.row);
        EXPECT_EQ(found, c.found) << c.header << " " << c.wanted << " row " << c.row;
        EXPECT_EQ(text, c.text) << c.header << " " << c.wanted << " row " << c.row;
    }
}

TEST_F(WalkForwardCommon, StatisticAddsEachClosedTradeToItsSystemsRow) {
    FlexGrid& stat = se->MSFGRWFTStatistic;
    // Each close appends a log row holding only the percentage, then runs the statistic. The gain
    // therefore reaches the statistic through the log, not through an argument.
    const auto close = [&](const QString& system, const QString& percent) {
        put(se->MSFGRWFTLog, logRows() + 1, "Gain Loss In Procent", percent);
        evaluation::RWFTGenerallStatisicCalculation(*mf, stat, system);
    };
    close("SysA", "2.17");
    // Two rows: the column-name row plus SysA's row.
    ASSERT_EQ(stat.rows(), 2);
    EXPECT_EQ(cell(stat, 1, "SystemName"), "SysA");
    EXPECT_EQ(cell(stat, 1, "TradeCounter"), "1");
    EXPECT_EQ(cell(stat, 1, "Total Gain Loss"), "2.17");
    close("SysB", "-1.5");
    close("SysA", "3");
    // SysB gets a new row 2, while SysA's second trade adds to row 1: 2.17 + 3 = 5.17 and the
    // counter goes to 2.
    ASSERT_EQ(stat.rows(), 3);
    EXPECT_EQ(cell(stat, 1, "TradeCounter"), "2");
    EXPECT_EQ(cell(stat, 1, "Total Gain Loss"), "5.17");
    EXPECT_EQ(cell(stat, 2, "Total Gain Loss"), "-1.5");
    // A system named like the column gets a data row; the column names stay.
    close("SystemName", "1");
    EXPECT_EQ(stat.rows(), 4);
    EXPECT_EQ(stat.text(0, evaluation::columnOf(stat, "SystemName")), "SystemName");
    EXPECT_EQ(evaluation::columnOf(stat, "TradeCounter"), 1);
    EXPECT_EQ(countShown("RWFT Generall Statisic calculation, completed"), 4);
}

class TrackerLoad : public WalkForwardTest {
protected:
    QString writeTracker(const QString& name, int days, double firstOpen) {
        // Bar i opens at firstOpen + i from the first weekday on. The later checks read this as an
        // open of 103 on the day after weekday(2) when the first open is 100.
        writeAll(file(name), weekdayPriceFile("IDX", weekdaysFrom(weekday(1), days), [firstOpen](int i) {
                     return PriceBar{firstOpen + i, 1, 1, 1, 1000};
                 }));
        return file(name);
    }
    // The on/off argument is mf's own switch, so each test sets RWFTTrackerDataOnOff before
    // calling load.
    void load() { evaluation::LoadTrackerDataCalculation(*mf, mf->RWFTTrackerDataOnOff); }
};

// When switched off, the load changes no state, shows no message, and the look-up returns 0.
TEST_F(TrackerLoad, SwitchedOffNeverLoads) {
    mf->RWFTTrackerFile = writeTracker("idx.csv", 5, 100);
    mf->RWFTTrackerDataOnOff = 0;
    load();
    EXPECT_EQ(state().TrackerDataLoadedFlag, 0);
    EXPECT_EQ(state().TrackerPeriodenCounter, 0);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(evaluation::trackerOpenAfter(state(), weekday(1)), 0);
}

// A successful load sets the loaded flag to -1 and counts one tracker period per file row.
TEST_F(TrackerLoad, LoadsOnceAndFindsTheOpenAfterADay) {
    mf->RWFTTrackerFile = writeTracker("idx.csv", 5, 100);
    mf->RWFTTrackerDataOnOff = 1;
    load();
    EXPECT_EQ(state().TrackerDataLoadedFlag, -1);
    EXPECT_EQ(state().TrackerPeriodenCounter, 5);
    EXPECT_EQ(evaluation::trackerOpenAfter(state(), weekday(2)), 103);
    EXPECT_EQ(evaluation::trackerOpenAfter(state(), weekday(5)), 0) << "no period after the last";
    EXPECT_EQ(countShown("Load tracker data calculation, completed"), 1);

    // Loaded once: a later change of the file loads nothing new.
    mf->RWFTTrackerFile = writeTracker("other.csv", 3, 500);
    load();
    EXPECT_EQ(state().TrackerPeriodenCounter, 5);
    // The start message appears on every call, but the completion message only on the load that
    // read the file.
    EXPECT_EQ(countShown("Load tracker data calculation ..."), 2);
    EXPECT_EQ(countShown("Load tracker data calculation, completed"), 1);
}

TEST_F(TrackerLoad, FailedLoadIsReportedAndTriedAgainWhenTheFileSettingChanges) {
    mf->RWFTTrackerDataOnOff = 1;
    mf->RWFTTrackerFile = "Specify";
    load();
    // A failed load still leaves the loaded flag at -1, so only trackerLoadFailed tells the
    // failure apart.
    EXPECT_EQ(state().TrackerDataLoadedFlag, -1);
    EXPECT_TRUE(state().trackerLoadFailed);
    EXPECT_TRUE(shown.last().startsWith("Load tracker data calculation failed"))
        << shown.last().toStdString();
    EXPECT_TRUE(mf->calculation().logText().contains("Controlled Error. File does not exist."));

    // The same setting is not read again at every run.
    shown.clear();
    load();
    EXPECT_EQ(shown, QStringList{"Load tracker data calculation ..."});

    // Pointing the setting at a readable file clears the failure and loads it: four periods, and
    // the open after weekday(1) is 202.
    mf->RWFTTrackerFile = writeTracker("idx.csv", 4, 200);
    load();
    EXPECT_FALSE(state().trackerLoadFailed);
    EXPECT_EQ(state().TrackerPeriodenCounter, 4);
    EXPECT_EQ(evaluation::trackerOpenAfter(state(), weekday(1)), 202);
}

} // namespace
