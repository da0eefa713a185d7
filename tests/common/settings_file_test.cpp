/*
 * Exercises ReadSettingsFromFile, which finds a key line in a profile and converts the line after
 * it into the variable's type. The tests pin down the lookup rules: an exact match, the first
 * match from the top wins, and value lines are matched as keys too. They also cover the log lines
 * and beeps each lookup writes, conversions that leave the variable unchanged when they fail, all
 * three line endings, independence from the locale, and reading again after the file changes.
 * SettingsFileSnapshot is held to answering and logging exactly as reading by path does. The
 * shared cc keeps its log across the calls within one test.
 */
#include "common/central_calculation.h"
#include "common_test_util.h"
#include "test_support.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <clocale>

class SettingsFileTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    // Writes the bytes to a file named by the fixture's file helper and returns its path; the
    // default name lets a test keep rewriting the same profile.
    QString writeProfile(const QByteArray& bytes, const QString& name = "profile.csv") {
        const QString p = file(name);
        writeAll(p, bytes);
        return p;
    }
};

TEST_F(SettingsFileTest, FirstLineFromTheTopWinsValueLinesIncluded) {
    const QString p = writeProfile("A\r\nB\r\nB\r\n5\r\n");
    QString s = "old";
    cc.ReadSettingsFromFile("B", s, p);
    EXPECT_EQ(s, "B");
    cc.ReadSettingsFromFile("A", s, p);
    EXPECT_EQ(s, "B");
    int16_t n = 0;
    writeAll(p, "X\r\n1\r\nX\r\n2\r\n");
    cc.ReadSettingsFromFile("X", n, p);
    EXPECT_EQ(n, 1);
}

TEST_F(SettingsFileTest, OneLookUpLogsItsStepsWithoutABeepOnSuccess) {
    // The blank before 12 is accepted by the integer conversion.
    const QString p = writeProfile("AutoEndDay\r\n 12\r\n");
    int16_t v = 0;
    BeepCounter beeps;
    cc.ReadSettingsFromFile("AutoEndDay", v, p);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(logMessages(cc),
              QStringList({"Reading setting from file, calculation ...", "File Exister calculation ...",
                           "File Exister calculation, completed",
                           "Reading setting from file calculation, completed"}));
    EXPECT_EQ(beeps.count(), 5u); // the log's start text and four lines
}

TEST_F(SettingsFileTest, MissingKeyFileOrValueLeavesTheVariableUnchanged) {
    // The file ends on LastKey with no line break, so that key has no value line after it.
    const QString p = writeProfile("AutoEndDay\r\n5\r\nLastKey");
    struct Case {
        const char* key;
        QString path;
        QString lastMessage;
    };
    const QString notFound =
        "Reading setting from file calculation, completed. Setting variable problably not found.";
    const Case cases[] = {
        {"Missing", p, notFound},
        {"autoendday", p, notFound},  // letter case counts
        {"AutoEndDay ", p, notFound}, // so do blanks
        {"LastKey", p, notFound},     // a key without a value line
        {"AutoEndDay", file("none.csv"), "File not found : " + file("none.csv")},
    };
    // A fresh CentralCalculation for each case keeps every log limited to that case's own lookup.
    for (const Case& c : cases) {
        CentralCalculation fresh;
        int16_t v = 7;
        BeepCounter beeps;
        fresh.ReadSettingsFromFile(c.key, v, c.path);
        EXPECT_EQ(v, 7) << c.key;
        EXPECT_EQ(logMessages(fresh).last(), c.lastMessage) << c.key;
        // A failed lookup beeps at least twice; the exact count is left open.
        EXPECT_GE(beeps.count(), 2u) << c.key;
    }
    CentralCalculation fresh;
    int16_t v = 7;
    // For a missing file, the existence check logs its error line before it completes, and the
    // read then ends with a not-found line in place of its completed line.
    fresh.ReadSettingsFromFile("AutoEndDay", v, file("none.csv"));
    EXPECT_EQ(logMessages(fresh),
              QStringList({"Reading setting from file, calculation ...", "File Exister calculation ...",
                           "Error. File does not exist. File name : " + file("none.csv"),
                           "File Exister calculation, completed", "File not found : " + file("none.csv")}));
}

