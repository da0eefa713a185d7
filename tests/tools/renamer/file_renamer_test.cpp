/*
 * Tests the file renamer. It copies each file of an input folder into an output folder under a
 * name in which every occurrence of a search text is replaced, and leaves the sources in place.
 * The helpers renamedFileName and DoNotCopyIfContainCheck are checked on small tables.
 * FileRenamer::Run is driven through a fixture that builds real input and output folders, points
 * the settings and the folder lists at them, and collects the status messages. The window tests go
 * through frmPelmoraFileRenamer with scripted dialogs, covering the auto-load profile and ending
 * the window in the middle of a run.
 */
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "test_support.h"
#include "tools/renamer/file_renamer.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

// Replacement is case-sensitive and goes left to right without overlap. AAA with AA gives BA,
// 20042004 with 2004 gives 0505, an empty search leaves the name unchanged, and ? is matched as a
// plain character.
TEST(RenamedFileName, ReplacesEveryOccurrenceWithCase) {
    struct Case {
        const char* name;
        const char* search;
        const char* replace;
        const char* expected;
    };
    const Case cases[] = {
        {"ABC2004.csv", "2004", "2005", "ABC2005.csv"},
        {"XYZ.csv", "2004", "2005", "XYZ.csv"},
        {"ABC.csv", "abc", "x", "ABC.csv"},
        {"20042004.csv", "2004", "05", "0505.csv"},
        {"A.csv", "csv", "txt", "A.txt"},
        {"AAA.csv", "AA", "B", "BA.csv"},
        {"A.csv", "", "x", "A.csv"},
        {"A?.csv", "?", "Q", "AQ.csv"},
        {"Specify.csv", "Specify", "Specify", "Specify.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renamedFileName(c.name, c.search, c.replace), c.expected) << c.name;
}

// Returns true when the file is to be left out. A switch of 1 turns the filter on, while 0 and 2
// leave it off. The match is case-sensitive, and an empty value with the filter on matches every
// name.
TEST(DoNotCopyIfContainCheck, LeavesOutNamesHoldingTheValueWhenOn) {
    EXPECT_TRUE(DoNotCopyIfContainCheck(1, "TMP", "XTMP1.csv"));
    EXPECT_FALSE(DoNotCopyIfContainCheck(1, "TMP", "xtmp1.csv"));
    EXPECT_FALSE(DoNotCopyIfContainCheck(0, "TMP", "XTMP1.csv"));
    EXPECT_TRUE(DoNotCopyIfContainCheck(1, "", "any.csv"));
    EXPECT_FALSE(DoNotCopyIfContainCheck(2, "", "any.csv"));
}

// Members are built in declaration order: services is built from cc, and renamer from cc and
// services, so these three must stay in this order.
class FileRenamerRun : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    LauncherServices services{cc};
    FileRenamer renamer{cc, services};
    QStringList messages;
    QString in, out;

    // Each test gets its own empty in and out folders inside the program folder.
    void SetUp() override {
        in = file("in");
        out = file("out");
        QDir().mkpath(in);
        QDir().mkpath(out);
    }
    // Writes a source file, with the content x unless other bytes are given.
    void put(const QString& name, const QByteArray& bytes = "x") { writeAll(in + "/" + name, bytes); }
    // Points both the path settings and the folder lists at the test folders; the settings get a
    // trailing slash.
    void chooseFolders() {
        renamer.settings.InputRenameFilePath = in + "/";
        renamer.settings.OutputRenameFilePath = out + "/";
        renamer.input.setPath(in);
        renamer.output.setPath(out);
    }
    // Runs with no progress handler, collects every status message, and returns the string Run
    // returns. The close flag Run sets is discarded here.
    QString run() {
        bool close = false;
        messages.clear();
        return renamer.Run([this](const QString& m) { messages << m; }, {}, close);
    }
    QStringList outNames() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
};

TEST_F(FileRenamerRun, CopiesUnderTheRewrittenNameAndLeavesTheSources) {
    put("ABC2004.csv", "one");
    put("XYZ.csv", "two");
    chooseFolders();
    renamer.settings.InputSearchVFR = "2004";
    renamer.settings.OutputReplaceVFR = "2005";
    EXPECT_EQ(run(), "File Renamed Process Completed");
    // Only ABC2004 holds the search text. XYZ is copied under its own name, and the input folder
    // keeps both originals.
    EXPECT_EQ(outNames(), (QStringList{"ABC2005.csv", "XYZ.csv"}));
    EXPECT_EQ(readAll(out + "/ABC2005.csv"), "one");
    EXPECT_EQ(QDir(in).entryList(QDir::Files, QDir::Name), (QStringList{"ABC2004.csv", "XYZ.csv"}));
    EXPECT_EQ(messages.first(), "Renaming Files, Process Started ...");
    // The output list is expected to show the two new files after the run.
    EXPECT_EQ(renamer.output.listCount(), 2);
}

TEST_F(FileRenamerRun, ProgressRoundsHalvesToEven) {
    for (int i = 1; i <= 8; ++i)
        put(QString("F%1.csv").arg(i));
    chooseFolders();
    std::vector<int> percents;
    bool close = false;
    renamer.Run(
        {}, [&](const FileRenamer::Progress& p) { percents.push_back(p.percent); }, close);
    // Progress for file i of 8 is i/8 rounded half to even: 12.5 gives 12, 37.5 gives 38, 62.5
    // gives 62 and 87.5 gives 88.
    EXPECT_EQ(percents, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST_F(FileRenamerRun, RefusesWithoutFoldersOrWithAPathInTheReplaceText) {
    put("A.csv");
    // Each refusal below is reached after fixing the cause of the one before it.
    EXPECT_EQ(run(), "No Folder Selected, Select Folder With Files to Rename");
    renamer.settings.InputRenameFilePath = in;
    renamer.input.setPath(in);
    EXPECT_EQ(run(), "No Output Folder Selected, Select Folder For Renamed Files");
    chooseFolders();
    // A slash, a backslash or .. in the replace text would make the new name a path. Each is
    // refused before any copy, as the empty output folder and the absent file x show.
    for (const char* bad : {"../x", "sub/x", "a\\b", ".."}) {
        renamer.settings.OutputReplaceVFR = bad;
        renamer.settings.InputSearchVFR = "A";
        EXPECT_EQ(run(), "Replace Text Holds A Path Separator Or .., Enter A Plain Replace Text") << bad;
    }
    EXPECT_TRUE(outNames().isEmpty());
    EXPECT_FALSE(QFile::exists(file("x")));
    renamer.settings.OutputReplaceVFR = "B";
    QFile::remove(in + "/A.csv");
    // The input list is refreshed so that the run sees the folder as empty.
    renamer.input.refresh();
    EXPECT_EQ(run(), "Nothing in Folder, Select Folder With Files to Rename");
}

// An empty value with the filter on leaves every file out, yet the run still reports 100% and
// completes.
TEST_F(FileRenamerRun, FilterWithEmptyValueCopiesNothingButCompletes) {
    put("A.csv");
    put("B.csv");
    chooseFolders();
    renamer.settings.DoNotCopyIfContainFilterOnOff = 1;
    renamer.settings.DoNotCopyIfContainValue = "";
    EXPECT_EQ(run(), "File Renamed Process Completed");
    EXPECT_TRUE(outNames().isEmpty());
    EXPECT_EQ(messages[messages.size() - 2], "File Renamed, Done :  100%");
}

TEST_F(FileRenamerRun, FailedCopiesAreReportedAndEqualNamesOverwrite) {
    put("A1.csv", "first");
    put("A2.csv", "second");
    chooseFolders();
    // Replacing 1 with 2 maps both A1 and A2 to A2, so the two copies land on the same name.
    renamer.settings.InputSearchVFR = "1";
    renamer.settings.OutputReplaceVFR = "2";
    EXPECT_EQ(run(), "File Renamed Process Completed");
    EXPECT_EQ(readAll(out + "/A2.csv"), "second"); // the later file's copy wins

    // With the output folder removed, every copy fails. close starts true to show that Run clears
    // it, even with auto-start on.
    QDir(out).removeRecursively();
    renamer.settings.AutoStartFileRenamerOnStartUp = 1;
    bool close = true;
    const QString last = renamer.Run({}, {}, close);
    EXPECT_EQ(last, "File Renamed Process Completed With Errors, Files Not Copied :  2");
    EXPECT_FALSE(close); // a failed run leaves the window open for the user to read
    EXPECT_EQ(services.userMessage(), "Could Not Copy File, Copy Error");
}

TEST_F(FileRenamerRun, ATargetThatIsASourceFileIsSkippedAndReported) {
    // One folder, reached as the input folder and (through a link) as the output folder: A1's
    // copy would land on the source B1, and B1's copy on itself.
    put("A1.csv", "a");
    put("B1.csv", "b");
    QDir(out).removeRecursively();
    ASSERT_TRUE(QFile::link(in, out));
    // The same checks run with the output reached directly and through the link, so a target is
    // recognised as a source whichever path names it.
    for (const QString& output : {in, out}) {
        renamer.settings.InputRenameFilePath = in + "/";
        renamer.settings.OutputRenameFilePath = output + "/";
        renamer.input.setPath(in);
        renamer.output.setPath(output);
        renamer.settings.InputSearchVFR = "A";
        renamer.settings.OutputReplaceVFR = "B";
        EXPECT_EQ(run(), "File Renamed Process Completed With Errors, Files Not Copied :  2")
            << output.toStdString();
        EXPECT_EQ(readAll(in + "/A1.csv"), "a");
        EXPECT_EQ(readAll(in + "/B1.csv"), "b");
        EXPECT_EQ(QDir(in).entryList(QDir::Files, QDir::Name), (QStringList{"A1.csv", "B1.csv"}));
        // The user message is left naming the refused target by the output path used for the run.
        EXPECT_EQ(services.userMessage(), "Not Copied, The Target Is A Source File : " + output + "/B1.csv");
    }

    // A new name beside its source is copied as before.
    renamer.settings.OutputReplaceVFR = "C";
    // The output is the input folder itself. A1 becomes C1, a name no source holds, so that copy
    // goes through.
    renamer.output.setPath(in);
    run();
    EXPECT_EQ(readAll(in + "/C1.csv"), "a");
    EXPECT_EQ(readAll(in + "/B1.csv"), "b");
}

TEST_F(FileRenamerRun, ALinkAtATargetIsReplacedAndWhatItNamesKept) {
    // A price file of another folder, reached by a link that stands where a copy goes.
    const QString prices = file("prices");
    QDir().mkpath(prices);
    writeAll(prices + "/AAA.csv", "price data");
    put("AAA.csv", "copy");
    put("BBB.csv", "second");
    // AAA.csv in the output folder is a link to a file outside it; BBB.csv is a link to a file
    // that does not exist.
    ASSERT_TRUE(QFile::link(prices + "/AAA.csv", out + "/AAA.csv"));
    ASSERT_TRUE(QFile::link(prices + "/gone.csv", out + "/BBB.csv")); // names nothing
    chooseFolders();
    // An empty search keeps every name, so each copy lands on one of the links.
    renamer.settings.InputSearchVFR = "";
    EXPECT_EQ(run(), "File Renamed Process Completed");
    // Each link is replaced by a regular file. Nothing is written through it to the file it named,
    // and the dangling link does not create its target.
    EXPECT_EQ(readAll(prices + "/AAA.csv"), "price data");
    EXPECT_FALSE(QFile::exists(prices + "/gone.csv"));
    for (const char* name : {"AAA.csv", "BBB.csv"}) {
        EXPECT_FALSE(QFileInfo(out + "/" + name).isSymLink()) << name;
        EXPECT_EQ(readAll(out + "/" + name), readAll(in + "/" + name)) << name;
    }
}

TEST_F(FileRenamerRun, ProfileKeepsTheSevenSettingsInWriterOrder) {
    // The filter value holds CR LF. In the expected file the line break is dropped, so the value
    // cannot form an extra name line and the file keeps seven name-value pairs.
    renamer.settings = {"/a/in/", "/a/out/", "2004", "2005", 1, "TMP\r\nAutoStartFileRenamerOnStartUp", 1};
    ASSERT_TRUE(renamer.WriteSettingsVFR(file("p.csv")));
    // Each setting is a name line then a value line, each ended by CR LF; numbers are written
    // after a space.
    EXPECT_EQ(readAll(file("p.csv")),
              "InputRenameFilePath\r\n/a/in/\r\nOutputRenameFilePath\r\n/a/out/\r\nInputSearchVFR\r\n2004\r\n"
              "OutputReplaceVFR\r\n2005\r\nDoNotCopyIfContainFilterOnOff\r\n 1\r\nDoNotCopyIfContainValue\r\n"
              "TMPAutoStartFileRenamerOnStartUp\r\nAutoStartFileRenamerOnStartUp\r\n 1\r\n");
    // Clearing the settings first shows that every value checked below comes from the file.
    renamer.settings = {};
    renamer.ReadSettingsVFR(file("p.csv"));
    EXPECT_EQ(renamer.settings.InputRenameFilePath, "/a/in/");
    EXPECT_EQ(renamer.settings.OutputReplaceVFR, "2005");
    EXPECT_EQ(renamer.settings.DoNotCopyIfContainFilterOnOff, 1);
    EXPECT_EQ(renamer.settings.AutoStartFileRenamerOnStartUp, 1);
}

class FileRenamerWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(FileRenamerWindow, AutoLoadProfileIsCreatedThenLoadedAtTheNextOpening) {
    {
        auto& w = Forms::get<frmPelmoraFileRenamer>();
        EXPECT_EQ(w.txtSettingProfileVFR->text(), "Select Auto Load Profile");
        // The first opening writes the auto-load profile file holding only the placeholder text.
        EXPECT_EQ(readAll(file("AutoLoadProfileVFR.csv")), "Select Auto Load Profile\r\n");
        EXPECT_EQ(w.lblUserMessageVFR->text(), "No Message");
        w.cmdRenameFilesExecute_Click();
        EXPECT_EQ(w.lblUserMessageVFR->text(), "No Folder Selected, Select Folder With Files to Rename");

        QDir().mkpath(file("in"));
        QDir().mkpath(file("out"));
        writeAll(file("in/ABC2004.csv"), "1");
        dialogs.answer(file("in"));
        w.cmdSetInputRenameFilePath_Click();
        dialogs.answer(file("out"));
        w.cmdSetOutputRenameFilePath_Click();
        EXPECT_EQ(w.flbInputRenameFileListBox->toolTip(), "Files in Folder  1");
        w.txtInputSearchVFR->setText("2004");
        w.txtOutputReplaceVFR->setText("2005");
        w.chkAutoStartFileRenamerOnStartUp->setChecked(true);

        dialogs.answer(file("vfr.csv"));
        // Saving and selecting the profile each ask for a file, so each call is preceded by a
        // queued dialog answer.
        w.SaveSettingsVFR();
        EXPECT_EQ(w.lblUserMessageVFR->text(), "Settings SAVED To File for pelmoraFileRenamer");
        dialogs.answer(file("vfr.csv"));
        w.SelectActiveProfileVFR();
        EXPECT_EQ(w.lblUserMessageVFR->text(), "Auto Load Profile Selected and Saved :" + file("vfr.csv"));
        Forms::unload<frmPelmoraFileRenamer>();
    }
    // Destroying every form makes the next Forms::get open a new window, which reads the auto-load
    // profile and takes its settings.
    Forms::destroyAll();
    auto& w = Forms::get<frmPelmoraFileRenamer>();
    EXPECT_EQ(w.txtSettingProfileVFR->text(), file("vfr.csv"));
    EXPECT_EQ(w.renamer.settings.InputSearchVFR, "2004");
    EXPECT_EQ(w.lblUserMessageVFR->text(), "Settings Loaded for pelmoraFileRenamer - System Ready");
    EXPECT_TRUE(w.chkAutoStartFileRenamerOnStartUp->isChecked());
    EXPECT_EQ(w.renamer.input.listCount(), 1);
    // Auto mode: a completed run closes the window.
    w.cmdRenameFilesExecute_Click();
    EXPECT_TRUE(QFile::exists(file("out/ABC2005.csv")));
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraFileRenamer>());
}

// Cancel, Close All and the close box during a run: the run stops, an event loop pass in the middle
// of it destroys nothing, and the window goes only after the run has returned.
TEST_F(FileRenamerWindow, EveryEndingControlStopsTheRunAndClosesAfterIt) {
    QDir().mkpath(file("in"));
    // 400 input files give the run enough steps to be ended in the middle. Names are zero-padded
    // to four digits so they sort in number order.
    for (int i = 0; i < 400; ++i)
        writeAll(file(QStringLiteral("in/F%1.csv").arg(i, 4, 10, QLatin1Char('0'))), "1");
    for (const QString& control :
         {QStringLiteral("cmdCancelRnameFiles"), QStringLiteral("cmdCloseAllVFR"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? QStringLiteral("close box").toStdString() : control.toStdString());
        QDir(file("out")).removeRecursively();
        QDir().mkpath(file("out"));
        auto& w = Forms::get<frmPelmoraFileRenamer>();
        w.show();
        QPointer<frmPelmoraFileRenamer> alive = &w;
        dialogs.answer(file("in"));
        w.cmdSetInputRenameFilePath_Click();
        dialogs.answer(file("out"));
        w.cmdSetOutputRenameFilePath_Click();
        bool ended = false;
        // The window is ended at the first progress value of 10 or more; ended makes sure this
        // happens once only.
        QObject::connect(w.pbProgressBarVFR, &QProgressBar::valueChanged, &w, [&](int percent) {
            if (ended || percent < 10) return;
            ended = true;
            ASSERT_TRUE(endWindowBy(&w, control));
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own run";
            // A second start during the run is refused.
            w.cmdRenameFilesExecute->click();
        });
        w.cmdRenameFilesExecute->click();
        ASSERT_TRUE(ended);
        // Some files copied, but not all, shows the run started and was stopped before the end.
        const int copied = static_cast<int>(QDir(file("out")).entryList(QDir::Files).size());
        EXPECT_GT(copied, 0);
        EXPECT_LT(copied, 400) << "the run went on to the end";
        expectEndedAfterRun(alive, control);
        // Only for Cancel and Close All is the form also expected to be unloaded.
        if (!control.isEmpty()) {
            EXPECT_FALSE(Forms::isLoaded<frmPelmoraFileRenamer>());
        }
        Forms::destroyAll();
    }
}
