/*
 * Drives whole converter runs over real folders and checks the files, status messages and engine
 * state each run leaves behind. ConverterRunTest points the settings at fresh in and out folders
 * and maps the semicolon columns that otherLayout writes. put drops input files into in. convert
 * points the engine's input file list at the input folder and then clicks Convert. Several tests
 * call cmdConvert_Click directly instead, with the files chosen by the symbol list or the list set
 * by hand. One test reads an output file back with the loader to show that the written format is
 * accepted.
 */
#include "common/price_series.h"
#include "converter_fixture.h"
#include "platform/system.h"
#include <QFile>

namespace {

// A price file of another layout: semicolons, date first, no ticker, newest last.
QByteArray otherLayout(int days, double firstClose = 10) {
    // Each line is date;open;high;low;close;volume, where c is firstClose+i, open is c, high c+1,
    // low c-1, close c+0.5 and volume 1000+i. For example, otherLayout(5, 50) starts with
    // 20050301;50;51;49;50.5;1000 and ends with 20050305;54;55;53;54.5;1004.
    QByteArray out;
    for (int i = 0; i < days; ++i) {
        const vb::DateSerial d = vb::dateSerial(2005, 3, 1) + i;
        const double c = firstClose + i;
        out += vb::formatDate(d, "yyyymmdd").toLatin1() + ";" + QByteArray::number(c) + ";" +
               QByteArray::number(c + 1) + ";" + QByteArray::number(c - 1) + ";" +
               QByteArray::number(c + 0.5) + ";" + QByteArray::number(1000 + i) + "\r\n";
    }
    return out;
}

class ConverterRunTest : public ConverterFixture {
protected:
    QString in, out;

