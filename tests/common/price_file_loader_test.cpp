/*
 * Exercises FileLoaderMainControl, which reads a comma separated price file into a working set and
 * a buffer set, stored from index 1. Each record holds symbol, interval, date, open, high, low,
 * close, volume and one further field. The loader reports each record through a status callback,
 * logs its steps and sets the go flag to 0 or -1. Loading the same unchanged path again into the
 * same sets is served from the buffer; changed, failed, other and missing files are handled as the
 * tests show. Further tests cover SequentialItemReader, numberFromItem and the status text of one
 * record.
 */
#include "common/central_calculation.h"
#include "common/price_file_loader.h"
#include "common/sequential_input.h"
#include "common_test_util.h"
#include "platform/dialogs.h"
#include "test_support.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <random>

namespace {
// These are the three log lines a failed load ends with. kNotControlled is for unreadable records,
// dates or files; kLessThanOne is for when not one record is read, as for an empty file or a
// header line alone; kMissing is for a path that does not exist.
const QString kNotControlled =
    "Not Controlled Error. \r\nLocation File Loader Main Control. \r\nCheck data file";
const QString kLessThanOne =
    "Controlled Error. \r\nLocation File Loader Main Control. \r\nLess than one periode of "
    "data (PeriodenCounter<1) or data is not readable. Check data file.";
const QString kMissing = "Controlled Error. File does not exist. Check data file.";

// Builds count records with consecutive dates from 3 January 2005 plus firstDay, each ended by
// end. Record i holds open 10+i, high 11+i, low 9+i, close 10.5+i and volume 1000+i, so i=0 gives
// ACME,D,20050103,10,11,9,10.5,1000,0. Once loaded from index 1, record r has open 9+r and close
// 9.5+r.
QByteArray records(int count, int firstDay = 0, const char* end = "\r\n") {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const vb::DateSerial d = vb::dateSerial(2005, 1, 3) + firstDay + i;
        out += "ACME,D," + vb::formatDate(d, "yyyymmdd").toLatin1() + "," + QByteArray::number(10 + i) + "," +
               QByteArray::number(11 + i) + "," + QByteArray::number(9 + i) + "," +
               QByteArray::number(10.5 + i) + "," + QByteArray::number(1000 + i) + ",0" + end;
    }
    return out;
}

// Maps each file name in the folder to its bytes, so a test can check that a load wrote, removed
// or changed no file.
std::map<QString, QByteArray> snapshotFolder(const QString& path) {
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(path).entryList(QDir::Files))
        out[name] = readAll(path + "/" + name);
    return out;
}
} // namespace

// gtest builds the fixture anew for each test, so the CentralCalculation, its buffer and the
// counters start fresh in every test while the loads within one test share them.
class PriceFileLoaderTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    ScopedScriptedDialogs dialogs;
    PriceSeriesSet work, buffer;
    double workCount = 0, bufferCount = 0;
    // noGo starts at 5, neither 0 nor -1, so the first check of it shows that the load set it.
    int16_t noGo = 5;
    QStringList status;

    // Loads into the fixture's own sets and counters, so successive calls share the buffer. The
    // defaults are date switch 1, delimiter /, a limit of 25000 records and 1 for a zero volume.
    // Status texts of the previous load are cleared first.
    void load(const QString& path, int16_t convert = 1, const QString& delimiter = "/", double max = 25000,
              double zeroVolume = 1) {
        status.clear();
        cc.FileLoaderMainControl(path, noGo, delimiter, zeroVolume, max, workCount, bufferCount, convert,
                                 work, buffer, [this](const CountText& t) { status << t.text(); });
    }
    QString lastLog() const { return logMessages(cc).last(); }
    // Writes the bytes to a file of the test folder and returns its path.
    QString put(const QString& name, const QByteArray& bytes) {
        writeAll(file(name), bytes);
        return file(name);
    }
};

TEST_F(PriceFileLoaderTest, ThreeRecordsFillBothSets) {
    const QString p = put("ACME.csv", records(3));
    load(p);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 3);
    EXPECT_EQ(bufferCount, 3);
    // Record i sits at index i. With records(3) the dates are 3, 4 and 5 January, the opens 10, 11
    // and 12, and the closes 10.5, 11.5 and 12.5.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(work.DatumK[i], vb::dateSerial(2005, 1, 2 + i));
        EXPECT_EQ(work.OpenK[i], 9 + i);
        EXPECT_EQ(work.HighK[i], 10 + i);
        EXPECT_EQ(work.LowK[i], 8 + i);
        EXPECT_EQ(work.CloseK[i], 9.5 + i);
        EXPECT_EQ(work.VolumeK[i], 999 + i);
        EXPECT_EQ(buffer.CloseK[i], work.CloseK[i]);
        EXPECT_EQ(buffer.DatumK[i], work.DatumK[i]);
    }
    // Index 0 and the index after the last record stay 0.
    EXPECT_EQ(work.CloseK[0], 0);
    EXPECT_EQ(work.CloseK[4], 0);
    EXPECT_EQ(status, QStringList({"File Loader - Line number :  1", "File Loader - Line number :  2",
                                   "File Loader - Line number :  3"}));
    EXPECT_EQ(cc.LastLoadedFilePath(), p);
    // A read from the file logs three pairs of lines, and reading the records logs nothing of its
    // own.
    EXPECT_EQ(
        logMessages(cc),
        QStringList({"File Exister calculation ...", "File Exister calculation, completed",
                     "Clearing work data array calculation ...",
                     "Clearing work data array calculation, completed",
                     "Clearing buffer data calculation ...", "Clearing buffer data calculation, completed"}));
}

