/*
 * Checks the filters and cuts that MainControl applies to a loaded price file, using the ChainTest
 * fixture: a window, a data folder, addFile and selectFile, and the captured status texts in
 * shown. Each test sets switches on the window, writes synthetic days, runs MainControl and reads
 * the result from the last status text. completedText() means the file passed, and a filter's own
 * text means it was left out. Other tests check the working-set arrays after the end-date and
 * days-to-analyse cuts, and check that divisions by zero are logged to centralCalculation. The gap
 * filter, scroll bars, ticker info look-up and centred average are also called directly.
 */
#include "analysis/control/main_control.h"
#include "analysis/run/price_filters.h"
#include "chain_fixture.h"
#include "common/central_calculation.h"
#include "platform/qb_color.h"
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <set>

using namespace mainframe;

using PriceFilters = ChainTest;

namespace {
// Compared exactly against centralCalculation's log, so the text must match the logged message
// letter for letter, spelling included.
const char* kDivisorZero = "Controlled Error. Could not calculate average. Divisior = 0";
}

// Each case turns on one filter that the 40 rising days fail. MainControl must end with that
// filter's own last text, must never show the completed text, and must leave AnalysisCompleteFlag
// at 0.
TEST_F(PriceFilters, EachFilterEndsTheRunWithItsOwnLastText) {
    struct Case {
        const char* name;
        std::function<void(frmZZMainframe&, std::vector<Day>&)> setUp;
        QString lastText;
    };
    const Case cases[] = {
        {"ticker contains",
         [](QuintaroAnalysis& m, auto&) {
             m.PLPDTickerContainsStringFilterOnOff = 1;
             m.PLPDTickerContainsStringFilterValue = "BC";
         },
         "Pre Load Price Data Ticker Contains String Filter calculation, completed"},
        {"member of index",
         [](QuintaroAnalysis& m, auto&) { m.PLPDTickerMustBeMemberOfIndexFilterOnOff = 1; },
         "PLPD Ticker Must Be Member of Index Filter calculation, completed"},
        {"end chart date missing",
         [](QuintaroAnalysis& m, auto&) {
             m.ManualPredictionDateOnOff = 1;
             // No day in the file falls on this date, so the end-date search does not find it, and
             // the step ends with its own completed text.
             m.ManualPredictionDateValue = vb::dateSerial(2020, 1, 11);
         },
         "Manual Prediction Date calculation, completed"},
        {"minimum period count",
         [](QuintaroAnalysis& m, auto&) {
             m.ALPDPeriodenCounterMinimumFilterOnOff = 1;
             // 41 is one more than the file's 40 days. The maximum case below uses 39, one fewer.
             // Equal counts pass, as the limits test shows.
             m.ALPDPeriodenCounterMinimumFilterValue = 41;
         },
         "Minimum Perioden Counter Filter calculation, completed"},
        {"maximum period count",
         [](QuintaroAnalysis& m, auto&) {
             m.ALPDPeriodenCounterMaximumFilterOnOff = 1;
             m.ALPDPeriodenCounterMaximumFilterValue = 39;
         },
         "Maximum Perioden Counter Filter calculation, completed"},
        {"newest date",
         [](QuintaroAnalysis& m, auto&) {
             m.ALPDNewestDataDateValidationFilterOnOff = 1;
             // The file's newest day is trading day 40, so a filter value of day 39 does not
             // match. The rejection text carries CurrentPriceFilePath.
             m.ALPDNewestDataDateValidationFilterValue = tradingDay(39);
             m.CurrentPriceFilePath = "/prices/ABC.csv";
         },
         // Its reason is followed by its own closing text: it is shown again, last.
         "Newest Date Data does not match the filter value. /prices/ABC.csv"},
        {"junk price maximum",
         [](QuintaroAnalysis& m, auto&) {
             m.ALPDJunkPriceMaximumFilterOnOff = 1;
             // With the default base of 50, the newest close of 40 rising days is 89. That is just
             // above this maximum, and just below the minimum of 89.01 in the next case.
             m.ALPDJunkPriceMaximumFilterValue = 88.99;
         },
         "After load price data Junk Price Filter calculation, completed"},
        {"junk price minimum",
         [](QuintaroAnalysis& m, auto&) {
             m.ALPDJunkPriceMinimumFilterOnOff = 1;
             m.ALPDJunkPriceMinimumFilterValue = 89.01;
         },
         "After load price data Junk Price Filter calculation, completed"},
        {"zero open",
         [](QuintaroAnalysis& m, auto& d) {
             m.ALPDOpenKZeroValueFilterOnOff = 1;
             // The days vector is zero-based, so these cases zero a middle day, the first day and
             // the last day. A single zero in the switched price column fails the file.
             d[20].open = 0;
         },
         "Array Zero Value Filter calculation, completed"},
        {"zero high",
         [](QuintaroAnalysis& m, auto& d) {
             m.ALPDHighKZeroValueFilterOnOff = 1;
             d[0].high = 0;
         },
         "Array Zero Value Filter calculation, completed"},
        {"zero low",
         [](QuintaroAnalysis& m, auto& d) {
             m.ALPDLowKZeroValueFilterOnOff = 1;
             d[39].low = 0;
         },
         "Array Zero Value Filter calculation, completed"},
        {"zero close",
         [](QuintaroAnalysis& m, auto& d) {
             m.ALPDCloseKZeroValueFilterOnOff = 1;
             d[5].close = 0;
         },
         "Array Zero Value Filter calculation, completed"},
        // The gap filter shows nothing: the chart-date scroll step's text stays.
        {"trade-able gaps",
         [](QuintaroAnalysis& m, auto& d) {
             m.TradeAbleProMethodeGapFilterOnOff = 1;
             m.TradeAbleProMethodeFilterValue = 5.75;
             // Closes rise by 3 and highs sit 0.5 above the close, so every day opens 2.5 above
             // the day before's high. Every move gaps.
             for (size_t i = 0; i < d.size(); ++i) {
                 const double c = 50 + 3.0 * i;
                 d[i] = {c, c + 0.5, c - 0.5, c, 1000};
             }
         },
         "Chart Date Scroll Main Control calculation, completed"},
        {"volume", [](QuintaroAnalysis& m, auto&) { m.ALPDVolumeFilterOnOff = 1; },
         "Volume Filter calculation, completed"},
        {"up/down ratio", [](QuintaroAnalysis& m, auto&) { m.UpDwTicksFilterOnOff = 1; },
         "Up Down Ratio Filter Applied; Up Dw Ratio :  100%"},
    };
    // One window serves all cases, so defaults are restored each time, and the data folder is set
    // again because the defaults replace it with "Specify".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf->DefaultValuesVariableCalculation();
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        std::vector<Day> days = risingDays(40);
        c.setUp(*mf, days);
        addFile("ABC.csv", days);
        selectFile("ABC.csv");
        // Cleared just before the run, so shown.last() is this run's text and not one left by the
        // file selection.
        shown.clear();
        MainControl(*mf);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), c.lastText);
        EXPECT_FALSE(shown.contains(completedText()));
        EXPECT_EQ(mf->AnalysisCompleteFlag, 0);
    }
}