TEST_F(SettingsFileTest, ValuesConvertToTheVariablesTypeOrLeaveItUnchanged) {
    const QString p =
        writeProfile("Int\r\n 42\r\nHalf\r\n2.5\r\nHalfUp\r\n3.5\r\nBig\r\n40000\r\nWord\r\nabc\r\n"
                     "Dbl\r\n-.25\r\nComma\r\n1,5\r\nExp\r\n1E3\r\nEmpty\r\n\r\nT\r\nTrue\r\nF\r\nfalse\r\n"
                     "Num\r\n-1\r\nDate\r\n31/12/2005\r\nIso\r\n2005-01-03\r\n");
    struct IntCase {
        const char* key;
        int16_t expected;
    };
    // int16_t rounds half to even, so 2.5 gives 2 and 3.5 gives 4. 40000 lies beyond the int16_t
    // range, so Big leaves the 7; a word, an empty value and 1,5 also fail and leave it unchanged.
    for (const IntCase c :
         {IntCase{"Int", 42}, IntCase{"Half", 2}, IntCase{"HalfUp", 4}, IntCase{"Big", 7}, IntCase{"Word", 7},
          IntCase{"Empty", 7}, IntCase{"Exp", 1000}, IntCase{"Comma", 7}}) {
        int16_t v = 7;
        cc.ReadSettingsFromFile(c.key, v, p);
        EXPECT_EQ(v, c.expected) << c.key;
    }
    struct DoubleCase {
        const char* key;
        double expected;
    };
    // For double, 1,5 is refused rather than read with a decimal comma, while -.25 and 1E3 are
    // read.
    for (const DoubleCase c : {DoubleCase{"Dbl", -0.25}, DoubleCase{"Comma", 9.5}, DoubleCase{"Word", 9.5},
                               DoubleCase{"Int", 42}, DoubleCase{"Exp", 1000}}) {
        double v = 9.5;
        cc.ReadSettingsFromFile(c.key, v, p);
        EXPECT_EQ(v, c.expected) << c.key;
    }
    struct BoolCase {
        const char* key;
        bool start, expected;
    };
    // True and false are read, and -1 counts as true; an unreadable word leaves whichever start
    // value the variable had.
    for (const BoolCase c :
         {BoolCase{"T", false, true}, BoolCase{"F", true, false}, BoolCase{"Num", false, true},
          BoolCase{"Word", true, true}, BoolCase{"Word", false, false}}) {
        bool v = c.start;
        cc.ReadSettingsFromFile(c.key, v, p);
        EXPECT_EQ(v, c.expected) << c.key;
    }
    QString s = "x";
    // An empty value line is a valid string, so the string becomes empty rather than staying
    // unchanged.
    cc.ReadSettingsFromFile("Empty", s, p);
    EXPECT_EQ(s, "");
    vb::DateSerial d = 1;
    // SettingDate writes through to d, which it refers to. Both day/month/year and ISO forms are
    // accepted, and a word leaves the last date in place.
    cc.ReadSettingsFromFile("Date", SettingDate{d}, p);
    EXPECT_EQ(d, vb::dateSerial(2005, 12, 31));
    cc.ReadSettingsFromFile("Iso", SettingDate{d}, p);
    EXPECT_EQ(d, vb::dateSerial(2005, 1, 3));
    cc.ReadSettingsFromFile("Word", SettingDate{d}, p);
    EXPECT_EQ(d, vb::dateSerial(2005, 1, 3));
}

TEST_F(SettingsFileTest, NumbersUseThePointWhateverTheLocale) {
    const QString p = writeProfile("V\r\n1.5\r\n");
    const QLocale before;
    // Both the Qt default locale and the C numeric locale are switched to German, where the
    // decimal sign is a comma. Both are restored before the check, so a failing expectation cannot
    // leave the locale changed for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cLocale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the Qt default is German either way
    double v = 0;
    cc.ReadSettingsFromFile("V", v, p);
    std::setlocale(LC_NUMERIC, cLocale.c_str());
    QLocale::setDefault(before);
    EXPECT_EQ(v, 1.5);
}

