// What the converter writes is what a price-file reader reads back: a ticker or interval that no
// price-file field can carry is a data error, and the single file is replaced only at the end.
#include "beep_watch.h"
#include "converter_fixture.h"
#include "hostile_texts.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include <QFile>
#include <QFileInfo>

namespace {

class ConverterRoundTripTest : public ConverterFixture {
protected:
    QString in, out;

    ConverterRoundTripTest() {
        in = folder("in");
        out = folder("out");
        settings.InputDataFolderCON = in;
        settings.OutputDataFolder = out;
    }
    void put(const QString& name, const QByteArray& bytes) { writeAll(in + name, bytes); }
    void convert() {
        engine.flbInputConverter.setPath(settings.InputDataFolderCON);
        engine.cmdConvert_Click();
    }
    // One input item holding `text`: quoted, so that commas and line breaks stay inside it, unless
    // the text has a quote of its own, which only an unquoted item keeps.
    static QString item(const QString& text) { return text.contains('"') ? text : "\"" + text + "\""; }
    // The records of a price file as the converter's own item reader takes them.
    ConverterRecordStore readBack(const QString& path) const {
        ConverterSettings plain;
        plain.setDefaults();
        ConverterRecordStore back;
        EXPECT_EQ(loadRecords(readAll(path), "X", plain, back).outcome, LoadOutcome::Loaded)
            << path.toStdString();
        return back;
    }
};

TEST_F(ConverterRoundTripTest, ATickerOrIntervalIsWrittenOnlyWhenItReadsBackUnchanged) {
    for (const bool asInterval : {false, true}) {
        for (const HostileText& h : hostileTexts()) {
            SCOPED_TRACE(std::string(h.label) + (asInterval ? " as interval" : " as ticker"));
            QDir(out).removeRecursively();
            QDir(in).removeRecursively();
            folder("in");
            folder("out");
            status.clear();
            // The text is stored as the input reader takes it: that is what the writer gets.
            const QString field = item(h.text);
            const QString ticker = asInterval ? QString("ABC") : field;
            const QString interval = asInterval ? field : QString("D");
            put("AAA.csv",
                platform::encodeFileText(ticker + "," + interval + ",20050301,10,11,9,10.5,1000,0\r\n" +
                                         "ABC,D,20050302,10,11,9,10.5,1000,0\r\n"));
            ConverterRecordStore stored;
            ASSERT_EQ(loadRecords(readAll(in + "AAA.csv"), "AAA", settings, stored).outcome,
                      LoadOutcome::Loaded);
            const QString written =
                asInterval ? stored.records[0].interval : stored.records[0].ticker.toUpper();
            const bool writable = !written.contains(',') && !written.contains('"') &&
                                  !written.contains('\r') && !written.contains('\n') &&
                                  written.trimmed() == written;

            convert();
            if (!writable) {
                EXPECT_TRUE(filesIn(out).isEmpty());
                EXPECT_EQ(
                    statusWith("Data Error. Comma, Quote, Line Break Or Outer Blank In Ticker Or Interval "
                               "Of Record 1, Abort convertion process for this file ")
                        .size(),
                    1);
                continue;
            }
            ASSERT_EQ(filesIn(out), QStringList{"AAA.csv"});
            const ConverterRecordStore back = readBack(out + "AAA.csv");
            ASSERT_EQ(back.count(), 2);
            EXPECT_EQ(asInterval ? back.records[0].interval : back.records[0].ticker, written);
            EXPECT_EQ(back.records[1].ticker, QString("ABC"));
        }
    }
}

TEST_F(ConverterRoundTripTest, AnEmptyTickerOrIntervalIsADataErrorOfItsRecord) {
    // An empty first field would vanish from the written line and leave eight fields.
    const struct {
        const char* label;
        QByteArray second;
    } cases[] = {
        {"empty ticker", ",D,20050302,10,11,9,10.5,1000,0\r\n"},
        {"quoted empty ticker", "\"\",D,20050302,10,11,9,10.5,1000,0\r\n"},
        {"empty interval", "ABC,,20050302,10,11,9,10.5,1000,0\r\n"},
        {"blank interval", "ABC, ,20050302,10,11,9,10.5,1000,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(out).removeRecursively();
        folder("out");
        status.clear();
        put("AAA.csv", "ABC,D,20050301,10,11,9,10.5,1000,0\r\n" + c.second);
        convert();
        EXPECT_TRUE(filesIn(out).isEmpty());
        EXPECT_EQ(statusWith("Data Error. Empty Ticker Or Interval In Record 2, Abort convertion process for "
                             "this file AAA")
                      .size(),
                  1);
    }
    // Without the field in the output layout the record is written as before.
    settings.OutputField2 = settings.OutputField10; // no interval
    put("AAA.csv", "ABC,,20050301,10,11,9,10.5,1000,0\r\n");
    convert();
    EXPECT_EQ(filesIn(out), QStringList{"AAA.csv"});
}

// The data error is a refusal like the converter's others: its text is on the status line when
// its one beep sounds, and without the error beep switch no beep comes while it is shown (the run's
// other steps beep as they do).
TEST_F(ConverterRoundTripTest, AnEmptyTickerOrIntervalIsShownBeforeItsOneBeep) {
    const QString text =
        "Data Error. Empty Ticker Or Interval In Record 2, Abort convertion process for this file AAA";
    put("AAA.csv", "ABC,D,20050301,10,11,9,10.5,1000,0\r\n,D,20050302,10,11,9,10.5,1000,0\r\n");
    for (const int16_t beepSwitch : {1, 0}) {
        SCOPED_TRACE(beepSwitch);
        services.ErrorBeepOnOff = beepSwitch;
        status.clear();
        BeepWatch watch([this] { return status.isEmpty() ? QString() : status.last(); });
        convert();
        EXPECT_TRUE(filesIn(out).isEmpty());
        EXPECT_EQ(statusWith(text).size(), 1);
        EXPECT_EQ(watch.seen.count(text), beepSwitch);
    }
}

TEST_F(ConverterRoundTripTest, ALinkAtAnOutputFileIsReplacedAndWhatItNamesKept) {
    const QString prices = folder("prices");
    const QByteArray price = "AAA,D,19990101,1,1,1,1,1,0\r\n";
    writeAll(prices + "AAA.csv", price);
    writeAll(prices + "ALL.csv", price);
    put("AAA.csv", "AAA,D,20050301,10,11,9,10.5,1000,0\r\n");
    ASSERT_TRUE(QFile::link(prices + "AAA.csv", out + "AAA.csv"));
    convert();
    EXPECT_EQ(readAll(prices + "AAA.csv"), price);
    EXPECT_FALSE(QFileInfo(out + "AAA.csv").isSymLink());
    EXPECT_EQ(readAll(out + "AAA.csv"), QByteArray("AAA,D,20050301,10,11,9,10.5,1000,0\r\n"));

    // The single file of all records as well.
    ASSERT_TRUE(QFile::link(prices + "ALL.csv", file("all.csv")));
    settings.PutDataInOneFile = 1;
    settings.SinglePathFileExtensionString = file("all.csv");
    convert();
    EXPECT_EQ(readAll(prices + "ALL.csv"), price);
    EXPECT_FALSE(QFileInfo(file("all.csv")).isSymLink());
    EXPECT_EQ(readAll(file("all.csv")), QByteArray("AAA,D,20050301,10,11,9,10.5,1000,0\r\n"));
}

TEST_F(ConverterRoundTripTest, AForgedDayInAQuotedTickerNeverReachesAnyOutput) {
    put("AAA.csv", "\"XYZ\r\nXYZ,D,20991231,1,1,1,1,1\",D,20050301,10,11,9,10.5,1000,0\r\n");
    put("BBB.csv", "BBB,D,20050301,10,11,9,10.5,1000,0\r\n");
    settings.PutDataInOneFile = 1;
    settings.SinglePathFileExtensionString = file("all.csv");
    convert();
    EXPECT_EQ(readAll(file("all.csv")), QByteArray("BBB,D,20050301,10,11,9,10.5,1000,0\r\n"));
}

TEST_F(ConverterRoundTripTest, TheSingleFileHoldsOneTextFormWhateverItsFilesNeed) {
    // The second file's ticker needs the UTF-8 form; the whole single file must then be in it.
    put("AAA.csv", "AAA,D,20050301,10,11,9,10.5,1000,0\r\n");
    put("BBB.csv",
        platform::encodeFileText(item(hostileTexts()[7].text) + ",D,20050301,10,11,9,10.5,1000,0\r\n"));
    settings.PutDataInOneFile = 1;
    settings.SinglePathFileExtensionString = file("all.csv");
    convert();
    const ConverterRecordStore back = readBack(file("all.csv"));
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.records[0].ticker, QString("AAA"));
    EXPECT_EQ(back.records[1].ticker, hostileTexts()[7].text.toUpper());
}

TEST_F(ConverterRoundTripTest, TheOldSingleFileStaysWholeUntilTheRunHasEnded) {
    put("AAA.csv", "AAA,D,20050301,10,11,9,10.5,1000,0\r\n");
    put("BBB.csv", "BBB,D,20050301,10,11,9,10.5,1000,0\r\n");
    const QByteArray old = "OLD,D,20040301,1,1,1,1,1,0\r\n";
    writeAll(file("all.csv"), old);
    settings.PutDataInOneFile = 1;
    settings.SinglePathFileExtensionString = file("all.csv");
    QList<QByteArray> seenDuringRun;
    engine.statusListener = [&](const QString& t) {
        status << t;
        if (t.startsWith("File Loader : "))
            seenDuringRun << (QFile::exists(file("all.csv")) ? readAll(file("all.csv")) : "");
    };
    convert();
    EXPECT_EQ(seenDuringRun, (QList<QByteArray>{old, old}));
    EXPECT_EQ(readAll(file("all.csv")),
              QByteArray("AAA,D,20050301,10,11,9,10.5,1000,0\r\nBBB,D,20050301,10,11,9,10.5,1000,0\r\n"));
    EXPECT_FALSE(QFile::exists(platform::temporaryFileFor(file("all.csv"))));

    // A run that converts nothing ends, as before, without the file.
    QFile::remove(in + "AAA.csv");
    writeAll(in + "BBB.csv", "Date,Open\r\n");
    convert();
    EXPECT_FALSE(QFile::exists(file("all.csv")));
}

} // namespace