// With every filter switch off, even a zero open on the fourth day reaches the completed text.
TEST_F(PriceFilters, TheSameFilesPassWithTheSwitchesOff) {
    std::vector<Day> days = risingDays(40);
    days[3].open = 0;
    addFile("ABC.csv", days);
    selectFile("ABC.csv");
    MainControl(*mf);
    EXPECT_EQ(shown.last(), completedText());
}

// The end date keeps days 1 to 700, ignoring the time of day. The cut then keeps the newest 300,
// days 401 to 700, and moves them to indexes 1 to 300. So CloseK[1] is 10 + 400 and CloseK[300] is
// 709. The buffer keeps all 1000 days.
TEST_F(PriceFilters, TheEndChartDateCutsAndTheDaysToAnalyseMoveTheNewestDaysDown) {
    std::vector<Day> days = risingDays(1000, 10);
    addFile("LONG.csv", days);
    selectFile("LONG.csv");
    mf->ManualPredictionDateOnOff = 1;
    mf->ManualPredictionDateValue = tradingDay(700) + 0.75; // a time of day does not count
    mf->PeriodenToAnalyseOnOff = 1;
    mf->PeriodenToAnalyse = 300;

    MainControl(*mf);

    EXPECT_EQ(shown.last(), completedText());
    EXPECT_EQ(mf->PeriodenCounter, 300);
    EXPECT_EQ(mf->BufferAllPeriodenCounter, 1000);
    EXPECT_EQ(mf->DatumK[1], tradingDay(401));
    EXPECT_EQ(mf->CloseK[1], 10 + 400);
    EXPECT_EQ(mf->CloseK[300], 10 + 699);
    for (int i : {0, 301, 700, 1000}) {
        EXPECT_EQ(mf->CloseK[i], 0) << i;
        EXPECT_EQ(mf->DatumK[i], 0) << i;
    }
    EXPECT_EQ(mf->HighestCloseK, 709);
    // The whole file stays in the buffer.
    EXPECT_EQ(mf->BufferAllCloseK[1000], 10 + 999);
}

