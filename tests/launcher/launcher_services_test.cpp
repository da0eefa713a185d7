/*
 * Tests the launcher's services object in isolation: each test gets its own CentralCalculation, a
 * LauncherServices built on it, and scripted dialogs that record every dialog request and hand
 * back queued answers instead of showing a window. A test drives one service and then checks the
 * files and folders it touched, the status text read back through userMessage(), the beep count
 * and the recorded dialog calls. Beeps and logMessages turn the platform's running beep total and
 * the calculation's log text into values local to one check. TearDown destroys every form, so a
 * launcher window loaded by one test is not carried into the next.
 */
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "common/shell_services.h"
#include "launcher/form1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {
// Counts only the beeps made after it was constructed, so declare one right before the call under
// test.
class Beeps {
public:
    uint64_t count() const { return platform::beepCount() - start_; }

private:
    // A snapshot of the platform's running total taken at construction; count() subtracts it from
    // the current total.
    uint64_t start_ = platform::beepCount();
};

// Reduces the calculation log to bare messages: it splits on CRLF, drops empty lines and "Ready"
// lines, and keeps what follows the first ": ", so "prefix: File Exister calculation ..." gives
// "File Exister calculation ...". On a line with no ": ", indexOf gives -1 and mid(1) drops only
// the first character.
QStringList logMessages(const CentralCalculation& cc) {
    QStringList out;
    for (const QString& line : cc.logText().split("\r\n", Qt::SkipEmptyParts))
        if (line != "Ready") out << line.mid(line.indexOf(": ") + 2);
    return out;
}
} // namespace

// services takes cc by reference, and members are constructed in declaration order, so cc has to
// stay declared above services.
class LauncherServicesTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    LauncherServices services{cc};
    // Queued answer() and cancel() entries are used up in order, one per dialog the code under
    // test opens.
    ScopedScriptedDialogs dialogs;
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(LauncherServicesTest, StatusTextIsKeptWhileTheLauncherIsClosed) {
    // Begins with no forms loaded, so the first UM call runs while the launcher is closed.
    Forms::destroyAll();
    LauncherServices& program = launcherServices();
    program.UM("set while closed");
    EXPECT_FALSE(Forms::isLoaded<Form1>()); // UM never loads the launcher
    // Forms::get creates the launcher, and its label then shows the text that was set while it was
    // closed.
    Form1& w = Forms::get<Form1>();
    EXPECT_EQ(w.lblUserMessage->text(), "set while closed");
    EXPECT_EQ(w.findChild<QLabel*>("lblUserMessage"), w.lblUserMessage);
    program.UM("while open");
    EXPECT_EQ(w.lblUserMessage->text(), "while open");
    // After the unload, UM keeps the text for the next window without loading one; get then
    // creates that window showing it.
    Forms::unload<Form1>();
    program.UM("after closing");
    EXPECT_FALSE(Forms::isLoaded<Form1>());
    EXPECT_EQ(Forms::get<Form1>().lblUserMessage->text(), "after closing");
}

TEST_F(LauncherServicesTest, SwitchDefaults) {
    // "Label11" is the status text before any UM call; beeps start switched on and error beeps
    // off.
    EXPECT_EQ(services.BeepOnOff, 1);
    EXPECT_EQ(services.ErrorBeepOnOff, 0);
    EXPECT_EQ(services.userMessage(), "Label11");
}

// FolderExister sets the flag to whether the path is an existing folder. A missing path sets the
// status "Does <path> Exist Check ..." and beeps once only when BeepOnOff is 1. An empty path
// gives two spaces in that text.
TEST_F(LauncherServicesTest, FolderExister) {
    struct Case {
        QString path;
        int16_t beepOnOff;
        bool exists;
        QString status;
        uint64_t beeps;
    };
    const QString missing = file("missing");
    const Case cases[] = {
        {folder.path(), 1, true, folder.path() + " exists", 0},
        {missing, 1, false, "Does " + missing + " Exist Check ...", 1},
        {missing, 0, false, "Does " + missing + " Exist Check ...", 0},
        {"", 1, false, "Does  Exist Check ...", 1},
    };
    for (const Case& c : cases) {
        services.BeepOnOff = c.beepOnOff;
        // The flag starts at the opposite of the expected result, so a call that left it untouched
        // would fail the check.
        bool flag = !c.exists;
        Beeps beeps;
        services.FolderExister(c.path, flag);
        EXPECT_EQ(flag, c.exists) << c.path.toStdString();
        EXPECT_EQ(services.userMessage(), c.status);
        EXPECT_EQ(beeps.count(), c.beeps) << c.path.toStdString();
    }
    writeAll(file("plain.txt"), "x");
    bool flag = true;
    services.FolderExister(file("plain.txt"), flag);
    EXPECT_FALSE(flag); // a file is no folder
}

