/*
 * Tests the research exports: the Eye Trainer move file and its replay, signal marker levels, the
 * mirrored price file, the yearly close change file, and horizontal level lines. The procedures
 * write files under the fixture's folder or draw on ScreenMain. The tests read the files back as
 * lines, count pixels of one colour, and look for messages in shown. The replay is also run
 * through MainControl on a listed price file to show each recorded date cutting the loaded days.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/research/research_table.h"
#include "analysis/families/research/research_test_exports.h"
#include "research_study_fixture.h"
#include <QDir>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace families::research;

class TestExports : public ResearchStudyTest {
protected:
    QByteArray eyeTrainerFile() { return readAll(eyeTrainerFilePath()); }
    // Lines of a CR LF file, without the empty piece after the last line end.
    static QList<QByteArray> linesOf(const QByteArray& bytes) {
        // For example, "a\r\nb\r\n" splits into a, b and an empty piece. The empty piece is
        // dropped, and each line then loses its CR.
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (QByteArray& l : lines)
            if (l.endsWith('\r')) l.chop(1);
        return lines;
    }
};

// With a span of 3 and a delta of 10, a recorded move is a start day and the day a span later. A
// fall of 10.1 percent from 100 to 89.9 by day 3 records days 1 and 4. A fall of exactly 10
// percent records nothing.
TEST_F(TestExports, EyeTrainerRecordsFallsBeyondMoveDeltaWithinTheSpan) {
    mf->MoveTimeSpan = 3;
    mf->MoveDelta = 10;
    struct Case {
        const char* name;
        std::vector<double> closes;
        QList<QByteArray> lines; // days 1.. are 1 January 2020 on
    };
    const Case cases[] = {
        {"steady rise", {100, 101, 102, 103, 104, 105}, {}},
        {"a fall of exactly 10 %", {100, 95, 90, 100, 100, 100}, {}},
        {"a fall of 10.1 %", {100, 95, 89.9, 100, 100, 100}, {" 20200101, 20200104"}},
        // After a record the next start day is i + span + 1: day 5 falls again and is recorded too.
        {"two falls",
         {100, 80, 100, 100, 100, 50, 60, 60, 60},
         {" 20200101, 20200104", " 20200105, 20200108"}},
        // The fall into day 2 is not recorded from day 1 when days 1 + span lie beyond the loaded days.
        {"look-ahead beyond the loaded days", {100, 50, 50}, {}},
        {"a close of 0 never falls", {0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCloses(c.closes);
        EyeTrainerMoveExport(*mf);
        // The file exists even in cases without a record, so each run writes it.
        EXPECT_TRUE(QFile::exists(eyeTrainerFilePath()));
        EXPECT_EQ(linesOf(eyeTrainerFile()), c.lines);
    }
    EXPECT_TRUE(eyeTrainerFilePath().startsWith(folder.path()));
    EXPECT_TRUE(eyeTrainerFilePath().endsWith("/windows/desktop/qt/EyeTrainger.csv"));
}

TEST_F(TestExports, EyeTrainerRefusesASpanThatIsNoWholeNumberOfDays) {
    setCloses({100, 50, 50, 50});
    // A span of 0, a negative span or a fraction each leave the earlier file untouched and show
    // the message.
    for (double span : {0.0, -2.0, 2.5}) {
        writeAll(eyeTrainerFilePath(), "kept");
        mf->MoveTimeSpan = span;
        EyeTrainerMoveExport(*mf);
        EXPECT_EQ(eyeTrainerFile(), "kept") << span;
        EXPECT_TRUE(shownContains("MoveTimeSpan must be a whole number"));
    }
}

TEST_F(TestExports, EyeTrainerReplaySetsTheEndChartDateForEachStartAndEnd) {
    std::vector<std::pair<int16_t, double>> runs;
    const auto record = [&] {
        // Each call captures the manual prediction flag and date in force when the callback runs.
        runs.emplace_back(mf->ManualPredictionDateOnOff, mf->ManualPredictionDateValue);
    };
    writeAll(eyeTrainerFilePath(), " 20200101, 20200104\r\n 20200105, 20200108\r\n");
    // Two moves give four runs, the start date and then the end date of each move, each with the
    // flag set to 1.
    EXPECT_EQ(EyeTrainerReplay(*mf, record), 2);
    const std::vector<std::pair<int16_t, double>> want = {{1, vb::dateSerial(2020, 1, 1)},
                                                          {1, vb::dateSerial(2020, 1, 4)},
                                                          {1, vb::dateSerial(2020, 1, 5)},
                                                          {1, vb::dateSerial(2020, 1, 8)}};
    EXPECT_EQ(runs, want);

    struct Case {
        const char* name;
        QByteArray file;
        int replayed;
        const char* message;
    };
    const Case cases[] = {
        {"an empty file", "", 0, nullptr},
        {"a start without its end", " 20200101, 20200104\r\n 20200105\r\n", 1, "without the end date"},
        {"another delimiter", " 20200101; 20200104\r\n", 0, "unreadable after move"},
        {"no date", " 20200101, 20201304\r\n", 0, "unreadable after move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        shown.clear();
        writeAll(eyeTrainerFilePath(), c.file);
        EXPECT_EQ(EyeTrainerReplay(*mf, record), c.replayed);
        // Each replayed move yields two runs. The lines before a bad one are still replayed, as
        // the case of a start without its end shows.
        EXPECT_EQ(runs.size(), size_t(2 * c.replayed));
        if (c.message)
            EXPECT_TRUE(shownContains(c.message));
        else
            EXPECT_TRUE(shown.isEmpty());
    }
    // More than 1000 moves: the first 1000 are replayed.
    QByteArray many;
    for (int k = 0; k < 1001; ++k)
        many += " 20200101, 20200104\r\n";
    writeAll(eyeTrainerFilePath(), many);
    runs.clear();
    EXPECT_EQ(EyeTrainerReplay(*mf, record), 1000);
    EXPECT_TRUE(shownContains("more than 1000 moves"));
    // A missing file replays nothing.
    QFile::remove(eyeTrainerFilePath());
    runs.clear();
    EXPECT_EQ(EyeTrainerReplay(*mf, record), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(shownContains("Eye Trainer file missing"));
}

TEST_F(TestExports, EyeTrainerReplayCutsTheAnalysisAtEachRecordedDate) {
    listPriceFiles({{"WAVE.csv", wavyPriceFile(60, 0.3)}});
    mf->aFileName = "WAVE.csv";
    mf->CurrentPriceFilePath = mf->HistoricDataFolderVSQT + mf->aFileName;
    // MainControl loads the 60-day file first, so real dates exist to record.
    mainframe::MainControl(*mf);
    ASSERT_EQ(mf->PeriodenCounter, 60);
    const double day10 = mf->DatumK[10], day20 = mf->DatumK[20];
    writeAll(eyeTrainerFilePath(), " " + vb::formatDate(day10, "yyyymmdd").toLatin1() + ", " +
                                       vb::formatDate(day20, "yyyymmdd").toLatin1() + "\r\n");
    std::vector<double> lastDays;
    EyeTrainerReplay(*mf, [&] {
        mainframe::MainControl(*mf);
        lastDays.push_back(mf->PeriodenCounter);
    });
    // The replay runs MainControl at each recorded date, so the loaded days end at day 10 and then
    // at day 20. Afterwards the last end date stays set.
    EXPECT_EQ(lastDays, (std::vector<double>{10, 20}));
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 1);
    EXPECT_EQ(mf->ManualPredictionDateValue, day20);
}

TEST_F(TestExports, SignalMarkerLevelsBelowThePriceOfOneDay) {
    std::vector<double> prices = {0, 100, 200}, low(3, -1.0), high(3, -1.0);
    // Day 2's price of 200 gives a low level of 0.97 × 200 and a high level of 0.99 × 200. The
    // other entries keep -1.
    SignalMarkerLevels(2, low, high, prices);
    EXPECT_EQ(low, (std::vector<double>{-1, -1, 0.97 * 200}));
    EXPECT_EQ(high, (std::vector<double>{-1, -1, 0.99 * 200}));
    SignalMarkerLevels(3, low, high, prices); // beyond the series: nothing
    SignalMarkerLevels(-1, low, high, prices);
    EXPECT_EQ(low[2], 0.97 * 200);
}

TEST_F(TestExports, MirroredExportTurnsThePricesUpsideDownWithTheHighAboveTheLow) {
    setBars({{10, 12, 9, 11}, {11, 15, 10, 14}, {14, 14.5, 8, 9}});
    mf->DatumK[1] = vb::dateSerial(2021, 3, 1);
    mf->DatumK[2] = vb::dateSerial(2021, 3, 2);
    mf->DatumK[3] = vb::dateSerial(2021, 3, 3);
    // Clearing the screen first means the counted pixels come only from this export's drawing.
    mf->ScreenMain.cls();
    // Day 1's open 10, high 12, low 9 and close 11 are written as 13, 14, 11, 12. The mirrored
    // high comes from the low and the mirrored low from the high, so the high stays above the low.
    MirroredPriceExport(*mf);
    // Top 15, Bottom 8: X' = 23 - X.
    EXPECT_EQ(linesOf(readAll(mirroredPriceFilePath())),
              (QList<QByteArray>{"^EURUSD,D,20210301, 13, 14, 11, 12,1000,0",
                                 "^EURUSD,D,20210302, 12, 13, 8, 9,1000,0",
                                 "^EURUSD,D,20210303, 9, 15, 8.5, 14,1000,0"}));
    EXPECT_TRUE(mirroredPriceFilePath().endsWith("/Test.csv"));
    // Mirrored open above the mirrored close draws in 12, else 10: day 1 and 2 in 12, day 3 in 10.
    EXPECT_GT(pixelsOf(mf->ScreenMain, 12), 0);
    EXPECT_GT(pixelsOf(mf->ScreenMain, 10), 0);
    // No loaded day: reported, nothing written.
    QFile::remove(mirroredPriceFilePath());
    mf->PeriodenCounter = 0;
    MirroredPriceExport(*mf);
    EXPECT_FALSE(QFile::exists(mirroredPriceFilePath()));
    EXPECT_TRUE(shownContains("no loaded days"));
}

TEST_F(TestExports, YearlyExportSumsTheChangesIntoEachYearsDays) {
    struct Case {
        const char* name;
        std::vector<std::pair<vb::DateSerial, double>> days;
        QList<QByteArray> lines;
    };
    const auto d = [](int y, int m, int day) { return vb::dateSerial(y, m, day); };
    // Each year sums the percent changes into its days from the previous day, so the change into a
    // year's first day counts for that year. A single day has nothing to sum, and in the one-year
    // case +10 and -10 cancel.
    const Case cases[] = {
        {"one day", {{d(2020, 5, 1), 100}}, {" 2020; 0"}},
        {"one year", {{d(2020, 5, 1), 100}, {d(2020, 5, 2), 110}, {d(2020, 5, 3), 99}}, {" 2020; 0"}},
        // 2019: +10 %; 2020: the change into its first day (-50 %) and +100 %.
        {"two years",
         {{d(2019, 12, 30), 100}, {d(2019, 12, 31), 110}, {d(2020, 1, 2), 55}, {d(2020, 1, 3), 110}},
         {" 2019; 10", " 2020; 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> closes;
        for (const auto& [date, close] : c.days)
            closes.push_back(close);
        setCloses(closes);
        // DatumK is indexed from day 1.
        for (size_t i = 0; i < c.days.size(); ++i)
            mf->DatumK[i + 1] = c.days[i].first;
        YearlyCloseChangeExport(*mf);
        EXPECT_EQ(linesOf(readAll(yearlyCloseChangeFilePath())), c.lines);
    }
    EXPECT_TRUE(yearlyCloseChangeFilePath().endsWith("/Year.csv"));
}

TEST_F(TestExports, YearlyExportReportsAChangeFromACloseOfZero) {
    setCloses({100, 0, 50, 55});
    dateDays(vb::dateSerial(2020, 6, 1));
    YearlyCloseChangeExport(*mf);
    // -100 % into day 2; day 3's change from 0 is left out; +10 % into day 4.
    EXPECT_EQ(linesOf(readAll(yearlyCloseChangeFilePath())), QList<QByteArray>{" 2020;-90"});
    // The skipped change is reported by its day, with at least one beep.
    EXPECT_TRUE(shownContains("close of 0 on day 2"));
    EXPECT_GE(beeps(), 1u);
}

TEST_F(TestExports, HorizontalLevelsDrawOneLinePerLevel) {
    setCloses({90, 100, 110, 120, 95});
    struct Case {
        double from, to, step;
        int lines;
    };
    // From 100 to 110 in steps of 5, the levels 100, 105 and 110 are drawn in either direction. A
    // step pointing away from the end draws none, and equal ends draw one. A step of 0 draws none
    // but reports it.
    const Case cases[] = {
        {100, 110, 5, 3}, {110, 100, -5, 3}, {100, 110, -5, 0}, {105, 105, 1, 1}, {100, 110, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        mf->ScreenMain.setBackColor(0);
        mf->ScreenMain.cls();
        shown.clear();
        HorizontalLevelLines(*mf, c.from, c.to, c.step);
        const QImage& image = mf->ScreenMain.image();
        std::set<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFFu) == (qbColorRgb(15) & 0xFFFFFFu)) rows.insert(y);
        // Each level counts as one row holding colour-15 pixels on the screen cleared to colour 0.
        EXPECT_EQ(int(rows.size()), c.lines);
        EXPECT_EQ(shownContains("step of 0"), c.step == 0);
    }
    // A tiny step stops at the bound instead of running on.
    HorizontalLevelLines(*mf, 0, 1, 1e-9);
    // From 0 to 1, a step of 1e-9 would give a billion levels, so the procedure stops at its bound
    // and reports it.
    EXPECT_TRUE(shownContains("more than 10000 levels"));
    // No loaded day: no scale to draw in, reported once.
    mf->PeriodenCounter = 0;
    shown.clear();
    HorizontalLevelLines(*mf, 100, 110, 5);
    EXPECT_EQ(shown, QStringList{"Horizontal Level Lines : no loaded days"});
}

} // namespace