// In the cases, SHORT with a cut of 50 keeps days 71 to 120 of 120. LONG with a cut of 2000 is not
// cut and keeps days 1 to 1000. SHORT ending on day 90 with a cut of 40 keeps days 51 to 90.
TEST_F(PriceFilters, TheDaysToAnalyseLeaveNothingOfEarlierFilesPastTheDaysKept) {
    // Runs in this order on one analysis object: every array of the working set holds the kept days
    // and zero past them, whatever longer file or longer cut came before.
    struct Case {
        const char* file;
        int endChartDay; // 0: off
        int cut;
        int firstDay, keptDays;
    };
    const Case cases[] = {{"LONG.csv", 0, 300, 701, 300},
                          {"SHORT.csv", 0, 50, 71, 50},
                          {"LONG.csv", 700, 300, 401, 300},
                          {"LONG.csv", 0, 2000, 1, 1000},
                          {"SHORT.csv", 90, 40, 51, 40}};
    addFile("LONG.csv", risingDays(1000, 10));
    addFile("SHORT.csv", risingDays(120, 5000));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.endChartDay) + " " + std::to_string(c.cut));
        selectFile(c.file);
        mf->ManualPredictionDateOnOff = c.endChartDay > 0 ? 1 : 0;
        // std::max keeps the date on a real trading day even when the end-date switch is off.
        mf->ManualPredictionDateValue = tradingDay(std::max(c.endChartDay, 1));
        mf->PeriodenToAnalyseOnOff = 1;
        mf->PeriodenToAnalyse = c.cut;
        MainControl(*mf);
        ASSERT_EQ(mf->PeriodenCounter, c.keptDays);
        const double base = std::string(c.file) == "LONG.csv" ? 10 : 5000;
        for (const std::vector<double>* s :
             {&mf->DatumK, &mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK, &mf->VolumeK}) {
            EXPECT_EQ((*s)[0], 0);
            // The search starts just past the kept days. A result equal to end() means every later
            // element is zero, so no price or date is left over from an earlier, longer run.
            const auto nonZero =
                std::find_if(s->begin() + c.keptDays + 1, s->end(), [](double v) { return v != 0; });
            EXPECT_EQ(nonZero - s->begin(), static_cast<std::ptrdiff_t>(s->size()));
        }
        EXPECT_EQ(mf->DatumK[1], tradingDay(c.firstDay));
        EXPECT_EQ(mf->CloseK[1], base + c.firstDay - 1);
        EXPECT_EQ(mf->CloseK[c.keptDays], base + c.firstDay + c.keptDays - 2);
    }
}

// The first, second, middle, second-to-last and last days are all found, and the working set then
// holds exactly that many days.
TEST_F(PriceFilters, TheEndChartDateIsFoundFromBothEnds) {
    addFile("ABC.csv", risingDays(50));
    selectFile("ABC.csv");
    mf->PeriodenToAnalyseOnOff = 0;
    mf->ManualPredictionDateOnOff = 1;
    for (int day : {1, 2, 25, 49, 50}) {
        mf->ManualPredictionDateValue = tradingDay(day);
        shown.clear();
        MainControl(*mf);
        EXPECT_EQ(mf->PeriodenCounter, day);
        EXPECT_EQ(shown.last(), completedText());
        // A date that is found ends the step without its completed text.
        EXPECT_FALSE(shown.contains("Manual Prediction Date calculation, completed"));
    }
}

