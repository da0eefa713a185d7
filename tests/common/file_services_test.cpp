/*
 * Tests the file primitives on CentralCalculation (creating, appending and existence checking) and
 * the auto-load profile saving in LauncherServices, all inside the fixture's temporary program
 * folder. Failures are forced with a missing folder, a FIFO, a symbolic link or
 * ScopedZeroFileSizeLimit. Each test then checks the bytes left on disk, the log lines, the
 * message boxes shown through the scripted dialogs and the beep count.
 */
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "common/sequential_input.h"
#include "common_test_util.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "test_support.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class FileServicesTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    ScopedScriptedDialogs dialogs;
};

TEST_F(FileServicesTest, FileCreaterCreatesOrEmptiesAndLogs) {
    const QString p = file("new.csv");
    // Creating a missing file leaves it empty; calling again on a file with content truncates it
    // back to zero bytes.
    cc.FileCreater(p);
    EXPECT_TRUE(QFile::exists(p));
    EXPECT_EQ(readAll(p).size(), 0);
    writeAll(p, "content");
    cc.FileCreater(p);
    EXPECT_EQ(readAll(p).size(), 0);
    // A successful creation logs a start line and a matching "completed" line, and shows no
    // message box.
    EXPECT_EQ(logMessages(cc).mid(0, 2),
              QStringList({"Creating file : " + p + " ...", "Creating file : " + p + " ..., completed"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FileServicesTest, FileCreaterEmptyNameAndUnwritablePath) {
    BeepCounter beeps;
    // An empty name is refused with a log line only, not a message box.
    cc.FileCreater("");
    EXPECT_EQ(logMessages(cc),
              QStringList({"Creating file :  ...", "File creating error. Empty file name."}));
    EXPECT_EQ(beeps.count(), 1u + 1u + 2u); // start text, first line, error line with its beep
    EXPECT_TRUE(dialogs.messages().isEmpty());

    CentralCalculation fresh;
    const QString p = file("no/such/folder/x.csv");
    BeepCounter boxBeeps;
    // A path whose folders do not exist shows the FileCreator error box instead.
    fresh.FileCreater(p);
    EXPECT_EQ(
        dialogs.messages(),
        QStringList({"Error in FileCreator. Could not write. Check for open file or other and try again."}));
    // The box comes without a beep and without a further log line.
    EXPECT_EQ(logMessages(fresh), QStringList({"Creating file : " + p + " ..."}));
    EXPECT_EQ(boxBeeps.count(), 2u);
}

TEST_F(FileServicesTest, FileCreaterRefusesAFifoWithoutBlocking) {
    const QString fifo = file("auto.csv");
    ASSERT_TRUE(makeFifo(fifo));
    cc.FileCreater(fifo); // opening a FIFO for writing would wait for a reader forever
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError}));
    // Nothing was written into the FIFO.
    EXPECT_EQ(lastItemOfFile(fifo), QString());
}

TEST_F(FileServicesTest, FileCreaterReplacesALinkAndTheAppendsGoToTheNewFile) {
    QTemporaryDir outside;
    const QString price = outside.path() + "/AAA.csv";
    writeAll(price, "price data\r\n");
    const QString p = file("result.csv");
    // The result path starts as a symbolic link to a file outside the program folder.
    ASSERT_TRUE(QFile::link(price, p));
    cc.FileCreater(p);
    cc.FileOpenForAppend(p, "line");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The link's target keeps its bytes, the result path becomes a regular file, and the later
    // append lands only in that new file.
    EXPECT_EQ(readAll(price), QByteArray("price data\r\n"));
    EXPECT_FALSE(QFileInfo(p).isSymLink());
    EXPECT_EQ(readAll(p), QByteArray("line\r\n"));
}

