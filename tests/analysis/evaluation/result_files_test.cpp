// The result-file writers: header and per-ticker line, formatted prediction values, the signal
// name counter and the long / short alert lines; nothing is written to a file the user did not
// choose.
#include "analysis/evaluation/result_files.h"
#include "platform/files.h"
#include "platform/system.h"
#include "walk_forward_fixture.h"
#include <QFile>

using namespace walk_forward_test;

namespace {

class ResultFiles : public WalkForwardTest {
protected:
    // Index 0 of each prediction array is never read. The line test finds the values at index 1 as
    // fields 36 and 37.
    ResultFiles() {
        setPrices({{10, 10}, {11, 12.5}});
        mf->PeriodenCounter = 2;
        mf->HighestVolumeK = 1000;
        mf->HS = ",";
        values.countPrediction = {0, 1.26};
        values.closePrediction = {0, 12.3456};
    }
    QStringList lines(const QString& path) {
        QStringList out;
        // After QFile::remove, a missing file reads as no lines, which
        // ModeDecidesWhetherALineIsAppended relies on.
        platform::readLines(path, out, platform::kListFileLimit);
        return out;
    }
    evaluation::ResultLineValues values;
};

TEST_F(ResultFiles, NothingIsWrittenToAFileTheUserDidNotChoose) {
    // An empty name and "Specify" both count as not chosen. Neither writer shows status text or
    // beeps, and the alert call given that name creates no file.
    for (const QString& name : {QString(), QStringLiteral("Specify")}) {
        mf->ResultFileName = name;
        mf->WriteTodaySignalOnOff = 3;
        shown.clear();
        const uint64_t beeps = platform::beepCount();
        evaluation::WriteResultFileHeader(*mf, ";");
        evaluation::WriteResultsToFile(*mf, values, "Rule", ";", 3);
        EXPECT_TRUE(shown.isEmpty()) << name.toStdString();
        EXPECT_EQ(platform::beepCount(), beeps);
        std::vector<double> above = {0, 5, 5}, below = {0, 1, 1};
        evaluation::WriteLongShortAlert(*mf, 0, above, below, name, "Lead", below, below, above, "Tail");
    }
    EXPECT_FALSE(QFile::exists(file("Specify")));
    EXPECT_FALSE(QFile::exists("Specify"));
    EXPECT_FALSE(evaluation::isChosenFile("Specify"));
    EXPECT_FALSE(evaluation::isChosenFile("  "));
    EXPECT_TRUE(evaluation::isChosenFile(file("results.csv")));
}

TEST_F(ResultFiles, HeaderHoldsTheFixedNamesThenTheTickerInfoColumns) {
    mf->ResultFileName = file("results.csv");
    writeAll(mf->ResultFileName, "old line\r\n");
    // Only row 1 gets info texts. Its eleven columns become header fields 53 to 63, after the 53
    // fixed names at 0 to 52.
    mf->TickerInfoTable.assign(3, mainframe::TickerInfoRow{});
    for (int c = 0; c < mainframe::kTickerInfoColumns; ++c)
        mf->TickerInfoTable[1][static_cast<size_t>(c)] = QString("Info%1").arg(c + 1);
    evaluation::WriteResultFileHeader(*mf, ";");
    const QStringList written = lines(mf->ResultFileName);
    // One line means the old contents were replaced, not appended to.
    ASSERT_EQ(written.size(), 1) << "the file is emptied first";
    const QStringList names = written[0].split(';');
    ASSERT_EQ(names.size(), 64);
    EXPECT_EQ(names[0], "aFileName");
    EXPECT_EQ(names[6], "MittelwertVolumeDDDDDD");
    EXPECT_EQ(names[18], "BestBy BestSy");
    EXPECT_EQ(names[52], "ProfitLossInPro Mit Filter");
    EXPECT_EQ(names[53], "Info1");
    EXPECT_EQ(names[63], "Info11");
}

TEST_F(ResultFiles, LineHasItsFieldsInOrderEachFollowedByTheDelimiter) {
    mf->TodaySignalDatum = "20210105";
    mf->MasterModelForwardWalkAccurancy = 62.5;
    values.AssosiatedIndexCorrelationCoefficientResult = 0.125;
    values.BestBy = 3;
    values.BestSy = -2;
    values.counters[0] = 7;
    values.FrwdLngHitRatio = 1.25;
    const QString line = evaluation::resultLine(*mf, values, "Rule", ";");
    ASSERT_TRUE(line.endsWith(';'));
    // Stripping the final delimiter leaves 63 fields. Because header field 6 has no value, header
    // field h above 6 matches line field h-1: "BestBy BestSy" (18) is f[17], and the info columns
    // (53 to 63) are f[52] to f[62].
    const QStringList f = line.left(line.size() - 1).split(';');
    ASSERT_EQ(f.size(), 63) << "no field for MittelwertVolumeDDDDDD, one prediction value each";
    EXPECT_EQ(f[0], "SYM.csv");
    EXPECT_EQ(f[1], "Rule");
    EXPECT_EQ(f[2], "20210105");
    EXPECT_EQ(f[3], " 2");
    EXPECT_EQ(f[4], " 1");
    EXPECT_EQ(f[5], " 1000");
    EXPECT_EQ(f[6], "05.01.2021");
    EXPECT_EQ(f[7], " 12.5");
    EXPECT_EQ(f[8], " .12") << "rounded half to even";
    EXPECT_EQ(f[11], " 62") << "62.5 rounds to the even 62";
    EXPECT_EQ(f[17], "  3 -2");
    EXPECT_EQ(f[20], " 7");
    EXPECT_EQ(f[36], " 1.3") << "\"#.0\" of 1.26";
    EXPECT_EQ(f[37], " 12.346") << "\"#.000\" of 12.3456";
    EXPECT_EQ(f[38], " 0");
    EXPECT_EQ(f[43], "") << "the strategy name stays empty";
    EXPECT_EQ(f[49], " 1.2");
    EXPECT_EQ(f[51], " 0");
    for (int i = 52; i < 63; ++i)
        EXPECT_EQ(f[i], "NO DATA FOUND") << i;
}

TEST_F(ResultFiles, ModeDecidesWhetherALineIsAppended) {
    mf->ResultFileName = file("results.csv");
    struct Case {
        int16_t setting, mode;
        bool writes;
    };
    // Setting 3 writes in every mode, 1 only in mode 1, 2 only in mode 2, and 0 never. The file is
    // removed before each case, so one line means that single call appended it.
    const Case cases[] = {{3, 1, true},  {3, 2, true}, {3, 7, true},  {1, 1, true},
                          {1, 2, false}, {2, 2, true}, {2, 1, false}, {0, 1, false}};
    for (const Case& c : cases) {
        QFile::remove(mf->ResultFileName);
        mf->WriteTodaySignalOnOff = c.setting;
        evaluation::WriteResultsToFile(*mf, values, "Rule", ";", c.mode);
        EXPECT_EQ(lines(mf->ResultFileName).size(), c.writes ? 1 : 0) << c.setting << " / " << c.mode;
    }
    EXPECT_TRUE(shown.contains("Write Results To File"));
}

TEST_F(ResultFiles, JoinFormattedArrayValuesFormatsReadsBackAndDelimits) {
    const std::vector<double> a = {9, 0.25, 1.2345, -2.5, 3};
    QString out = "old";
    // Each value is formatted, read back as a number and then written out again, so "#.000" of
    // 0.25 becomes " .25". The call replaces the earlier text in `out`.
    evaluation::JoinFormattedArrayValues(out, a, 1, 3, "|", "#.000");
    EXPECT_EQ(out, " .25| 1.234|-2.5|") << "1.2345 is stored below the half";
    // The end of 6 lies past the array's last index, 4, so only a[3] and a[4] are written.
    evaluation::JoinFormattedArrayValues(out, a, 3, 6, ",", "#.0");
    EXPECT_EQ(out, "-2.5, 3,");
    // A start after the end writes nothing, leaving `out` empty.
    evaluation::JoinFormattedArrayValues(out, a, 2, 1, ",", "#.0");
    EXPECT_EQ(out, "");
}

TEST_F(ResultFiles, SignalNameCounterCountsPeriodsUpToTheFirstEmptySlot) {
    mf->PeriodenCounter = 5;
    mf->PredictionTime = 1;
    evaluation::SignalResultTable t;
    t.slotCount = 3;
    t.periods = 5;
    t.cells.assign(15, QString());
    const auto set = [&](int y, int x, const char* text) { t.cells[(y - 1) * 5 + (x - 1)] = text; };
    set(1, 1, "Buy");
    set(1, 2, "Sell");
    set(2, 2, "Buy");
    set(1, 3, "Sell");
    set(3, 3, "Buy"); // behind an empty slot
    set(1, 4, "Buy");
    set(2, 4, "Buy"); // counted once per period
    set(1, 5, "Buy"); // beyond PeriodenCounter - PredictionTime
    double count = -1;
    // Periods 1 to 4 (5 minus PredictionTime) are scanned, each slot in turn until the first empty
    // one. Periods 1, 2 and 4 find "Buy"; period 3 stops at its empty slot 2 before reaching slot
    // 3. That gives 3, and the earlier -1 does not carry into the result.
    evaluation::SignalNameCounter(*mf, t, "Buy", count);
    EXPECT_EQ(count, 3);
}

TEST_F(ResultFiles, AlertLinesForLongAndShort) {
    mf->PeriodenCounter = 3;
    mf->aFileName = "SYM.csv";
    const QString alerts = file("alerts.txt");
    const std::vector<double> a = {0, 5, 1, 1}, b = {0, 5, 5, 5}, r = {0, 2, 2, 2}, s = {0, 9, 9, 9},
                              p = {0, 0, 0, 0};
    // Newest day alone: no alert.
    evaluation::WriteLongShortAlert(*mf, 0, a, b, alerts, "Lead", r, s, p, "Tail");
    EXPECT_FALSE(QFile::exists(alerts));
    // Two days back, a lies above r: a long alert.
    evaluation::WriteLongShortAlert(*mf, 2, a, b, alerts, "Lead", r, s, p, "Tail");
    EXPECT_EQ(lines(alerts), QStringList{"Lead,Long,Tail"});
    // b below r on the newest day: a short alert too.
    const std::vector<double> low = {0, 5, 5, 1};
    evaluation::WriteLongShortAlert(*mf, 2, a, low, alerts, "L", r, s, p, "T");
    EXPECT_EQ(lines(alerts), (QStringList{"Lead,Long,Tail", "L,Long,T", "L,Short,T"}));
    // A look-back reaching before day 1 reads nothing there.
    evaluation::WriteLongShortAlert(*mf, 50, p, s, alerts, "X", r, s, p, "Y");
    EXPECT_EQ(lines(alerts).size(), 3);
}

} // namespace