TEST_F(LauncherServicesTest, MakeAndRemoveDirectoryIgnoreFailures) {
    services.MakeDirectory(file("a"));
    EXPECT_TRUE(QDir(file("a")).exists());
    // MakeDirectory creates a single level only, so a missing parent makes it fail.
    services.MakeDirectory(file("x/y")); // parent missing
    EXPECT_FALSE(QDir(file("x")).exists());
    writeAll(file("a/f.txt"), "x");
    // A folder that still holds a file is not removed.
    services.RemoveDirectory(file("a")); // not empty
    EXPECT_TRUE(QDir(file("a")).exists());
    QFile::remove(file("a/f.txt"));
    services.RemoveDirectory(file("a"));
    EXPECT_FALSE(QDir(file("a")).exists());
    // Removing a folder that is already gone also fails silently: the status stays "Label11" and
    // no dialog is shown.
    services.RemoveDirectory(file("a"));
    EXPECT_EQ(services.userMessage(), "Label11");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(LauncherServicesTest, CopySingleFile) {
    writeAll(file("src.csv"), "new");
    QDir().mkdir(file("dest"));
    struct Case {
        const char* name;
        QString source, destination;
        bool replace;
        QString resultFile;
        QByteArray resultBytes;
        bool ok;
    };
    const Case cases[] = {
        {"to a new file", file("src.csv"), file("dest/a.csv"), false, file("dest/a.csv"), "new", true},
        {"into a folder", file("src.csv"), file("dest/"), false, file("dest/src.csv"), "new", true},
        {"onto an existing file without the flag", file("src.csv"), file("old.csv"), false, file("old.csv"),
         "old", false},
        {"onto an existing file with the flag", file("src.csv"), file("old.csv"), true, file("old.csv"),
         "new", true},
        {"missing source", file("none.csv"), file("dest/b.csv"), true, file("dest/b.csv"), "", false},
        {"missing destination folder", file("src.csv"), file("nofolder/b.csv"), true, file("nofolder/b.csv"),
         "", false},
        {"onto a folder", file("src.csv"), file("dest"), true, file("dest/src.csv"), "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // old.csv is rewritten in every case, so each "onto an existing file" case starts from
        // "old".
        writeAll(file("old.csv"), "old");
        services.UM("before");
        services.ErrorBeepOnOff = 1;
        // A separate calculation per case keeps its log limited to this one copy.
        CentralCalculation fresh;
        LauncherServices s(fresh);
        s.ErrorBeepOnOff = 1;
        Beeps beeps;
        s.CopySingleFile(c.source, c.destination, c.replace);
        EXPECT_EQ(readAll(c.resultFile), c.resultBytes);
        EXPECT_EQ(s.userMessage(), c.ok ? QString("Label11") : QString("Could Not Copy File, Copy Error"));
        // The source's existence test logs either way.
        EXPECT_EQ(logMessages(fresh).first(), "File Exister calculation ...");
        // Expected beeps are 3 with an existing source and 5 with the missing one, plus one error
        // beep when the copy fails; the missing-source case therefore expects 6.
        const uint64_t logBeeps = c.source == file("none.csv") ? 5 : 3;
        EXPECT_EQ(beeps.count(), logBeeps + (c.ok ? 0 : 1));
    }
    QDir dest(file("dest"));
    // Only the two successful copies remain in dest; the failed and replacing copies leave no
    // other file there.
    EXPECT_EQ(dest.entryList(QDir::Files), QStringList({"a.csv", "src.csv"})); // no temporary files left
}

TEST_F(LauncherServicesTest, CommonDialogChosenAndCancelled) {
    dialogs.answer(QString("/data/chosen.csv"));
    QString name;
    // Kind 1 opens an "open" dialog whose initial folder is the folder part of the given path,
    // with a trailing slash; the chosen name is written into name.
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, "No file", "Open profile",
                                     "/data/p/x.csv", "Select Setting Profile File|*.csv", 1, name);
    EXPECT_EQ(name, "/data/chosen.csv");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "open");
    EXPECT_EQ(dialogAt(dialogs, 0).initialDir, "/data/p/");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "Select Setting Profile File|*.csv");
    EXPECT_EQ(services.userMessage(), "Label11");

    struct Case {
        int16_t errorBeep;
        uint64_t beeps;
    };
    // Kind 2 is a "save" dialog. With an empty path it starts in the program folder. With the
    // cancel error set, a cancel keeps name, sets the status to the error text and beeps only
    // while ErrorBeepOnOff is 1.
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        services.ErrorBeepOnOff = c.errorBeep;
        dialogs.cancel();
        QString kept = "kept";
        Beeps beeps;
        services.CommonDialogMainControl(services.dlgCommonDialog1, true, "No Settings Saved", "Save", "", "",
                                         2, kept);
        EXPECT_EQ(kept, "kept");
        EXPECT_EQ(lastDialog(dialogs).kind, "save");
        EXPECT_EQ(lastDialog(dialogs).initialDir, platform::programFolder() + "/");
        EXPECT_EQ(services.userMessage(), "No Settings Saved");
        EXPECT_EQ(beeps.count(), c.beeps);
    }
}