// 250 days are fewer than the 300 asked for, so the cut step does not start at all and every day
// stays.
TEST_F(PriceFilters, FewerDaysThanAskedForAreNotCut) {
    addFile("ABC.csv", risingDays(250));
    selectFile("ABC.csv");
    mf->PeriodenToAnalyseOnOff = 1;
    mf->PeriodenToAnalyse = 300;
    MainControl(*mf);
    EXPECT_EQ(mf->PeriodenCounter, 250);
    EXPECT_FALSE(shown.contains("Data periodes to analyse calculation ..."));
}

// A cut to 0 days empties the working set, yet the run still ends with the completed text instead
// of leaving the file out.
TEST_F(PriceFilters, DaysToAnalyseBelowOneEmptyTheWorkingSetWithoutLeavingTheFileOut) {
    addFile("ABC.csv", risingDays(30));
    selectFile("ABC.csv");
    mf->PeriodenToAnalyseOnOff = 1;
    mf->PeriodenToAnalyse = 0;
    MainControl(*mf);
    EXPECT_EQ(mf->PeriodenCounter, 0);
    EXPECT_EQ(mf->CloseK[1], 0);
    EXPECT_EQ(shown.last(), completedText());
}

// Each limit equal to the file's own value passes: 40 days against 40, and the newest close 89
// against 89. The newest date with an added half day also passes, and so does a ratio of 100
// against a threshold of 100.
TEST_F(PriceFilters, LimitsAndPricesEqualToTheirValuePass) {
    struct Case {
        const char* name;
        std::function<void(frmZZMainframe&)> setUp;
        bool passes;
    };
    const Case cases[] = {
        {"minimum 40 of 40",
         [](QuintaroAnalysis& m) {
             m.ALPDPeriodenCounterMinimumFilterOnOff = 1;
             m.ALPDPeriodenCounterMinimumFilterValue = 40;
         },
         true},
        {"maximum 40 of 40",
         [](QuintaroAnalysis& m) {
             m.ALPDPeriodenCounterMaximumFilterOnOff = 1;
             m.ALPDPeriodenCounterMaximumFilterValue = 40;
         },
         true},
        {"junk maximum 89",
         [](QuintaroAnalysis& m) {
             m.ALPDJunkPriceMaximumFilterOnOff = 1;
             m.ALPDJunkPriceMaximumFilterValue = 89;
         },
         true},
        {"junk minimum 89",
         [](QuintaroAnalysis& m) {
             m.ALPDJunkPriceMinimumFilterOnOff = 1;
             m.ALPDJunkPriceMinimumFilterValue = 89;
         },
         true},
        // Only the newest close counts, whatever the earlier ones are.
        {"junk maximum 88.5",
         [](QuintaroAnalysis& m) {
             // Closes 50 to 88 lie below 88.5, but the newest close of 89 is above it, so the file
             // fails: only the newest close is compared.
             m.ALPDJunkPriceMaximumFilterOnOff = 1;
             m.ALPDJunkPriceMaximumFilterValue = 88.5;
         },
         false},
        {"newest date",
         [](QuintaroAnalysis& m) {
             m.ALPDNewestDataDateValidationFilterOnOff = 1;
             m.ALPDNewestDataDateValidationFilterValue = tradingDay(40) + 0.5;
         },
         true},
        {"up/down ratio 100",
         [](QuintaroAnalysis& m) {
             m.UpDwTicksFilterOnOff = 1;
             m.UpDwTicksFilterValue = 100;
         },
         true},
    };
    // The file is written once. selectFile loads it again for each case, after that case's
    // settings are applied.
    addFile("ABC.csv", risingDays(40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf->DefaultValuesVariableCalculation();
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        c.setUp(*mf);
        selectFile("ABC.csv");
        shown.clear();
        MainControl(*mf);
        EXPECT_EQ(shown.last() == completedText(), c.passes) << shown.last().toStdString();
    }
}

// The rejection text is written to ErrorFileName as Latin-1 with a CR LF ending, and the same text
// is also shown on the status line.
TEST_F(PriceFilters, TheNewestDateRejectionIsLoggedWithThePricePath) {
    addFile("ABC.csv", risingDays(30));
    selectFile("ABC.csv");
    mf->CurrentPriceFilePath = dataFolder + "/ABC.csv";
    mf->ErrorFileName = file("errors.txt");
    mf->ALPDNewestDataDateValidationFilterOnOff = 1;
    mf->ALPDNewestDataDateValidationFilterValue = tradingDay(31);
    MainControl(*mf);
    const QString text = "Newest Date Data does not match the filter value. " + dataFolder + "/ABC.csv";
    EXPECT_EQ(readAll(file("errors.txt")), (text + "\r\n").toLatin1());
    EXPECT_TRUE(shown.contains(text));
}

TEST_F(PriceFilters, TheVolumeFilterAveragesTheNewestPartOfTheHistory) {
    // 300 days; only the newest 30 (10 %) trade 1000 shares at 100, the older ones far more.
    std::vector<Day> days(300, Day{100, 101, 99, 100, 1e9});
    for (int i = 270; i < 300; ++i)
        days[i].volume = 1000;
    addFile("VOL.csv", days);
    mf->PeriodenToAnalyseOnOff = 0;
    mf->ALPDVolumeFilterOnOff = 1;
    mf->ALPDFilterVolumeTimeSpan = 10;
    mf->ALPDTransactionBlockInPointsFilterValue = 5000; // 5 % of the average turnover of 100000
    // The limit is changed and the file selected again for each pass, so both runs see the same
    // data.
    for (auto [limit, passes] : {std::pair{5.0, true}, std::pair{4.99, false}}) {
        mf->ALPDTBIPMustBeLessThanXProFromAvrgVolume = limit;
        selectFile("VOL.csv");
        shown.clear();
        MainControl(*mf);
        EXPECT_EQ(shown.last() == completedText(), passes) << limit;
    }
}

TEST_F(PriceFilters, AVolumeSpanBeyondTheHistoryCountsTheMissingDaysAsNoTurnover) {
    // 300 days of 1000 shares at 100: a turnover of 100000 a day, 3e7 in all. A block of 5000 is
    // 5 % of the daily average over the history itself.
    addFile("VOL.csv", std::vector<Day>(300, Day{100, 101, 99, 100, 1000}));
    mf->PeriodenToAnalyseOnOff = 0;
    mf->ALPDVolumeFilterOnOff = 1;
    mf->ALPDTransactionBlockInPointsFilterValue = 5000;
    struct Case {
        double spanInProcent;
        double limit;
        bool passes;
    };
    // 200 % divides by 600 days: an average of 50000, a block share of 10 %. A span that a profile
    // may hold, 1e12 %, divides by 3e12 days: an average of 1e-5, a share of 5e10 %.
    for (const Case& c :
         {Case{200, 10, true}, Case{200, 9.99, false}, Case{1e12, 5e10, true}, Case{1e12, 4.99e10, false}}) {
        // The days past the file's history add nothing to the sum but still count in the divisor.
        mf->ALPDFilterVolumeTimeSpan = c.spanInProcent;
        mf->ALPDTBIPMustBeLessThanXProFromAvrgVolume = c.limit;
        selectFile("VOL.csv");
        shown.clear();
        MainControl(*mf);
        EXPECT_EQ(shown.last() == completedText(), c.passes) << c.spanInProcent << " " << c.limit;
    }
}

// Each case makes one divisor zero: a series that never moves, a span of no days, closes of zero,
// a single day, and percent prices of a flat series. The run must still complete, add a log entry
// holding kDivisorZero, keep every price finite, and write no infinity or NaN text to the
// trade-able filter file.
TEST_F(PriceFilters, UnguardedDivisionsNeitherCrashNorWriteNotANumber) {
    struct Case {
        const char* name;
        std::vector<Day> days;
        std::function<void(frmZZMainframe&)> setUp;
    };
    const std::vector<Day> flat(30, Day{10, 10, 10, 10, 500});
    const Case cases[] = {
        {"gap filter on a series that never moves", flat,
         [](QuintaroAnalysis& m) {
             m.TradeAbleProMethodeGapFilterOnOff = 1;
             m.TradeAbleProMethodeFilterValue = 0;
         }},
        {"volume filter over no day", risingDays(30),
         [](QuintaroAnalysis& m) {
             m.ALPDVolumeFilterOnOff = 1;
             m.ALPDFilterVolumeTimeSpan = 0;
         }},
        {"volume filter without turnover", std::vector<Day>(30, Day{0.5, 1, 0.25, 0, 500}),
         [](QuintaroAnalysis& m) { m.ALPDVolumeFilterOnOff = 1; }},
        {"gap-day share of a single day",
         {Day{10, 11, 9, 10, 100}},
         [](QuintaroAnalysis& m) {
             m.TradeAbleProMethodeGapFilterOnOff = 1;
             m.TradeAbleProMethodeFilterValue = 1000;
         }},
        {"percent prices of a flat series", flat, [](QuintaroAnalysis& m) { m.PricesInProcentOnOff = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf->DefaultValuesVariableCalculation();
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        c.setUp(*mf);
        // The file is removed first, so the line read after the run can only come from this case.
        QFile::remove(tradeAbleFilterFile());
        addFile("ABC.csv", c.days);
        selectFile("ABC.csv");
        // The message number taken before the run lets the check after it see that a new log entry
        // was added.
        const double logged = centralCalculation().messageNumber();
        shown.clear();
        MainControl(*mf);

        EXPECT_EQ(shown.last(), completedText());
        EXPECT_GT(centralCalculation().messageNumber(), logged);
        EXPECT_TRUE(centralCalculation().logText().contains(kDivisorZero));
        for (int d = 1; d <= mf->PeriodenCounter; ++d)
            for (const auto* s : {&mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK})
                ASSERT_TRUE(std::isfinite((*s)[d])) << d;
        const QByteArray line = readAll(tradeAbleFilterFile());
        EXPECT_FALSE(line.contains("INF") || line.contains("nan") || line.contains("NaN"))
            << line.constData();
    }
}

// A single day has no day-to-day move, and its share is written as 0 in the line format "name,
// share" with a CR LF ending.
TEST_F(PriceFilters, TheGapDayShareOfASingleDayIsWrittenAsZero) {
    addFile("ONE.csv", {Day{10, 11, 9, 10, 100}});
    selectFile("ONE.csv");
    mf->TradeAbleProMethodeGapFilterOnOff = 1;
    mf->TradeAbleProMethodeFilterValue = 1000;
    MainControl(*mf);
    EXPECT_EQ(readAll(tradeAbleFilterFile()), QByteArray("ONE.csv, 0\r\n"));
}

// Half of the 20 day-to-day moves gap up: the share 50 is drawn as a flat yellow line halfway up
// ScreenIndicator, from day 3 to the newest day.
TEST_F(PriceFilters, TheGapDayShareIsDrawnAsAFlatLineOnTheIndicatorScreen) {
    // Highs sit 0.5 above the close. A rise of 2 opens 1.5 above the day before's high, while a
    // rise of 0.5 opens level with it. The 20 moves alternate, so 10 gap and the share is 50.
    std::vector<Day> days;
    double close = 50;
    for (int i = 0; i < 21; ++i) {
        days.push_back({close, close + 0.5, close - 0.5, close, 1000});
        close += i % 2 == 0 ? 2 : 0.5; // a rise of 2 leaves a gap over the day before, 0.5 none
    }
    addFile("GAP.csv", days);
    selectFile("GAP.csv");
    // At a height of 101 pixels the middle row is 50. The full run below loads the 21 days with
    // the gap filter still off.
    mf->ScreenIndicator.resize(210, 101);
    MainControl(*mf);
    ASSERT_EQ(mf->PeriodenCounter, 21);

    // The screen is cleared and the filter called directly, so only the filter's own drawing is
    // left in the image.
    mf->ScreenIndicator.cls();
    mf->TradeAbleProMethodeGapFilterOnOff = 1;
    QFile::remove(tradeAbleFilterFile());
    TradeAbleGapFilterCalculation(*mf);
    EXPECT_EQ(readAll(tradeAbleFilterFile()), QByteArray("GAP.csv, 50\r\n"));

    const QImage& image = mf->ScreenIndicator.image();
    std::set<int> rows;
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qbColorRgb(14)) {
                rows.insert(y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_EQ(rows.size(), 1u) << "one flat line";
    EXPECT_NEAR(*rows.begin(), image.height() / 2, 1);
    // Scale width 21 + 21 / 100 x 20 days on 210 pixels: day 3 at 45, day 21 at 170.
    const double perDay = image.width() / (21 + 21.0 / 100 * mf->RightEdgeFreeSpace);
    EXPECT_NEAR(left, 3 * perDay, 2);
    EXPECT_NEAR(right, 21 * perDay, 2);

    // Switched off, nothing is drawn.
    mf->ScreenIndicator.cls();
    mf->TradeAbleProMethodeGapFilterOnOff = 0;
    TradeAbleGapFilterCalculation(*mf);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(mf->ScreenIndicator.image().pixel(x, y), qbColorRgb(14));
}

// With 19 days the scroll bars keep their earlier values. From 20 days on, both bars get the day
// count as their maximum and a twentieth of it as their page step, so 1050 days gives 52.5,
// rounded to 52.
TEST_F(PriceFilters, TheScrollBarsTakeTheLoadedDaysFromTwentyDaysOn) {
    mf->HScroll1->setMaximum(500);
    mf->HScroll1->setPageStep(7);
    ChartDateScrollMainControl(*mf, 19);
    EXPECT_EQ(mf->HScroll1->maximum(), 500);
    EXPECT_EQ(mf->HScroll1->pageStep(), 7);
    ChartDateScrollMainControl(*mf, 20);
    for (QScrollBar* bar : {mf->HScroll1, mf->HScroll2}) {
        EXPECT_EQ(bar->maximum(), 20);
        EXPECT_EQ(bar->pageStep(), 1);
    }
    ChartDateScrollMainControl(*mf, 1050); // 52.5: the half goes to the even neighbour
    EXPECT_EQ(mf->HScroll2->pageStep(), 52);
    EXPECT_EQ(shown.last(), "Chart Date Scroll Main Control calculation, completed");
}

// Indexes 9 to 20 each rise by 1, and indexes 21 to 29 stay flat. The newest 21 days therefore
// hold 12 rises and 9 unchanged closes, and 100 x 12 / 21 gives 57.14 %. Counting the flat days as
// down days is what gives 57.14 and not 100.
TEST_F(PriceFilters, TheUpDownRatioCountsAnUnchangedCloseAsADownDay) {
    // 12 up days among the newest 21 (the rest unchanged): 57.14 %.
    std::vector<Day> days = risingDays(30);
    for (int i = 9; i < 30; ++i)
        days[i].close = days[i - 1].close + (i < 21 ? 1 : 0);
    addFile("UPS.csv", days);
    selectFile("UPS.csv");
    mf->UpDwTicksFilterOnOff = 1;
    mf->UpDwTicksFilterValue = 50;
    MainControl(*mf);
    EXPECT_EQ(shown.last(), "Up Down Ratio Filter Applied; Up Dw Ratio :  57.14%");
}

// The filter computes the ratio with the volume family's own calculation, without drawing: its
// status texts and those of its averages and smoothing, no label and no line. A ratio at the
// threshold passes, one above it leaves the file out.
TEST_F(PriceFilters, TheUpDownRatioFilterRunsTheFamilysCalculationWithoutDrawing) {
    std::vector<Day> days = risingDays(30);
    for (int i = 9; i < 30; ++i)
        days[i].close = days[i - 1].close + (i < 21 ? 1 : 0);
    addFile("UPS.csv", days);
    selectFile("UPS.csv");
    mf->UpDwTicksFilterOnOff = 1;
    mf->UpDwTicksFilterValue = 50;
    // The label is set beforehand, so still reading "before" afterwards proves that the filter
    // wrote no value label.
    mf->showValueLabel(ValueLabel::IndicatorValue1, "before");
    shown.clear();
    MainControl(*mf);
    // The check covers everything from the family's start text to the end. Texts shown earlier in
    // the run are ignored.
    const qsizetype start = shown.indexOf("Up Down Tick calculation ...");
    ASSERT_GE(start, 0);
    const QStringList expected = {"Up Down Tick calculation ...",
                                  "Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed",
                                  "Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed",
                                  "Smooth Function calculation ...",
                                  "Smooth Function calculation, completed",
                                  "Up Down Tick calculation, completed",
                                  "Up Down Ratio Filter Applied; Up Dw Ratio :  57.14%"};
    EXPECT_EQ(shown.mid(start), expected);
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue1).text, "before");
    const QImage indicator = mf->ScreenIndicator.image();
    // Every pixel must equal the top-left one, meaning the indicator screen stayed blank.
    for (int y = 0; y < indicator.height(); ++y)
        for (int x = 0; x < indicator.width(); ++x)
            ASSERT_EQ(indicator.pixel(x, y), indicator.pixel(0, 0)) << "nothing drawn";

    // A threshold equal to the exact ratio of 12 in 21 lets the file pass.
    mf->UpDwTicksFilterValue = 100.0 * 12 / 21;
    shown.clear();
    MainControl(*mf);
    EXPECT_EQ(shown.last(), completedText());
}

TEST_F(PriceFilters, TheTickerInfoLookUpComparesWithoutCaseAndTheLastFourCharacters) {
    mf->TickerInfoTable.assign(3, TickerInfoRow{});
    // Row 2 is filled and TickerInfoRowCount is 2. "BMW.csv" minus its last four characters is
    // "BMW", and it matches "bmw" regardless of letter case. The first call's info replaces the
    // "x" with all 11 fields, each followed by the separator.
    mf->TickerInfoTable[2] = {"a", "bmw", "c", "d", "e", "f", "DAX", "h", "i", "j", "k"};
    mf->TickerInfoRowCount = 2;
    QString info = "x";
    double row = -1;
    LookUpTickerInfo(*mf, info, "BMW.csv", ";", row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(info, "a;bmw;c;d;e;f;DAX;h;i;j;k;");

    info.clear();
    LookUpTickerInfo(*mf, info, "VOW.csv", ",", row);
    // With no match, the row is set to 0 and each of the 11 fields reads "NO DATA FOUND" followed
    // by the separator.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(info, QString("NO DATA FOUND,").repeated(11));

    int16_t skip = 0;
    mf->aFileName = "BMW.csv";
    mf->PLPDTickerMustBeMemberOfIndexFilterValue = "DAX";
    // Row 2's index field is "DAX", so a DAX filter leaves skip at 0. "S&P 500" does not match,
    // and the call sets skip to -1.
    TickerMemberOfIndexFilter(*mf, 1, skip);
    EXPECT_EQ(skip, 0);
    mf->PLPDTickerMustBeMemberOfIndexFilterValue = "S&P 500";
    TickerMemberOfIndexFilter(*mf, 1, skip);
    EXPECT_EQ(skip, -1);
}

// 101 closes of 2 sum to 202, and dividing by 100 gives 2.02. With 200 passed as the length, only
// indexes 100 to 150 are written, and the entries on either side keep -1.
TEST(CentredCloseAverage, SumsOneHundredAndOneClosesAroundEachDayDividedByOneHundred) {
    std::vector<double> close(400, 2.0), out(400, -1.0);
    CentredCloseAverageCalculation(close, 200, out);
    EXPECT_EQ(out[99], -1);
    EXPECT_DOUBLE_EQ(out[100], 2.02);
    EXPECT_DOUBLE_EQ(out[150], 2.02);
    EXPECT_EQ(out[151], -1);
}