    // The kinds follow otherLayout's column order, so field 0 reads the date and field 5 the
    // volume, and the remaining fields are marked empty. SEMICOLONE is the settings' delimiter
    // word for ';'.
    ConverterRunTest() {
        in = folder("in");
        out = folder("out");
        settings.InputDataFolderCON = in;
        settings.OutputDataFolder = out;
        settings.InputDataTabDeliminator = "SEMICOLONE";
        const int16_t kinds[] = {kFieldDate,   kFieldOpen,  kFieldHigh,  kFieldLow,  kFieldClose,
                                 kFieldVolume, kFieldEmpty, kFieldEmpty, kFieldEmpty};
        for (int f = 0; f < kInputFieldCount; ++f)
            settings.inputField(f) = kinds[f];
    }
    void put(const QString& name, const QByteArray& bytes) { writeAll(in + name, bytes); }
    // The file list is set to the settings' input folder before each run, so the run lists the
    // files put there.
    void convert() {
        engine.flbInputConverter.setPath(settings.InputDataFolderCON);
        engine.cmdConvert_Click();
    }
};

TEST_F(ConverterRunTest, AFolderOfAnotherLayoutBecomesPriceFilesThatTheLoaderReads) {
    put("AAA.csv", otherLayout(30, 10));
    put("BBB.csv", otherLayout(5, 50));
    put("CCC.csv", otherLayout(12, 7));
    const auto before = snapshot(in);
    convert();

    EXPECT_EQ(snapshot(in), before); // input files are never rewritten
    EXPECT_EQ(filesIn(out), (QStringList{"AAA.csv", "BBB.csv", "CCC.csv"}));
    // One progress message follows each finished file, so three files give a third, two thirds and
    // 100%.
    EXPECT_EQ(statusWith("Conversion, Done : "),
              (QStringList{"Conversion, Done :  33.33%", "Conversion, Done :  66.67%",
                           "Conversion, Done :  100%"}));
    EXPECT_EQ(status.last(), QString("Data converter process, completed"));
    EXPECT_EQ(readAll(out + "BBB.csv").left(40), QByteArray("BBB,D,20050301,50,51,49,50.5,1000,0\r\nBBB"));

    PriceSeriesSet work, buffer;
    double workCount = 0, bufferCount = 0;
    // noGo starts non-zero, so the 0 checked below shows that the loader set it.
    int16_t noGo = 5;
    cc.FileLoaderMainControl(out + "AAA.csv", noGo, "/", 1, 25000, workCount, bufferCount, 1, work, buffer);
    EXPECT_EQ(noGo, 0);
    // Loaded arrays are indexed from 1, oldest first. Index 1 holds day 0 with close 10+0.5. Index
    // 30 holds day 29 with close 10+29+0.5 = 39.5 and volume 1000+29.
    EXPECT_EQ(workCount, 30);
    EXPECT_DOUBLE_EQ(work.CloseK[1], 10.5);
    EXPECT_DOUBLE_EQ(work.CloseK[30], 39.5);
    EXPECT_DOUBLE_EQ(work.VolumeK[30], 1029);
    EXPECT_EQ(work.DatumK[1], vb::dateSerial(2005, 3, 1));
    EXPECT_TRUE(engine.convertEnabled);
    EXPECT_EQ(engine.ConverterCancelFlag, -1); // the finished run closed the window
}

TEST_F(ConverterRunTest, TheInputExtensionIsRemovedEverywhereInTheName) {
    put("A.csv.csv", otherLayout(2));
    put("B.csv", otherLayout(2));
    put("notes.txt", otherLayout(2));
    settings.ConverterOutputFileExtension = ".prn";
    // nameOf strips each occurrence of the input extension, not only the trailing one.
    EXPECT_EQ(engine.nameOf("A.csv.csv"), QString("A"));
    convert();
    EXPECT_EQ(filesIn(out), QStringList{"B.prn"});
    // A.csv.csv and notes.txt give the paths A.csv and notes.txt.csv, which do not exist: both are
    // skipped and nothing is written under their names.
    EXPECT_EQ(statusWith("Input File Not Found, File Skiped : "),
              (QStringList{"Input File Not Found, File Skiped : " + in + "A.csv",
                           "Input File Not Found, File Skiped : " + in + "notes.txt.csv"}));
}

TEST_F(ConverterRunTest, AMissingInputFileNeverGetsThePreviousFilesRecords) {
    put("AAA.csv", otherLayout(3));
    // GONE is ticked but has no input file. The run writes nothing under its name and leaves no
    // records in the store.
    symbols.entries = {{"AAA", true}, {"GONE", true}};
    settings.UseActiveSymboleListForConversion = 1;
    engine.cmdConvert_Click();
    EXPECT_EQ(filesIn(out), QStringList{"AAA.csv"});
    EXPECT_EQ(engine.store.count(), 0);
}

TEST_F(ConverterRunTest, ASymbolBecomesPartOfAPathOnlyAsABareName) {
    put("AAA.csv", otherLayout(2));
    writeAll(file("evil.csv"), otherLayout(2));
    // From the output folder out/deep, ../evil would reach out/evil and x/../../AAA would reach
    // out/AAA. Both are refused, so out itself stays empty while AAA is written in out/deep.
    symbols.entries = {{"../evil", true}, {"AAA", true}, {"x/../../AAA", true}};
    settings.UseActiveSymboleListForConversion = 1;
    settings.OutputDataFolder = folder("out/deep");
    engine.cmdConvert_Click();
    EXPECT_EQ(filesIn(settings.OutputDataFolder), QStringList{"AAA.csv"});
    EXPECT_EQ(filesIn(out), QStringList());
    EXPECT_EQ(statusWith("Not A Plain File Name, File Skiped : "),
              (QStringList{"Not A Plain File Name, File Skiped : ../evil",
                           "Not A Plain File Name, File Skiped : x/../../AAA"}));
}

TEST_F(ConverterRunTest, SymbolListModeConvertsOnlyTheTickedEntries) {
    const char* names[] = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"};
    for (int i = 0; i < 10; ++i) {
        put(QString(names[i]) + ".csv", otherLayout(2));
        // Every third entry is ticked: S0, S3, S6 and S9. The other six have input files but are
        // not converted.
        symbols.entries.push_back({names[i], i % 3 == 0});
    }
    settings.UseActiveSymboleListForConversion = 1;
    engine.cmdConvert_Click();
    EXPECT_EQ(filesIn(out), (QStringList{"S0.csv", "S3.csv", "S6.csv", "S9.csv"}));
    EXPECT_EQ(statusWith("Conversion, Done : ").last(), QString("Conversion, Done :  100%"));
    // The list's current entry is left at index 0 after the run.
    EXPECT_EQ(symbols.current, 0);
}

TEST_F(ConverterRunTest, TheLaunchersListIsSeenThroughTheAdapter) {
    // Ticks offers count, text, ticked and setCurrentIndex, and ticks only entry 1, BBB.
    struct Ticks {
        QStringList names{"AAA", "BBB"};
        int current = -1;
        int count() const { return static_cast<int>(names.size()); }
        QString text(int i) const { return names[i]; }
        bool ticked(int i) const { return i == 1; }
        void setCurrentIndex(int i) { current = i; }
    } ticks;
    SymbolListAdapter<Ticks> adapter(ticks);
    setConverterSymbolList(&adapter);
    put("AAA.csv", otherLayout(2));
    put("BBB.csv", otherLayout(2));
    settings.UseActiveSymboleListForConversion = 1;
    engine.cmdConvert_Click();
    EXPECT_EQ(filesIn(out), QStringList{"BBB.csv"});
    EXPECT_EQ(ticks.current, 0);
}

TEST_F(ConverterRunTest, CancelStopsBeforeTheNextFileAndClearsTheFlag) {
    for (int i = 0; i < 6; ++i)
        put(QString("F%1.csv").arg(i), otherLayout(2));
    // The listener keeps appending to status so statusWith still counts. It cancels on the second
    // progress message, after F1 is written, and the run stops before F2.
    engine.statusListener = [this](const QString& t) {
        status << t;
        if (t.startsWith("Conversion, Done : ") && statusWith("Conversion, Done : ").size() == 2)
            engine.Cancel();
    };
    convert();
    EXPECT_EQ(filesIn(out), (QStringList{"F0.csv", "F1.csv"}));
    // The stopped run leaves the cancel flag at 0, unlike the -1 a completed run leaves in the
    // first test.
    EXPECT_EQ(engine.ConverterCancelFlag, 0);
    EXPECT_FALSE(status.contains("Data converter process, completed"));
    EXPECT_TRUE(engine.convertEnabled);
}

TEST_F(ConverterRunTest, SingleFileModeHoldsOnlyTheLastRunsLines) {
    put("AAA.csv", otherLayout(2));
    put("BBB.csv", otherLayout(3));
    settings.PutDataInOneFile = 1;
    settings.SinglePathFileExtensionString = file("all.csv");
    convert();
    // Two runs over two and three lines: 5 line ends shows the second run rewrote the file rather
    // than appending to reach 10.
    convert();
    const QByteArray all = readAll(file("all.csv"));
    EXPECT_EQ(all.count("\r\n"), 5);
    EXPECT_TRUE(all.startsWith("AAA,"));
    EXPECT_TRUE(filesIn(out).isEmpty());
}

TEST_F(ConverterRunTest, SingleFileModeWithoutAFileConvertsNothing) {
    put("AAA.csv", otherLayout(2));
    settings.PutDataInOneFile = 1;
    // With beeps on, the refusal also beeps exactly once.
    services.ErrorBeepOnOff = 1;
    const uint64_t beeps = platform::beepCount();
    convert();
    EXPECT_EQ(services.userMessage(), QString("Specify A Single Data File"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(filesIn(out).isEmpty());
    EXPECT_TRUE(engine.convertEnabled);
}

TEST_F(ConverterRunTest, ARunIntoItsOwnInputFolderIsRefused) {
    put("AAA.csv", otherLayout(2));
    // in + "../in/" names the input folder by another path. The run must see that it is the same
    // folder and refuse before the delete-all option can empty it.
    settings.OutputDataFolder = in + "../in/";
    settings.DeleteAllFilesInConverterOutputFolder = 1;
    const auto before = snapshot(in);
    convert();
    EXPECT_EQ(snapshot(in), before);
    EXPECT_TRUE(status.last().startsWith("Output Folder Is The Input Folder"));
}

TEST_F(ConverterRunTest, BadFilesAreSkippedAndTheRunGoesOn) {
    // AAA starts with a header line, which aborts only that file. DDD's single line has a close of
    // 0 and gives no output file.
    put("AAA.csv", "Date;Open;High;Low;Close;Volume\r\n" + otherLayout(2));
    put("BBB.csv", otherLayout(2));
    put("CCC.csv", otherLayout(2, 0)); // a close of 0.5 first, then ... all fine; a zero open is allowed
    put("DDD.csv", "20050301;1;1;1;0;5\r\n");
    convert();
    EXPECT_EQ(filesIn(out), (QStringList{"BBB.csv", "CCC.csv"}));
    EXPECT_TRUE(status.contains("Data Error. Abort convertion process for this file AAA"));
    EXPECT_TRUE(status.contains("Filter Active, File Skiped !"));
}

// A line longer than any price record is reported and its file skipped, without its text in any
// status; a file whose longest line is within the bound still converts.
TEST_F(ConverterRunTest, ALineLongerThanAnyPriceRecordSkipsItsFile) {
    // AAA has a 4 MiB line between good lines, and BBB is a 2 MiB run of text with no line break
    // at all.
    put("AAA.csv", otherLayout(2) + QByteArray(4 << 20, '7') + "\r\n" + otherLayout(1));
    put("BBB.csv", QByteArray(2 << 20, 'x'));
    put("CCC.csv", otherLayout(3));
    // DDD's last line is padded with zeros after "1." so it is exactly 1024 bytes while still
    // reading as an open of 1. DDD converts, so 1024 is within the bound.
    QByteArray longest = "20050310;1.";
    const QByteArray rest = ";12;9;11;500";
    longest += QByteArray(1024 - longest.size() - rest.size(), '0') + rest;
    ASSERT_EQ(longest.size(), 1024);
    put("DDD.csv", otherLayout(2) + longest + "\r\n");
    convert();
    EXPECT_EQ(filesIn(out), (QStringList{"CCC.csv", "DDD.csv"}));
    EXPECT_TRUE(status.contains("Line Longer Than A Price Record, File Skiped : " + in + "AAA.csv"));
    EXPECT_TRUE(status.contains("Line Longer Than A Price Record, File Skiped : " + in + "BBB.csv"));
    // No status message carries the long line's text.
    for (const QString& s : status)
        EXPECT_LT(s.size(), 2000) << s.left(80).toStdString();
}

TEST_F(ConverterRunTest, SearchAndReplaceAndSplitsWorkOnTheTextReadNotTheFile) {
    // The third day's open X50 reads as 50 once the search text X is taken out. With split
    // detection on, the fall from 102 to 50 halves every earlier price and doubles its volume: 100
    // becomes 50, 102 becomes 51 and volume 10 becomes 20. The input file stays as written.
    put("AAA.csv",
        "20050301;100;100;100;100;10\r\n20050302;102;102;102;102;10\r\n20050303;X50;50;50;50;10\r\n");
    settings.InputSRSearch = "X";
    settings.SplitDedectionConverterVSCOnOff = 1;
    const auto before = snapshot(in);
    convert();
    EXPECT_EQ(snapshot(in), before);
    EXPECT_EQ(readAll(out + "AAA.csv"),
              QByteArray("AAA,D,20050301,50,50,50,50,20,0\r\nAAA,D,20050302,51,51,51,51,20,0\r\n"
                         "AAA,D,20050303,50,50,50,50,10,0\r\n"));
}

TEST_F(ConverterRunTest, TheOutputFolderIsEmptiedFirstWhenAskedAndConfirmed) {
    put("AAA.csv", otherLayout(2));
    writeAll(out + "old.csv", "x");
    settings.DeleteAllFilesInConverterOutputFolder = 1;
    // The delete goes ahead only after the dialog is answered Yes. The dialog's text counts the
    // files to delete, here the one old.csv.
    dialogs.answer(MsgAnswer::Yes);
    convert();
    EXPECT_EQ(filesIn(out), QStringList{"AAA.csv"});
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogAt(dialogs, 0).text.startsWith("1 Files Will Be Deleted In " + out));
}

TEST_F(ConverterRunTest, AMissingInputFolderConvertsNothing) {
    put("AAA.csv", otherLayout(2));
    // The file list still points at the real folder holding AAA.csv, yet the settings' missing
    // folder stops the run and nothing is converted.
    engine.flbInputConverter.setPath(in);
    settings.InputDataFolderCON = file("missing") + "/";
    engine.cmdConvert_Click();
    EXPECT_EQ(status.last(),
              "This Folder Was NOT Found : " + settings.InputDataFolderCON + " To Delete. Check Settings");
    EXPECT_TRUE(filesIn(out).isEmpty());
}

} // namespace