TEST_F(PriceFileLoaderTest, LineTextMatchesTheNumberToTextForm) {
    // The text is the fixed prefix followed by vb::str of the number, for one and several digits,
    // large numbers and 0.
    for (double n : {1.0, 9.0, 10.0, 25000.0, 123456789.0, 0.0})
        EXPECT_EQ(fileLoaderLineText(n), "File Loader - Line number : " + vb::str(n)) << n;
}

TEST_F(PriceFileLoaderTest, ZeroVolumeIsReplacedInBothSets) {
    // The last argument, 7, replaces the zero volume in the working set and in the buffer alike.
    load(put("z.csv", "ACME,D,20050103,1,2,0.5,1.5,0,0\r\n"), 1, "/", 25000, 7);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(work.VolumeK[1], 7);
    EXPECT_EQ(buffer.VolumeK[1], 7);
}

TEST_F(PriceFileLoaderTest, QuotedItemsMayHoldCommas) {
    // Quotes let the symbol and the last field hold commas, and the blanks around the second
    // record's open price are dropped before the number is read.
    load(put("q.csv", "\"ACME, Inc.\",\"D\",\"20050103\",1,2,0.5,\"1.5\",100,\"x,y\"\r\n"
                      "\"ACME, Inc.\",D,20050104,  2 ,3,1,2.5,200,0\r\n"));
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 2);
    EXPECT_EQ(work.CloseK[1], 1.5);
    EXPECT_EQ(work.OpenK[2], 2);
    EXPECT_EQ(work.DatumK[2], vb::dateSerial(2005, 1, 4));
}

// Switch 1 reads yyyymmdd with delimiter /, . or - and refuses x, impossible days, years below 100
// and six digits, while seven digits are read with a one-digit day. Switch 0 ignores the item and
// stores today. Switch 2 reads a day/month/year text and refuses yyyymmdd.
TEST_F(PriceFileLoaderTest, DateConversionSwitch) {
    const QString p = put("d.csv", "A,D,20051231,1,1,1,1,1,0\r\n");
    struct Case {
        int16_t onOff;
        QString delimiter;
        QByteArray item;
        bool ok;
        vb::DateSerial date;
    };
    const Case cases[] = {
        {1, "/", "20051231", true, vb::dateSerial(2005, 12, 31)},
        {1, ".", "20051231", true, vb::dateSerial(2005, 12, 31)},
        {1, "-", "20050229", false, 0}, // no such day
        {1, "/", "20040229", true, vb::dateSerial(2004, 2, 29)},
        {1, "/", "19000229", false, 0}, // 1900 is no leap year
        {1, "/", "00500101", false, 0}, // years below 100 are no date of the file
        {1, "x", "20051231", false, 0}, // a delimiter the date conversion does not read
        {1, "/", "2005123", true, vb::dateSerial(2005, 12, 3)},
        {1, "/", "200512", false, 0},
        {1, "/", "2005ab31", false, 0},
        {0, "/", "garbage", true, vb::today()},
        {2, "/", "31/12/2005", true, vb::dateSerial(2005, 12, 31)},
        {2, "/", "20051231", false, 0},
    };
    for (const Case& c : cases) {
        // A fresh object per case keeps the buffer and the log of earlier cases out of it, since
        // the same path is rewritten each time.
        CentralCalculation fresh;
        writeAll(p, "A,D," + c.item + ",1,1,1,1,1,0\r\n");
        int16_t flag = 5;
        fresh.FileLoaderMainControl(p, flag, c.delimiter, 1, 25000, workCount, bufferCount, c.onOff, work,
                                    buffer);
        // A refused date fails the whole load: flag -1, the not controlled error and a working
        // count of 0.
        EXPECT_EQ(flag, c.ok ? 0 : -1) << c.item.toStdString() << " " << c.onOff;
        if (c.ok) {
            EXPECT_EQ(work.DatumK[1], c.date) << c.item.toStdString();
        } else {
            EXPECT_EQ(logMessages(fresh).last(), kNotControlled);
            EXPECT_EQ(workCount, 0);
        }
    }
}