TEST_F(LauncherServicesTest, CommonDialogWithoutCancelErrorAndUnknownKind) {
    services.dlgCommonDialog1.FileName = "/data/last.csv";
    dialogs.cancel();
    QString name;
    services.UM("x");
    // Without the cancel error, a cancel hands back the FileName the dialog object kept from its
    // earlier use and leaves the status alone.
    services.CommonDialogMainControl(services.dlgCommonDialog1, false, "err", "t", "", "", 1, name);
    EXPECT_EQ(name, "/data/last.csv"); // the dialog object's name of its previous use
    EXPECT_EQ(services.userMessage(), "x");
    const size_t shown = dialogs.calls().size();
    name.clear();
    // A number that names no dialog shows none.
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, "err", "t", "", "", 5, name);
    EXPECT_EQ(dialogs.calls().size(), shown);
    EXPECT_EQ(name, "/data/last.csv");
}

TEST_F(LauncherServicesTest, BrowseFolderAndBrowseDelMovFolder) {
    // A trailing slash is added when one is missing, "/" stays as it is, and a cancel gives "".
    dialogs.answer(QString("/data")).answer(QString("/")).cancel().answer(QString("/data/"));
    EXPECT_EQ(services.BrowseFolder("Pick"), "/data/");
    EXPECT_EQ(services.BrowseFolder("Pick"), "/");
    EXPECT_EQ(services.BrowseFolder("Pick"), "");
    EXPECT_EQ(services.BrowseFolder("Pick"), "/data/");
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "folder");
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Pick");

    services.ErrorBeepOnOff = 1;
    dialogs.clear();
    dialogs.cancel();
    Beeps beeps;
    // The folder dialog opens in the folder part of the file path; a cancel sets the status
    // "Ups...".
    services.BrowseDelMovFolder("/data/files/a.csv");
    EXPECT_EQ(services.userMessage(), "Ups...");
    EXPECT_EQ(beeps.count(), 2u); // the dialog service's and its own
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text,
              "Browse, Delete, Move Files. Use right mouse click on files for more options.");
    EXPECT_EQ(dialogAt(dialogs, 0).initialDir, "/data/files/");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "");

    services.UM("x");
    dialogs.answer(QString("/data/files/b.csv"));
    // Choosing an entry leaves the status untouched.
    services.BrowseDelMovFolder("/data/files/a.csv");
    EXPECT_EQ(services.userMessage(), "x");
}