TEST_F(FileServicesTest, AppendRefusedByTheDiskIsReported) {
    const QString p = file("log.csv");
    writeAll(p, "kept\r\n");
    {
        // Inside this scope, writes are refused by the size limit.
        ScopedZeroFileSizeLimit full;
        cc.FileOpenForAppend(p, "lost");
    }
    EXPECT_EQ(dialogs.messages(), QStringList({"Error in FileOpenForAppend sub"}));
    // The refused append leaves the earlier line intact rather than a truncated or partial file.
    EXPECT_EQ(readAll(p), QByteArray("kept\r\n"));
}

TEST_F(FileServicesTest, AutoLoadFileIsReplacedWholeOrKept) {
    LauncherServices services(cc);
    const QString autoLoad = file("AutoLoad.csv");
    writeAll(autoLoad, "/old/profile.csv\r\n");
    // A stale temporary file next to the target must not block or corrupt the replacement.
    writeAll(platform::temporaryFileFor(autoLoad), "/half"); // left by a kill
    QString target = autoLoad, profile = "/new/a,b.csv", shown = "x";
    services.SelectAutoLoadProfileSaving(target, profile, shown);
    // A profile path containing a comma is written quoted and ended with CRLF; the shown text
    // receives the unquoted path, and the temporary file is removed.
    EXPECT_EQ(readAll(autoLoad), QByteArray("\"/new/a,b.csv\"\r\n"));
    EXPECT_EQ(shown, "/new/a,b.csv");
    EXPECT_FALSE(QFile::exists(platform::temporaryFileFor(autoLoad)));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    target = autoLoad;
    profile = "/other.csv";
    {
        ScopedZeroFileSizeLimit full;
        services.SelectAutoLoadProfileSaving(target, profile, shown);
    }
    // When the replacement cannot be written, the previous auto-load content stays whole and the
    // FileCreator error box is shown.
    EXPECT_EQ(readAll(autoLoad), QByteArray("\"/new/a,b.csv\"\r\n"));
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError}));
}

TEST_F(FileServicesTest, FileOpenForAppendAddsCrLfLinesAndReportsFailures) {
    const QString p = file("settings.csv");
    cc.FileOpenForAppend(p, "Key\r\n1");
    cc.FileOpenForAppend(p, "");
    // Text with its own CRLF is written as given plus one more CRLF, so an empty text appends just
    // CRLF.
    EXPECT_EQ(readAll(p), QByteArray("Key\r\n1\r\n\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    BeepCounter beeps;
    const QString bad = file("missing/folder/x.csv");
    cc.FileOpenForAppend(bad, "a");
    cc.FileOpenForAppend(bad, "b");
    cc.FileOpenForAppend("", "c");
    // Each of the three failing appends shows one message box and one beep, and the missing
    // folders are not created.
    EXPECT_EQ(dialogs.messages(), QStringList(3, "Error in FileOpenForAppend sub"));
    EXPECT_EQ(beeps.count(), 3u);
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(FileServicesTest, FileExisterSetsItsFlagAndReportsAbsence) {
    writeAll(file("there.txt"), "x");
    struct Case {
        QString path;
        int16_t flag;
    };
    // Only an existing regular file sets the flag to -1; a missing file, a folder and an empty
    // path all set 0.
    for (const Case& c : {Case{file("there.txt"), -1}, Case{file("gone.txt"), 0}, Case{folder.path(), 0},
                          Case{QString(), 0}}) {
        CentralCalculation fresh;
        // The flag starts at 5 so the test shows that every case overwrites it.
        int16_t flag = 5;
        fresh.FileExister(c.path, flag);
        EXPECT_EQ(flag, c.flag) << c.path.toStdString();
        QStringList expected = {"File Exister calculation ..."};
        // Only the absent cases add the "does not exist" line between the start and completed
        // lines.
        if (c.flag == 0) expected << "Error. File does not exist. File name : " + c.path;
        expected << "File Exister calculation, completed";
        EXPECT_EQ(logMessages(fresh), expected);
    }
}