TEST_F(PriceFileLoaderTest, SamePathIsCopiedBackFromTheBuffer) {
    const QString p = put("ACME.csv", records(3));
    load(p);
    work.CloseK[2] = -1; // a filter changed the working set
    workCount = 1;
    const int before = logMessages(cc).size();
    // The same unchanged path into the same sets is copied back from the buffer: the close at
    // index 2 returns to 11.5, the count returns to 3, and no record text is shown.
    load(p);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 3);
    EXPECT_EQ(bufferCount, 3);
    EXPECT_EQ(work.CloseK[2], 11.5);
    EXPECT_TRUE(status.isEmpty()); // nothing read
    // The log shows re buffering in place of clearing the buffer, after the same exister and
    // clearing lines.
    EXPECT_EQ(logMessages(cc).mid(before),
              QStringList({"File Exister calculation ...", "File Exister calculation, completed",
                           "Clearing work data array calculation ...",
                           "Clearing work data array calculation, completed",
                           "Re buffering data calculation ...", "Re buffering data calculation, completed"}));
}

TEST_F(PriceFileLoaderTest, AFileChangedOnDiskIsReadAgain) {
    const QString p = put("ACME.csv", records(3));
    load(p);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // records(2, 3) appends 6 and 7 January, so the longer file is read in full and gives five
    // status texts.
    f.write(records(2, 3));
    f.close();
    load(p);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 5);
    EXPECT_EQ(bufferCount, 5);
    EXPECT_EQ(work.DatumK[5], vb::dateSerial(2005, 1, 7));
    EXPECT_EQ(status.size(), 5);
}

// A price file written again with new prices of the same length may keep its size and, within the
// file system's clock tick, its modification time; the new prices are read all the same.
TEST_F(PriceFileLoaderTest, AFileRewrittenWithTheSameSizeAndTimeIsReadAgain) {
    const QString p = put("ACME.csv", records(3));
    const QDateTime written = QFileInfo(p).lastModified();
    // Rewrites the file and then sets its modification time back to that of the first write, so
    // size and time cannot tell the two contents apart.
    const auto writeAt = [&](const QByteArray& bytes) {
        writeAll(p, bytes);
        QFile f(p);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(written, QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(writeAt(records(3)));
    load(p);
    ASSERT_EQ(work.CloseK[2], 11.5);
    QByteArray changed = records(3);
    // 11.5 occurs once in records(3), as the close of record 2, and the replacement keeps the
    // length.
    changed.replace("11.5", "99.5");
    ASSERT_EQ(changed.size(), records(3).size());
    ASSERT_TRUE(writeAt(changed));
    load(p);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 3);
    EXPECT_EQ(work.CloseK[2], 99.5);
    EXPECT_EQ(buffer.CloseK[2], 99.5);
    EXPECT_EQ(status.size(), 3);
}

TEST_F(PriceFileLoaderTest, AnotherFileReplacesTheBuffer) {
    const QString a = put("A.csv", records(3));
    // B holds two records from 13 January, fewer than A.
    const QString b = put("B.csv", records(2, 10));
    load(a);
    load(b);
    EXPECT_EQ(workCount, 2);
    EXPECT_EQ(work.CloseK[3], 0); // the arrays were cleared before the read
    // Loading A after B reads A from the file again, since the buffer then holds B.
    load(a);
    EXPECT_EQ(workCount, 3);
    EXPECT_EQ(work.DatumK[1], vb::dateSerial(2005, 1, 3));
}

TEST_F(PriceFileLoaderTest, AFailedLoadIsNeverServedFromTheBuffer) {
    // The first record reads, while the second has x as its open price.
    const QString p = put("bad.csv", "A,D,20050103,1,1,1,1,1,0\r\nA,D,20050104,x,1,1,1,1,0\r\n");
    load(p);
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(lastLog(), kNotControlled);
    // The same path again reads the file again: the same failure, not an empty go.
    load(p);
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(lastLog(), kNotControlled);
    EXPECT_EQ(workCount, 0);
    // Once mended on disk, it loads.
    writeAll(p, records(2));
    load(p);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 2);
}

TEST_F(PriceFileLoaderTest, AnotherCallersBufferIsNotTakenForTheFile) {
    const QString p = put("ACME.csv", records(3));
    load(p);
    PriceSeriesSet otherWork, otherBuffer;
    double w = 0, b = 0;
    int16_t flag = 5;
    // The same path, unchanged, but with other sets and counters: the file is read into them,
    // giving a count of 3 and close 12.5 at index 3.
    cc.FileLoaderMainControl(p, flag, "/", 1, 25000, w, b, 1, otherWork, otherBuffer);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(otherWork.CloseK[3], 12.5);
}

TEST_F(PriceFileLoaderTest, MissingFileKeepsThePreviousRecords) {
    load(put("ACME.csv", records(3)));
    BeepCounter beeps;
    // A missing path fails with -1 and kMissing but leaves the sets, the counts and the last
    // loaded path of the earlier load.
    load(file("gone.csv"));
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(lastLog(), kMissing);
    EXPECT_EQ(workCount, 3);
    EXPECT_EQ(work.CloseK[3], 12.5);
    EXPECT_EQ(cc.LastLoadedFilePath(), file("ACME.csv"));
    EXPECT_EQ(beeps.count(), 1u + 2u + 1u + 2u); // exister lines and both error lines
}