TEST_F(SettingsFileTest, LinesEndedByLfOrCrReadAsWell) {
    // LF only, CR only, and CRLF with no final break each give the same value.
    for (const QByteArray& bytes : {QByteArray("K\nv1\n"), QByteArray("K\rv1\r"), QByteArray("K\r\nv1")}) {
        const QString p = writeProfile(bytes);
        CentralCalculation fresh;
        QString v;
        fresh.ReadSettingsFromFile("K", v, p);
        EXPECT_EQ(v, "v1") << bytes.toStdString();
    }
}

TEST_F(SettingsFileTest, ARewrittenFileIsReadAgain) {
    const QString p = writeProfile("K\r\n1\r\n");
    int16_t v = 0;
    cc.ReadSettingsFromFile("K", v, p);
    EXPECT_EQ(v, 1);
    writeAll(p, "K\r\n22\r\n");
    cc.ReadSettingsFromFile("K", v, p);
    EXPECT_EQ(v, 22);
    // Once the file is gone, the variable keeps the value from the last successful read.
    QFile::remove(p);
    cc.ReadSettingsFromFile("K", v, p);
    EXPECT_EQ(v, 22);
    EXPECT_EQ(logMessages(cc).last(), "File not found : " + p);
}

// A profile saved again at once with new values of the same length may keep its size and, within
// the file system's clock tick, its modification time; the new values are read all the same.
TEST_F(SettingsFileTest, ARewriteWithTheSameSizeAndTimeIsReadAgain) {
    const QString p = writeProfile("K\r\n1\r\n");
    const QDateTime written = QFileInfo(p).lastModified();
    // The snapshot is taken before the rewrites and must still see each of them.
    SettingsFileSnapshot snapshot(p);
    int16_t byPath = 0, bySnapshot = 0;
    cc.ReadSettingsFromFile("K", byPath, p);
    cc.ReadSettingsFromFile("K", bySnapshot, snapshot);
    ASSERT_EQ(byPath, 1);
    ASSERT_EQ(bySnapshot, 1);
    for (int i = 2; i <= 4; ++i) {
        // Each round writes K and a one-digit value, so the file keeps the same size as the first
        // version.
        cc.FileCreater(p);
        cc.FileOpenForAppend(p, "K\r\n" + QString::number(i));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Putting the first modification time back makes both size and time match the earlier
        // read, so only the content shows that anything changed.
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        f.close();
        cc.ReadSettingsFromFile("K", byPath, p);
        cc.ReadSettingsFromFile("K", bySnapshot, snapshot);
        EXPECT_EQ(byPath, i);
        EXPECT_EQ(bySnapshot, i);
    }
}

TEST_F(SettingsFileTest, SnapshotAnswersLikeTheFileAndLogsTheSameLines) {
    QByteArray bytes;
    for (int i = 0; i < 50; ++i)
        bytes += "Key" + QByteArray::number(i) + "\r\n" + QByteArray::number(i * 3) + "\r\n";
    const QString p = writeProfile(bytes);
    // The keys are the first, the last, a missing key, Key7, 0, and a repeat of the last. 0
    // matches Key0's value line, so the next line, Key1, is taken; it is not a number and leaves
    // -1.
    const QStringList keys = {"Key0", "Key49", "Missing", "Key7", "0", "Key49"};

    CentralCalculation byPath, bySnapshot;
    SettingsFileSnapshot snapshot(p);
    BeepCounter beepsA;
    std::vector<double> a, b;
    for (const QString& k : keys) {
        double v = -1;
        byPath.ReadSettingsFromFile(k, v, p);
        a.push_back(v);
    }
    const uint64_t pathBeeps = beepsA.count();
    BeepCounter beepsB;
    for (const QString& k : keys) {
        double v = -1;
        bySnapshot.ReadSettingsFromFile(k, v, snapshot);
        b.push_back(v);
    }
    EXPECT_EQ(a, (std::vector<double>{0, 147, -1, 21, -1, 147}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(byPath.logText(), bySnapshot.logText());
    // The snapshot must beep exactly as often as reading by path does.
    EXPECT_EQ(beepsB.count(), pathBeeps);

    // The snapshot follows the file when it changes, as a fresh scan would.
    writeAll(p, "Key0\r\n5\r\n");
    double v = 0;
    bySnapshot.ReadSettingsFromFile("Key0", v, snapshot);
    EXPECT_EQ(v, 5);
}