TEST_F(LauncherServicesTest, SelectAutoLoadProfileSaving) {
    QLineEdit box("Set");
    QString fileName = file("AutoLoadProfilePLM.csv");
    QString profile = "/data/profiles/my.csv";
    writeAll(fileName, "old contents\r\nmore\r\n");
    // Replaces the named file with the profile name plus CRLF, puts the name in the box and then
    // empties both strings.
    services.SelectAutoLoadProfileSaving(fileName, profile, &box);
    EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), QByteArray("/data/profiles/my.csv\r\n"));
    EXPECT_EQ(box.text(), "/data/profiles/my.csv");
    EXPECT_TRUE(fileName.isEmpty());
    EXPECT_TRUE(profile.isEmpty());

    QLineEdit empty;
    QString text;
    fileName = file("AutoLoadProfileCON.csv");
    profile = "/p.csv";
    services.SelectAutoLoadProfileSaving(fileName, profile, &empty);
    EXPECT_EQ(empty.text(), "");
    // The strings emptied by the previous call are passed again, so this call gets no file name
    // and no profile.
    services.SelectAutoLoadProfileSaving(fileName, profile, text); // both already emptied
    EXPECT_EQ(text, "");
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError})); // no file named: nothing written
}

// A successful append adds the text plus CRLF. A failed append shows a message box and beeps once,
// even with ErrorBeepOnOff at 0.
TEST_F(LauncherServicesTest, FileOpenForAppendReportsInABoxAndAlwaysBeeps) {
    services.ErrorBeepOnOff = 0;
    services.FileOpenForAppend(file("a.txt"), "Key\r\n1");
    EXPECT_EQ(readAll(file("a.txt")), QByteArray("Key\r\n1\r\n"));
    Beeps beeps;
    services.FileOpenForAppend(file("no/dir/a.txt"), "x");
    EXPECT_EQ(beeps.count(), 1u);
    EXPECT_EQ(dialogs.messages(), QStringList({"Error in FileOpenForAppend sub"}));
}

// Both handlers are replaced with recorders, so nothing really opens. Only web and mail links and
// existing non-executable documents reach the open-document handler, and no target ever reaches
// the start-program handler.
TEST_F(LauncherServicesTest, WebPagesAndDocumentsOpenButNoProgramEverStarts) {
    QStringList opened, started;
    platform::setOpenDocumentHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    platform::setStartProgramHandler([&](const QString& p, const QStringList&) {
        started << p;
        return true;
    });
    writeAll(file("doc.txt"), "x");
    const QString exe = file("tool.sh");
    writeAll(exe, "#!/bin/sh\necho hi\n");
    // Owner execute permission makes tool.sh count as a program, and the case list expects it to
    // be refused.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Case {
        QString target;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.example.org/quote?s=ACME", true},
        {"http://example.org", true},
        {"mailto:support@example.org", true},
        {file("doc.txt"), true},
        {file("missing.txt"), false},
        {exe, false},
        {"/bin/sh", false},
        {"file:///bin/sh", false},
        {"notepad.exe c:\\x.txt", false},
        {"javascript:alert(1)", false},
        {"; rm -rf /", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        services.StartWebPage(c.target);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.target.toStdString();
        EXPECT_EQ(ShellExecuteWrapper(c.target, "Open", "", "", 0), c.opens) << c.target.toStdString();
    }
    // Extra parameters or any verb other than open are refused; the verb's case, the working
    // folder and the show flag make no difference.
    EXPECT_FALSE(ShellExecuteWrapper("https://example.org", "Open", "--flag", "", 0));
    EXPECT_FALSE(ShellExecuteWrapper("https://example.org", "runas", "", "", 0));
    EXPECT_TRUE(ShellExecuteWrapper("https://example.org", "open", "", "/tmp", 1));
    EXPECT_TRUE(started.isEmpty());
    // The default handlers are restored so later tests do not write into these lists.
    platform::setOpenDocumentHandler({});
    platform::setStartProgramHandler({});
}

TEST_F(LauncherServicesTest, UnloadAllFormsClosesEveryWindow) {
    // Each local type is its own Forms key. W3 is created but never shown, and UnloadAllForms must
    // still unload it.
    struct W1 : QWidget {};
    struct W2 : QWidget {};
    struct W3 : QWidget {};
    Forms::get<W1>().show();
    Forms::get<W2>().show();
    Forms::get<W3>();
    Forms::get<Form1>().show();
    services.UnloadAllForms();
    EXPECT_FALSE(Forms::isLoaded<W1>());
    EXPECT_FALSE(Forms::isLoaded<W2>());
    EXPECT_FALSE(Forms::isLoaded<W3>());
    EXPECT_FALSE(Forms::isLoaded<Form1>());
}