TEST_F(PriceFileLoaderTest, RecordLimitIsStrictlyGreaterThan) {
    // Exactly the limit loads. One record more fails, sets both counts to 0 and shows one dialog
    // starting Too much data.
    const QString exact = put("exact.csv", records(25000));
    load(exact);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(workCount, 25000);
    EXPECT_EQ(work.CloseK[25000], 10.5 + 24999);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const QString over = put("over.csv", records(25001));
    load(over);
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(workCount, 0);
    EXPECT_EQ(bufferCount, 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Too much data."));
    EXPECT_EQ(work.CloseK[25000], 10.5 + 24999); // the records read stay
    // A smaller limit counts the same way.
    load(put("four.csv", records(4)), 1, "/", 3);
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(PriceFileLoaderTest, ALimitBeyondTheArraysNeverWritesPastThem) {
    // Arrays of six elements hold indexes 0 to 5, so five records fit. A six-record file fails
    // with the too-much-data dialog although it is far below the limit of 25000; record 5 has
    // close 9.5+5=14.5.
    PriceSeriesSet small, smallBuffer;
    for (auto* v : {&small.DatumK, &small.OpenK, &small.HighK, &small.LowK, &small.CloseK, &small.VolumeK})
        v->resize(6);
    const QString p = put("six.csv", records(6));
    double w = 0, b = 0;
    int16_t flag = 0;
    cc.FileLoaderMainControl(p, flag, "/", 1, 25000, w, b, 1, small, smallBuffer);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(dialogs.messages().size(), 1);
    cc.FileLoaderMainControl(put("five.csv", records(5)), flag, "/", 1, 25000, w, b, 1, small, smallBuffer);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(small.CloseK[5], 14.5);
}

TEST_F(PriceFileLoaderTest, CorruptFilesReportAndChangeNoFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int16_t noGo;
        double records;
        QString lastLog; // empty: loaded
    };
    const QByteArray good = records(2);
    // A single header line of words is passed over. A header with a digit, a second header line,
    // or one of blanks and commas fails. CR, LF and a missing last line end all load, and empty
    // number fields read as 0.
    const Case cases[] = {
        {"missing field", "A,D,20050103,1,2,3,4,0\r\nA,D,20050104,1,2,3,4,5,0\r\n", -1, 0, kNotControlled},
        {"missing field at end", "A,D,20050103,1,2,3,4,5\r\n", -1, 0, kNotControlled},
        {"extra field", "A,D,20050103,1,2,3,4,5,0,9\r\nA,D,20050104,1,2,3,4,5,0\r\n", -1, 0, kNotControlled},
        {"non-numeric price", "A,D,20050103,1,2,abc,4,5,0\r\n", -1, 0, kNotControlled},
        {"non-numeric volume", "A,D,20050103,1,2,3,4,1e,0\r\n", -1, 0, kNotControlled},
        {"decimal comma", "A,D,20050103,1,2,3,\"4,5\",5,0\r\n", -1, 0, kNotControlled},
        {"empty file", "", -1, 0, kLessThanOne},
        {"blank line only", "\r\n", -1, 0, kNotControlled},
        {"header line", "Symbol,Interval,Date,O,H,L,C,Volume,Others\r\n" + good, 0, 2, {}},
        {"header line with a digit", "Symbol,Interval,Date,O,H,L,C,Volume,Others2\r\n" + good, -1, 0,
         kNotControlled},
        {"two header lines", "Symbol,Interval,Date,O,H,L,C,Volume,Others\r\nSymbol,D\r\n" + good, -1, 0,
         kNotControlled},
        {"header line alone", "Symbol,Interval,Date,O,H,L,C,Volume,Others\r\n", -1, 0, kLessThanOne},
        {"header line of blanks and commas", " , ,,,,,,,\r\n" + good, -1, 0, kNotControlled},
        {"binary garbage", QByteArray("\x00\x01\xff\xfe,\x80\x81\r\n\x00", 9) + QByteArray(300, '\xaa'), -1,
         0, kNotControlled},
        {"unclosed quote", "\"A,D,20050103,1,2,3,4,5,0\r\n", -1, 0, kNotControlled},
        {"CR line ends", records(3, 0, "\r"), 0, 3, {}},
        {"LF line ends", records(3, 0, "\n"), 0, 3, {}},
        {"no line end at the end", "A,D,20050103,1,2,3,4,5,0", 0, 1, {}},
        {"empty numbers read as 0", "A,D,20050103,,,,,,\r\n", 0, 1, {}},
    };
    // Each case uses a fresh object with the flag at 5 and both counts at 7, so every value
    // checked was written by the load. A successful load ends the log with the buffer clearing
    // line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CentralCalculation fresh;
        const QString p = put("case.csv", c.bytes);
        // The folder is snapshotted after the case file is written, so any file the load writes,
        // removes or changes shows in the comparison.
        const auto before = snapshotFolder(folder.path());
        int16_t flag = 5;
        double w = 7, b = 7;
        fresh.FileLoaderMainControl(p, flag, "/", 1, 25000, w, b, 1, work, buffer);
        EXPECT_EQ(flag, c.noGo);
        EXPECT_EQ(w, c.records);
        if (c.lastLog.isEmpty())
            EXPECT_EQ(logMessages(fresh).last(), "Clearing buffer data calculation, completed");
        else
            EXPECT_EQ(logMessages(fresh).last(), c.lastLog);
        EXPECT_EQ(snapshotFolder(folder.path()), before);
    }
    // No case reaches the too-much-data dialog.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Every stored record's text reaches the status line in order, the last one before what follows it:
// the error log of a corrupt record, the too-much-data message, the end of the load.
TEST_F(PriceFileLoaderTest, EveryRecordsTextIsShownInOrderBeforeWhatFollowsIt) {
    // The status texts expected for records from to to, in order.
    const auto texts = [](int from, int to) {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << fileLoaderLineText(r);
        return out;
    };
    QStringList seen;
    // After each text the callback also records how many log lines and dialogs exist at that
    // moment. Even entries of seen are therefore texts, and each odd entry gives the counts when
    // the text before it was shown.
    const StatusLine status = [&](const CountText& t) {
        seen << t.text();
        seen << QString::number(logMessages(cc).size()) + " logs, " +
                    QString::number(dialogs.messages().size()) + " dialogs";
    };
    // Loads into the fixture's sets and returns the texts alone, taken from the even entries of
    // seen.
    const auto load = [&](const QString& path, double max) {
        seen.clear();
        cc.FileLoaderMainControl(path, noGo, "/", 1, max, workCount, bufferCount, 1, work, buffer, status);
        QStringList shown;
        for (qsizetype i = 0; i < seen.size(); i += 2)
            shown << seen[i];
        return shown;
    };

    // 300 records: more than one block of texts.
    EXPECT_EQ(load(put("long.csv", records(300)), 25000), texts(1, 300));
    EXPECT_EQ(noGo, 0);

    // A corrupt record 150: the texts of 1..149, all of them before the error is logged.
    QByteArray corrupt = records(149) + "A,D,20050103,1,2,abc,4,5,0\r\n" + records(10);
    const qsizetype logsBefore = logMessages(cc).size();
    // Record 150 has abc as its low price, and the ten records after it are never reached.
    EXPECT_EQ(load(put("corrupt.csv", corrupt), 25000), texts(1, 149));
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(lastLog(), kNotControlled);
    ASSERT_FALSE(seen.isEmpty());
    // The log count taken at the last text must lie above the count before the load, because the
    // exister and clearing lines come first. It must also lie below the final count, because the
    // error line follows.
    const qsizetype logsAtLastText = seen.last().section(' ', 0, 0).toLongLong();
    EXPECT_LT(logsAtLastText, logMessages(cc).size()) << "the error is logged after the last text";
    EXPECT_GT(logsAtLastText, logsBefore);

    // Too much data: the texts of the records within the limit, then the message.
    EXPECT_EQ(load(put("over.csv", records(200)), 130), texts(1, 130));
    // A limit of 130 with 200 records shows texts 1 to 130, and the dialog count recorded at the
    // last text is still 0.
    EXPECT_TRUE(seen.last().endsWith(", 0 dialogs")) << "the message comes after the last text";
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// A record's text, handed over as its parts, is formed again in place for every record unless
// someone holds it: a text kept by a receiver keeps its record number.
TEST(FileLoaderLineText, FormedInPlaceItGivesEveryRecordsTextAndLeavesHeldTextsAlone) {
    // The numbers grow to 25000 and then fall to 7 and 0, so a text formed in place must also
    // become shorter; 1e15 and 2.5 add a large and a fractional number.
    const double records[] = {1, 2, 9, 10, 11, 99, 100, 25000, 7, 0, 1e15, 2.5, 3};
    QString text;
    for (double r : records) { // no one holds the text: formed in place
        fileLoaderLine(r).writeTo(text);
        EXPECT_EQ(text, fileLoaderLineText(r)) << r;
    }
    QStringList held;
    for (double r : records) {
        fileLoaderLine(r).writeTo(text);
        EXPECT_EQ(text, fileLoaderLineText(r)) << r;
        // The list shares the string, so the next writeTo must leave this copy with its own record
        // number; the last loop checks every held text.
        held << text;
    }
    for (size_t i = 0; i < std::size(records); ++i)
        EXPECT_EQ(held[static_cast<qsizetype>(i)], fileLoaderLineText(records[i])) << records[i];
}

// The first index at which two sets differ in any bit, or -1.
int firstDifference(const PriceSeriesSet& a, const PriceSeriesSet& b) {
    // Pointers to the six series members, walked in the same order for both sets.
    const std::vector<double> PriceSeriesSet::*series[] = {&PriceSeriesSet::DatumK, &PriceSeriesSet::OpenK,
                                                           &PriceSeriesSet::HighK,  &PriceSeriesSet::LowK,
                                                           &PriceSeriesSet::CloseK, &PriceSeriesSet::VolumeK};
    for (auto s : series) {
        const std::vector<double>& x = a.*s;
        const std::vector<double>& y = b.*s;
        // Sets whose series differ in size count as differing at index 0. Elements are then
        // compared by memcmp, so 0 and -0 count as different.
        if (x.size() != y.size()) return 0;
        for (size_t i = 0; i < x.size(); ++i)
            if (std::memcmp(&x[i], &y[i], sizeof(double)) != 0) return static_cast<int>(i);
    }
    return -1;
}

// After any run of loads the arrays hold, to the last bit and the last element, what a fresh
// program holds after loading the last file alone: a shorter file never shows anything of a longer
// one before it, whatever else wrote the arrays in between.
TEST_F(PriceFileLoaderTest, EveryLoadLeavesTheArraysOfAFreshLoadOfItsFile) {
    // The files differ in length and dates; corrupt.csv fails at its seventh record, and over.csv
    // is loaded with a limit of 30.
    const QString longFile = put("long.csv", records(3000));
    const QString shortFile = put("short.csv", records(10, 50));
    const QString otherShort = put("other.csv", records(7, 90));
    const QString threeDays = put("three.csv", records(3, 20));
    const QString corrupt = put("corrupt.csv", records(6) + "A,D,20050103,1,2,abc,4,5,0\r\n" + records(3));
    const QString overLimit = put("over.csv", records(40));
    using Between = std::function<void(PriceSeriesSet & work, PriceSeriesSet & buffer, double& w, double& b)>;
    struct Step {
        QString path;
        double max = 25000;
        Between after = {}; // what else happens to the arrays once the file is loaded
    };
    // Days moved to the front and the rest zeroed, as the filter of the days to analyse does.
    const Between keepLastFive = [](PriceSeriesSet& work, PriceSeriesSet&, double& w, double&) {
        for (std::vector<double>* v :
             {&work.DatumK, &work.OpenK, &work.HighK, &work.LowK, &work.CloseK, &work.VolumeK}) {
            std::copy(v->begin() + static_cast<std::ptrdiff_t>(w) - 4,
                      v->begin() + static_cast<std::ptrdiff_t>(w) + 1, v->begin() + 1);
            std::fill(v->begin() + 6, v->end(), 0.0);
        }
        w = 5;
    };
    // Both sets cleared through their references and rebuilt, reaching far past the file.
    const Between rebuiltFar = [](PriceSeriesSet& work, PriceSeriesSet& buffer, double& w, double& b) {
        for (PriceSeriesSet* s : {&work, &buffer}) {
            PriceSeriesRefs(*s).clear();
            s->CloseK[24000] = 3;
            s->DatumK[24000] = 40000;
        }
        w = b = 2;
    };
    // Days written straight into the arrays, with the counters set to match.
    const Between writtenDirectly = [](PriceSeriesSet& work, PriceSeriesSet& buffer, double& w, double& b) {
        for (int d = 1; d <= 2000; ++d)
            work.CloseK[d] = buffer.CloseK[d] = d;
        w = b = 2000;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps; // the last one is compared with a fresh load
    };
    const Case cases[] = {
        {"long then short", {{longFile}, {shortFile}}},
        {"short then long", {{shortFile}, {longFile}}},
        {"long then a corrupt file", {{longFile}, {corrupt}}},
        {"long then a file over the limit", {{longFile}, {overLimit, 30}}},
        {"long, short, short again from the buffer", {{longFile}, {shortFile}, {shortFile}}},
        {"long filtered, then again from the buffer", {{longFile, 25000, keepLastFive}, {longFile}}},
        {"long, a corrupt file, a shorter one", {{longFile}, {corrupt}, {threeDays}}},
        {"short, rebuilt far, short", {{shortFile, 25000, rebuiltFar}, {otherShort}}},
        {"short, written directly, short", {{shortFile, 25000, writtenDirectly}, {otherShort}}},
        {"long, a missing file, short", {{longFile}, {file("none.csv")}, {otherShort}}},
    };
    // Each case runs its steps on one object and one pair of sets. A fresh object then loads only
    // the last step's file with its limit, and the flag, both counts and every bit of both sets
    // must match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CentralCalculation run;
        PriceSeriesSet w, b;
        double wCount = 0, bCount = 0;
        int16_t flag = 5;
        for (const Step& step : c.steps) {
            run.FileLoaderMainControl(step.path, flag, "/", 1, step.max, wCount, bCount, 1, w, b);
            // The action runs after the load whatever the load's result.
            if (step.after) step.after(w, b, wCount, bCount);
        }
        CentralCalculation fresh;
        PriceSeriesSet freshWork, freshBuffer;
        double freshW = 0, freshB = 0;
        int16_t freshFlag = 5;
        const Step& last = c.steps.back();
        fresh.FileLoaderMainControl(last.path, freshFlag, "/", 1, last.max, freshW, freshB, 1, freshWork,
                                    freshBuffer);
        EXPECT_EQ(flag, freshFlag);
        EXPECT_EQ(wCount, freshW);
        EXPECT_EQ(bCount, freshB);
        EXPECT_EQ(firstDifference(w, freshWork), -1) << "working set";
        EXPECT_EQ(firstDifference(b, freshBuffer), -1) << "buffer set";
    }
}

TEST_F(PriceFileLoaderTest, AFileThatVanishesAfterTheExistenceTest) {
    const QString p = put("ACME.csv", records(3));
    // The hook removes the file after the loader has found it, so the load fails. It is cleared
    // right after the load.
    cc.setLoaderTestHook([p] { QFile::remove(p); });
    load(p);
    cc.setLoaderTestHook({});
    EXPECT_EQ(noGo, -1);
    EXPECT_EQ(workCount, 0);
    EXPECT_EQ(lastLog(), kNotControlled);
    EXPECT_FALSE(QFile::exists(p));
}

// Items end at a comma, a CR, an LF or one CR LF pair, and blanks and tabs around an item are
// dropped. A quoted item keeps its commas, and the text after its closing quote up to the next end
// is dropped. An unclosed quote runs to the end of the input. An empty line gives one empty item,
// and empty input gives none.
TEST(SequentialItemReader, ItemsEndAtCommasAndLineEnds) {
    struct Case {
        QByteArray bytes;
        QStringList items;
    };
    const Case cases[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {"a,b\nc\rd\r\n", {"a", "b", "c", "d"}},
        {"  a  , b\t,c", {"a", "b", "c"}},
        {"\"x, y\" tail,z", {"x, y", "z"}},
        {"a,,b", {"a", "", "b"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"\"open", {"open"}},
        {"", {}},
        // Items longer than a machine word, ends at every place of a word, a last item without end.
        {"ACME-LONGER-NAME,D,20050103,1234.5678,\r\n",
         {"ACME-LONGER-NAME", "D", "20050103", "1234.5678", ""}},
        {"1234567,12345678,123456789\n1234567890123456\r7",
         {"1234567", "12345678", "123456789", "1234567890123456", "7"}},
        {"abcdefgh", {"abcdefgh"}},
        {"abcdefghi", {"abcdefghi"}},
        {"abcdefg\r\nabcdefgh\n\nx   ", {"abcdefg", "abcdefgh", "", "x"}},
    };
    for (const Case& c : cases) {
        // The reader is given a view of c.bytes, which stays alive through the whole loop body.
        SequentialItemReader r(std::string_view(c.bytes.constData(), static_cast<size_t>(c.bytes.size())));
        QStringList got;
        std::string_view item;
        while (r.next(item))
            got << itemText(item);
        EXPECT_EQ(got, c.items) << c.bytes.toStdString();
        // Once next has returned false, the reader reports its end.
        EXPECT_TRUE(r.atEnd());
    }
}

// numberFromItem succeeds exactly when vb::toNumber does and then gives the same value, over
// signs, bare points, exponents, trailing text and long digit strings.
TEST(SequentialItemReader, NumbersReadAsThePlatformReadsThem) {
    for (const char* text : {"0",
                             "12",
                             "-12.5",
                             "+3",
                             ".5",
                             "5.",
                             "1.25E+3",
                             "2d2",
                             "123456789012345678",
                             "0.1",
                             "  7.75 ",
                             "-0",
                             "99999.999999",
                             "1e400x",
                             "abc",
                             "1.2.3",
                             "-",
                             ".",
                             "1e",
                             "1 2",
                             "1234567890.12345",
                             "12345678901.234567",
                             "0.1234567890123456789",
                             "-999999999999999",
                             "9999999999999999",
                             "00000000000000012",
                             "+.",
                             "1..",
                             "12.5-"}) {
        bool ok = false;
        const double expected = vb::toNumber(text, &ok);
        // got starts at -42 and is compared only when the platform's conversion succeeds.
        double got = -42;
        EXPECT_EQ(numberFromItem(text, got), ok) << text;
        if (ok) {
            EXPECT_EQ(got, expected) << text;
        }
    }
    // v starts at 3, so the check for 0 shows that the empty item was written as 0 and counted as
    // success.
    double v = 3;
    EXPECT_TRUE(numberFromItem("", v));
    EXPECT_EQ(v, 0);
}

// Every price the loader stores is the number its text spells, correctly rounded: the one
// std::from_chars gives and the one the platform's number conversion gives, to the last bit, over
// plain decimals of every length, signs, leading zeros, exponents and values at the ends of the
// range, in a table and at random.
TEST_F(PriceFileLoaderTest, PricesAreTheCorrectlyRoundedNumbersOfTheirTexts) {
    QList<QByteArray> texts = {"0",
                               "5",
                               "-0",
                               "+7",
                               "-7",
                               "007",
                               "000001.50",
                               "1.",
                               ".5",
                               "-.5",
                               "+.25",
                               "0.1",
                               "0.3",
                               "0.7",
                               "123.456",
                               "99999.99",
                               "999999999999999",
                               "9999999999999999",
                               "123456789012345678901234567890",
                               "0.000000000000001",
                               "0.0000000000000001",
                               "3.14159265358979",
                               "3.141592653589793",
                               "123456789012345.6",
                               "0.1234567890123456789",
                               "1e5",
                               "1E5",
                               "-2.5e-3",
                               "1e22",
                               "1e23",
                               "1e308",
                               "1.7976931348623157e308",
                               "4.9e-324",
                               "2.2250738585072014e-308",
                               "9007199254740993",
                               "900719925474099.3",
                               "0.000001",
                               "100000000000000",
                               "-999999999999999.9"};
    // A fixed seed gives the same 3000 random texts on every run.
    std::mt19937_64 random(20241213);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    for (int i = 0; i < 3000; ++i) {
        QByteArray t;
        if (const int sign = pick(4); sign == 1)
            t += '-';
        else if (sign == 2)
            t += '+';
        // Each text gets up to 13 whole digits. In a quarter of the cases there is no point;
        // otherwise a point and up to 10 fraction digits follow.
        const int whole = pick(14), fraction = pick(4) == 0 ? -1 : pick(11);
        for (int d = 0; d < whole; ++d)
            t += static_cast<char>('0' + pick(10));
        if (fraction >= 0) t += '.';
        for (int d = 0; d < fraction; ++d)
            t += static_cast<char>('0' + pick(10));
        // A text with no digit gets a 0, so a sign alone becomes -0 or +0 and a bare point becomes
        // .0.
        if (whole + std::max(fraction, 0) == 0) t += '0';
        // One text in eight gets an exponent from -20 to 19.
        if (pick(8) == 0) t += "e" + QByteArray::number(pick(40) - 20);
        texts << t;
    }
    // Each text becomes the open price of one record, so text i lands in OpenK at index i+1.
    QByteArray file;
    for (const QByteArray& t : texts)
        file += "ACME,D,20050103," + t + ",2,1,1.5,100,0\r\n";
    load(put("numbers.csv", file));
    ASSERT_EQ(noGo, 0);
    ASSERT_EQ(workCount, texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray& t = texts[i];
        const double loaded = work.OpenK[static_cast<size_t>(i + 1)];
        // std::from_chars takes no plus sign.
        const std::string_view plain(t.constData() + (t.startsWith('+') ? 1 : 0),
                                     static_cast<size_t>(t.size() - (t.startsWith('+') ? 1 : 0)));
        double expected = 0;
        const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == plain.data() + plain.size()) << t.constData();
        // Comparing bit patterns also tells 0 from -0 and any last-bit rounding difference.
        EXPECT_EQ(std::bit_cast<uint64_t>(loaded), std::bit_cast<uint64_t>(expected)) << t.constData();
        bool ok = false;
        const double platform = vb::toNumber(QString::fromLatin1(t), &ok);
        EXPECT_TRUE(ok) << t.constData();
        EXPECT_EQ(std::bit_cast<uint64_t>(loaded), std::bit_cast<uint64_t>(platform)) << t.constData();
    }
}

// A date in a month the file has already reached is checked against that month's own last day.
TEST_F(PriceFileLoaderTest, ADayPastItsMonthsEndIsRefusedAfterAnEarlierDayOfTheMonth) {
    struct Case {
        const char* first;
        const char* second;
        bool loads;
    };
    // The first date fixes the month, and the second must be a day of that month. This allows 29
    // February in 2004 and 2000 but not in 2005 or 1900, and refuses 31 April and the days 00 and
    // 99.
    const Case cases[] = {
        {"20050201", "20050228", true},  {"20050201", "20050229", false}, {"20040201", "20040229", true},
        {"20040201", "20040230", false}, {"20050101", "20050131", true},  {"20050101", "20050132", false},
        {"20050401", "20050431", false}, {"20050415", "20050400", false}, {"20050415", "20050499", false},
        {"19000201", "19000229", false}, {"20000201", "20000229", true},  {"20051231", "20051231", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        load(put("month.csv", QByteArray("A,D,") + c.first + ",1,2,0.5,1.5,100,0\r\nA,D," + c.second +
                                  ",1,2,0.5,1.5,100,0\r\n"));
        // A refused second date fails the whole load and leaves the working count at 0.
        EXPECT_EQ(noGo, c.loads ? 0 : -1);
        EXPECT_EQ(workCount, c.loads ? 2 : 0);
        if (c.loads) {
            bool ok = false;
            const QString second(c.second);
            // The expected date is the second item rearranged as day/month/year, so 20040229
            // becomes 29/02/2004 for vb::dateValue.
            EXPECT_EQ(work.DatumK[2],
                      vb::dateValue(second.mid(6, 2) + "/" + second.mid(4, 2) + "/" + second.left(4), &ok));
            EXPECT_TRUE(ok);
        }
    }
}
