/*
 * Tests the master index button and its reader over price files listed through the shared
 * index-studies fixture. The button averages, age by age, the closes of each listed file that has
 * at least 350 days. It fills the arrays returned by masterIndexArrays and writes them to the path
 * named in the button's own settings file. The reader parses that file back into the same arrays.
 * A further test feeds chosen arrays to the ratio step that runs inside a signal process. Every
 * test works in the fixture's directory through file().
 */
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/master_index.h"
#include "analysis/run/run_scope.h"
#include "index_studies_fixture.h"
#include <gtest/gtest.h>

namespace {

// Slot of the newest day in the arrays kept in reverse order; age a sits at slot kNewest - (a -
// 1), so age 451 is at kNewest - 450.
constexpr int kNewest = 25000;

class MasterIndex : public IndexStudiesTest {
protected:
    // Pointing the error file into the test directory lets the reader tests count its lines and
    // check that a good read writes none.
    void SetUp() override { mf->ErrorFileName = file("errors.txt"); }
    // The close of day i of the file `shift`: quarters, so that the text in the file is exact.
    static double closeOf(int i, int shift) { return 100 + ((i * 7 + shift) % 37) * 0.25 + shift; }
    // Builds `days` daily rows one calendar day apart, with open, high, low and close all equal to
    // closeOf(i, shift), a volume of 1000 and a last field 0, so each per-age average is a plain
    // mean of closeOf values.
    static QByteArray priceFile(int days, int shift) {
        QByteArray out;
        for (int i = 1; i <= days; ++i) {
            const QByteArray c = vb::cstr(closeOf(i, shift)).toLatin1();
            out += "SYM,D," + vb::formatDate(vb::dateSerial(1980, 1, 1) + i, "yyyymmdd").toLatin1() + "," +
                   c + "," + c + "," + c + "," + c + ",1000,0\r\n";
        }
        return out;
    }
    families::MasterIndexArrays& arrays() { return families::masterIndexArrays(*mf); }
    QString indexFile() { return file("Quintaro_MASTER_INDEX.txt"); }
    // Expected index line: the file count, the average four times and a weight of 1, both numbers
    // formatted with vb::str.
    static QString line(int count, double average) {
        const QString a = vb::str(average);
        return vb::str(count) + "," + a + "," + a + "," + a + "," + a + ", 1";
    }
};

TEST_F(MasterIndex, AveragesTheClosesByAgeOverTheFilesThatTakePart) {
    // C has 349 days, one short of the minimum, so only A and B take part; the three shifts keep
    // the files' closes apart.
    listPriceFiles(
        {{"A.csv", priceFile(400, 1)}, {"B.csv", priceFile(500, 2)}, {"C.csv", priceFile(349, 3)}});
    // The loaded prices are not the master index's business.
    setCloses({1, 2, 3});
    families::MasterIndexCalculation_Click(*mf);

    const QStringList lines = fileLines(indexFile());
    // The file holds only the 400 ages both A and B reach, although B alone goes back 500 days.
    ASSERT_EQ(lines.size(), 400);
    for (int i = 0; i < 400; ++i) {
        const int age = 400 - i; // oldest common age first
        // At age a each file gives its day (days + 1 - a): for age 400 that is A's day 1 and B's
        // day 101.
        const double average = (closeOf(401 - age, 1) + closeOf(501 - age, 2)) / 2;
        ASSERT_EQ(lines[i], line(2, average)) << i;
    }
    EXPECT_EQ(lines.last(), line(2, (closeOf(400, 1) + closeOf(500, 2)) / 2));
    // The arrays: ages in the sum, newest day at slot 25000 in the reversed ones.
    const families::MasterIndexArrays& a = arrays();
    EXPECT_EQ(a.MasterIndexFileCounter[kNewest], 2);
    EXPECT_EQ(a.MasterIndexFileCounter[kNewest - 450], 1); // only B reaches age 451
    EXPECT_EQ(a.MasterIndexFileCounter[kNewest - 500], 0);
    // B's day 50 is its close at age 451 (501 - 451), the only close at that age.
    EXPECT_EQ(a.MasterIndexAverage1[kNewest - 450], closeOf(50, 2));
    // CloseSum is indexed by age, not by slot.
    EXPECT_EQ(a.MasterIndexCloseSum[451], closeOf(50, 2));
    // CloseSum at age 1, where two files take part, must equal the written average, so by the end
    // of a run the age-indexed sums hold averages.
    EXPECT_EQ(a.MasterIndexAverage4[kNewest], a.MasterIndexCloseSum[1]);
    EXPECT_EQ(a.MasterIndexWeight[1], 1);
    EXPECT_EQ(a.MasterIndexWeight[kNewest], 1);

    // The button leaves the loaded series alone: the three days set before the press are still
    // there.
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_EQ(mf->CloseK[3], 3);
    EXPECT_EQ(mf->aFileName, "A.csv"); // the first entry again
    // Four messages say other work is suspended during the press, the last one reports that no
    // data is loaded, and nothing beeps.
    EXPECT_EQ(shown.last(), "No Data Loaded");
    EXPECT_EQ(shown.count("Suspended for this Action"), 4);
    EXPECT_EQ(beeps(), 0u);

    // A second press over the same list writes the same file.
    const QByteArray first = readAll(indexFile());
    // Identical bytes show that the second press does not add onto the first run's sums.
    families::MasterIndexCalculation_Click(*mf);
    EXPECT_EQ(readAll(indexFile()), first);
}

TEST_F(MasterIndex, MinimumHistoryOf350Days) {
    struct Case {
        int days;
        int lines;
        const char* first;
    };
    // 349 days is below the minimum; 350 is the least that takes part, giving one line per age
    // with day 1 as the oldest.
    const Case cases[] = {
        {349, 25000, " 0, 0, 0, 0, 0, 1"}, // nothing takes part: every slot has the count 0
        {350, 350, nullptr},
    };
    for (const Case& c : cases) {
        listPriceFiles({{"A.csv", priceFile(c.days, 1)}});
        families::MasterIndexCalculation_Click(*mf);
        const QStringList lines = fileLines(indexFile());
        ASSERT_EQ(lines.size(), c.lines) << c.days;
        EXPECT_EQ(lines.first(), c.first ? QString(c.first) : line(1, closeOf(1, 1))) << c.days;
        QFile::remove(file("data/A.csv"));
    }
    // An empty list writes the 25000 lines of nothing as well.
    listPriceFiles({});
    families::MasterIndexCalculation_Click(*mf);
    EXPECT_EQ(fileLines(indexFile()).size(), 25000);
}

TEST_F(MasterIndex, ThePathIsASettingOfItsOwn) {
    listPriceFiles({{"A.csv", priceFile(350, 1)}});
    // First use: the settings file is made with the default.
    EXPECT_EQ(families::masterIndexFilePath(), indexFile());
    EXPECT_EQ(fileLines(file("QuintaroMasterIndexSettings.txt")),
              QStringList({"MasterIndexFile", "Quintaro_MASTER_INDEX.txt"}));
    struct Case {
        QString setting;
        QString path;
    };
    // A relative setting lands under the test directory; a Windows path loses its drive and has
    // its backslashes turned into folders below the test directory; an absolute path stays as it
    // is; a blank setting falls back to the default.
    const Case cases[] = {
        {"indices/market.txt", file("indices/market.txt")},
        {"c:\\windows\\desktop\\qt\\Quintaro_MASTER_INDEX.txt",
         file("windows/desktop/qt/Quintaro_MASTER_INDEX.txt")},
        {file("elsewhere.txt"), file("elsewhere.txt")},
        {"  ", indexFile()},
    };
    for (const Case& c : cases) {
        writeAll(file("QuintaroMasterIndexSettings.txt"),
                 ("MasterIndexFile\r\n" + c.setting + "\r\n").toLatin1());
        EXPECT_EQ(families::masterIndexFilePath(), c.path) << c.setting.toStdString();
        // Removing the target first makes the line count prove that this press wrote it.
        QFile::remove(c.path);
        families::MasterIndexCalculation_Click(*mf);
        EXPECT_EQ(fileLines(c.path).size(), 350) << c.setting.toStdString();
        // The reader uses the same setting.
        EXPECT_TRUE(families::MasterIndexFileReader(*mf)) << c.setting.toStdString();
    }
}

TEST_F(MasterIndex, AFileThatCannotBeWrittenIsKeptAndReportedOnce) {
    listPriceFiles({{"A.csv", priceFile(350, 1)}});
    writeAll(indexFile(), "earlier\r\n");
    {
        // A zero file size limit makes every write fail, as on a full disk, until the scope ends.
        const ScopedZeroFileSizeLimit fullDisk;
        families::MasterIndexCalculation_Click(*mf);
    }
    // The earlier index survives the failed write.
    EXPECT_EQ(readAll(indexFile()), "earlier\r\n");
    EXPECT_EQ(shown.filter("Could Not Write to Result File : ").size(), 1);
    EXPECT_EQ(shown.last(), "Could Not Write to Result File : " + indexFile());
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(MasterIndex, RefusedWhileARunIsInProgress) {
    listPriceFiles({{"A.csv", priceFile(350, 1)}});
    {
        // While a RunScope is alive the press is refused: it writes no file and shows the refusal
        // text.
        const mainframe::RunScope running(*mf);
        families::MasterIndexCalculation_Click(*mf);
    }
    EXPECT_FALSE(QFile::exists(indexFile()));
    EXPECT_EQ(shown.last(), mainframe::runRefusedText());
}

TEST_F(MasterIndex, TheReaderReadsBackWhatTheButtonWrote) {
    listPriceFiles({{"A.csv", priceFile(400, 1)}, {"B.csv", priceFile(500, 2)}});
    families::MasterIndexCalculation_Click(*mf);
    // A copy of what the button left, taken before the live arrays are cleared, is what the
    // read-back is compared against.
    const families::MasterIndexArrays written = arrays();
    families::MasterIndexArrays& a = arrays();
    a = families::MasterIndexArrays{};
    ASSERT_TRUE(families::MasterIndexFileReader(*mf));
    for (int slot = kNewest - 399; slot <= kNewest; ++slot) {
        // The 400 written lines cover slots kNewest - 399 to kNewest.
        ASSERT_EQ(a.MasterIndexFileCounter[size_t(slot)], 2) << slot;
        ASSERT_EQ(a.MasterIndexAverage4[size_t(slot)], written.MasterIndexAverage4[size_t(slot)]) << slot;
        ASSERT_EQ(a.MasterIndexAverage2[size_t(slot)], written.MasterIndexAverage2[size_t(slot)]) << slot;
        // The reader puts the file's first average column into CloseSum, which the button filled
        // from Average1.
        ASSERT_EQ(a.MasterIndexCloseSum[size_t(slot)], written.MasterIndexAverage1[size_t(slot)]) << slot;
        ASSERT_EQ(a.MasterIndexWeight[size_t(slot)], 1) << slot;
    }
    // Slots the file does not cover hold no index: 999 stands in for it.
    EXPECT_EQ(a.MasterIndexAverage4[kNewest - 400], 999);
    EXPECT_EQ(a.MasterIndexAverage4[0], 999);
    EXPECT_FALSE(QFile::exists(file("errors.txt")));
}

TEST_F(MasterIndex, TheReaderIsBoundedAndRefusesWhatIsNoMasterIndex) {
    // 25,003 lines: the first 25,001 fill slots 0 to 25000; what follows is not read.
    QByteArray big;
    for (int i = 0; i < 25001; ++i)
        big += " 3, 5, 6, 7, " + QByteArray::number(i + 1) + ", 1\r\n";
    writeAll(indexFile(), big + "not, a, line\r\n 1, 1, 1, 1, 1, 1\r\n");
    ASSERT_TRUE(families::MasterIndexFileReader(*mf));
    EXPECT_EQ(arrays().MasterIndexAverage4[0], 1);
    EXPECT_EQ(arrays().MasterIndexAverage4[kNewest], 25001);
    EXPECT_EQ(arrays().MasterIndexFileCounter[kNewest], 3);

    // Each bad file below must leave the arrays as this good read set them, and must add exactly
    // one line to errors.txt.
    const families::MasterIndexArrays before = arrays();
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The count is refused above a 16-bit Integer's 32767; the endless line has 5000 digits and no
    // line end.
    const Case cases[] = {
        {"a word", " 2, 5, 5, 5, 5, 1\r\n 2, 5, five, 5, 5, 1\r\n"},
        {"five fields", " 2, 5, 5, 5, 5\r\n"},
        {"seven fields", " 2, 5, 5, 5, 5, 1, 1\r\n"},
        {"a count beyond an Integer", " 40000, 5, 5, 5, 5, 1\r\n"},
        {"an empty field", " 2, , 5, 5, 5, 1\r\n"},
        {"an endless line", QByteArray(5000, '1')},
    };
    int errors = 0;
    for (const Case& c : cases) {
        writeAll(indexFile(), c.content);
        EXPECT_FALSE(families::MasterIndexFileReader(*mf)) << c.what;
        EXPECT_EQ(fileLines(file("errors.txt")).size(), ++errors) << c.what;
        // The arrays stay unchanged even in the first case, whose first line is good, so no slot
        // is written from a file that later fails.
        EXPECT_EQ(arrays().MasterIndexAverage4, before.MasterIndexAverage4) << c.what;
        EXPECT_EQ(arrays().MasterIndexFileCounter, before.MasterIndexFileCounter) << c.what;
    }
    // A missing file, and a FIFO that would never end, are reported the same way.
    QFile::remove(indexFile());
    EXPECT_FALSE(families::MasterIndexFileReader(*mf));
    // The FIFO case runs only when makeFifo succeeds.
    if (makeFifo(indexFile())) {
        EXPECT_FALSE(families::MasterIndexFileReader(*mf));
    }
    const QStringList log = fileLines(file("errors.txt"));
    // At least errors + 1 lines: the missing file adds one, and the FIFO one more when it was
    // made; every line has the same text.
    EXPECT_GE(log.size(), errors + 1);
    for (const QString& l : log)
        EXPECT_EQ(l, "MasterIndexFile Not Found");
}

TEST_F(MasterIndex, RatioOfTheFileToTheIndex) {
    families::MasterIndexArrays& a = arrays();
    std::vector<double> closes;
    for (int d = 1; d <= 400; ++d)
        closes.push_back(50 + (d % 11) * 0.5);
    setCloses(closes);
    for (int slot = 0; slot <= kNewest; ++slot)
        a.MasterIndexAverage4[size_t(slot)] = 20 + (slot % 13) * 0.25;
    families::MasterIndexCalculation_InSignalProcess(*mf);
    for (int d = 2; d <= 400; ++d) {
        // Day d lies m = 400 - d days before the newest loaded day and is matched with index slot
        // kNewest - m, so day 400 meets kNewest.
        const int m = 400 - d;
        // Each ratio is the day's close over its index value, divided by the previous day's close
        // over its index value; for d = 400 that is (CloseK[400] / Average4[kNewest]) /
        // (CloseK[399] / Average4[kNewest - 1]).
        const double want = (mf->CloseK[size_t(d)] / a.MasterIndexAverage4[size_t(kNewest - m)]) /
                            (mf->CloseK[size_t(d - 1)] / a.MasterIndexAverage4[size_t(kNewest - 1 - m)]);
        ASSERT_EQ(a.MasterIndexRatio[size_t(d)], want) << d;
    }
    // Day 1 has no previous day and keeps 0.
    EXPECT_EQ(a.MasterIndexRatio[1], 0);

    // Fewer than 350 days: only slot 0 is set.
    a.MasterIndexRatio[0] = 7;
    // With 349 loaded days, one short of the 350 minimum, the step only clears slot 0.
    mf->PeriodenCounter = 349;
    families::MasterIndexCalculation_InSignalProcess(*mf);
    EXPECT_EQ(a.MasterIndexRatio[0], 0);

    // An index value of 0 in reach (a file longer than the index covers) would divide by zero.
    mf->PeriodenCounter = 400;
    const std::vector<double> ratio = a.MasterIndexRatio;
    // Slot kNewest - 398 is the index value for day 2 (m = 398).
    a.MasterIndexAverage4[kNewest - 398] = 0;
    families::MasterIndexCalculation_InSignalProcess(*mf);
    // The ratios keep their earlier values, so the zero is caught before any slot is written; one
    // message and one beep report it.
    EXPECT_EQ(a.MasterIndexRatio, ratio);
    EXPECT_EQ(shown.last(),
              "Master Index Ratio calculation: the master index or the close is 0 at day 3, no ratio "
              "is computed");
    EXPECT_EQ(beeps(), 1u);
}

} // namespace
