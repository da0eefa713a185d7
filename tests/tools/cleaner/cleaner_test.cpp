#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "test_support.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
void touch(const QString& path, const QByteArray& bytes = "data") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, bytes);
}

int messageCalls(const ScriptedDialogs& d) {
    int n = 0;
    for (const auto& c : d.calls())
        if (c.kind == "message") ++n;
    return n;
}
} // namespace

class CleanerTest : public ProgramFolderTest {
protected:
    QTemporaryDir work;
    CentralCalculation cc;
    LauncherServices services{cc};
    PelmoraCleaner cleaner{cc, services};
    ScopedScriptedDialogs dialogs;
    QStringList messages;
    int16_t converterSubFolders = 1;
    int16_t converterAutoStart = 0;

    void SetUp() override {
        cleanerConverterSwitches() = {&converterSubFolders, &converterAutoStart};
        cleaner.message = [this](const QString& m) { messages << m; };
        cleaner.removeFile = [](const QString& p) { return QFile::remove(p); };
    }
    void TearDown() override { deletion::setPriceDataFolders({}); }
    QString at(const QString& name) const { return work.path() + "/" + name; }
    // Folder A: two files and a sub-folder with one file; a single file beside it.
    void layout() {
        touch(at("A/a1.csv"), "12345");
        touch(at("A/a2.csv"), "123");
        touch(at("A/S/s1.csv"));
        touch(at("X.txt"), "xx");
        ASSERT_TRUE(cleaner.addFolder(at("A") + "/"));
        cleaner.folders.setTick(0, true);
        cleaner.singleFiles.append(at("X.txt"));
        cleaner.singleFiles.setTick(0, true);
    }
};

TEST_F(CleanerTest, RefusesRootsHomeProgramAndPriceFoldersAndWhatHoldsThem) {
    touch(at("prices/AAA.csv"));
    touch(at("plain/x.txt"));
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    struct Case {
        QString folder;
        bool refused;
    };
    const Case cases[] = {
        {"/", true},
        {QDir::homePath(), true},
        {QDir::homePath() + "/", true},
        {folder.path(), true},            // the program folder
        {at("prices"), true},             // a price-data folder
        {at("prices/../prices/"), true},  // the same, spelled otherwise
        {work.path(), true},              // holds the price-data folder
        {at("plain"), false},
        {at("missing"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deletion::isProtectedFolder(c.folder), c.refused) << c.folder.toStdString();
    QDir().mkpath(folder.path() + "/inside");
    EXPECT_TRUE(deletion::isProtectedFolder(folder.path() + "/inside"));
    EXPECT_FALSE(cleaner.addFolder(work.path()));
    EXPECT_EQ(cleaner.folders.count(), 0);
    EXPECT_TRUE(messages.last().startsWith("Folder Refused"));
}

TEST_F(CleanerTest, AsksThenDeletesTickedFilesHonouringExclusionsWithoutRecursion) {
    layout();
    cleaner.filter.append(at("A/a2.csv"));
    dialogs.answer(MsgAnswer::Yes);
    const auto outcome = cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(outcome.ran);
    EXPECT_FALSE(QFile::exists(at("A/a1.csv")));
    EXPECT_FALSE(QFile::exists(at("X.txt")));
    EXPECT_TRUE(QFile::exists(at("A/a2.csv"))); // excluded
    EXPECT_TRUE(QFile::exists(at("A/S/s1.csv"))); // no sub-folders without the user's tick
    ASSERT_EQ(messageCalls(dialogs), 1);
    EXPECT_EQ(dialogs.calls().back().text, "pelmoraCleaner will delete 2 file(s) in 2 folder(s). Delete them now?");
    EXPECT_EQ(cleaner.itemsDeleted, 2);
    EXPECT_EQ(cleaner.spaceGained, 7);
    EXPECT_EQ(cleaner.spaceToGain, 10);
    EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Completed");
    const HistoricCleaningRecord r = cleaner.ReadHistoricCleaningLog();
    EXPECT_EQ(r.totalItems, 2);
    EXPECT_EQ(r.totalBytes, 7);
    EXPECT_FALSE(QDir(folder.path() + "/TempCleaning").exists());
}

TEST_F(CleanerTest, NoAnswerDeletesNothing) {
    layout();
    dialogs.answer(MsgAnswer::No);
    EXPECT_FALSE(cleaner.cmdExecuteFolderToCleanList_Click().ran);
    EXPECT_TRUE(QFile::exists(at("A/a1.csv")));
    EXPECT_TRUE(QFile::exists(at("X.txt")));
    EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Cancelled, Nothing Deleted");
    EXPECT_FALSE(QFile::exists(PelmoraCleaner::confirmationFile()));
}

TEST_F(CleanerTest, RecursionOnlyAfterTheSessionTickAndNeverThroughLinks) {
    layout();
    touch(at("outside/keep.csv"));
    ASSERT_TRUE(QFile::link(at("outside"), at("A/S/link")));
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(QFile::exists(at("A/S/s1.csv")));
    EXPECT_TRUE(QFile::exists(at("outside/keep.csv")));
    EXPECT_TRUE(QDir(at("A/S")).exists()); // folders are never deleted

    converterSubFolders = 0; // the converter's switch off: no recursion either
    touch(at("A/S/s2.csv"));
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(at("A/S/s2.csv")));
}

TEST_F(CleanerTest, UnattendedRunCleansOnlyWhatWasConfirmedAndAsksNothing) {
    layout();
    EXPECT_FALSE(cleaner.cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended).ran);
    EXPECT_TRUE(QFile::exists(at("A/a1.csv")));
    EXPECT_EQ(messages.last(), "pelmoraCleaner - Nothing Confirmed For Unattended Cleaning, Nothing Deleted");

    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    touch(at("A/new.csv"));
    touch(at("B/b.csv"));
    cleaner.addFolder(at("B") + "/");
    cleaner.folders.tickAll(true); // B is ticked but was never confirmed
    cleaner.singleFiles.tickAll(false);
    const int asked = messageCalls(dialogs);
    EXPECT_TRUE(cleaner.cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended).ran);
    EXPECT_EQ(messageCalls(dialogs), asked);
    EXPECT_FALSE(QFile::exists(at("A/new.csv")));
    EXPECT_TRUE(QFile::exists(at("B/b.csv")));
}

TEST_F(CleanerTest, ReadOnlyFilesNeedTheForceBoxAndStopEndsThePass) {
    touch(at("R/ro.csv"));
    touch(at("R/rw.csv"));
    QFile::setPermissions(at("R/ro.csv"), QFileDevice::ReadOwner);
    ASSERT_TRUE(cleaner.addFolder(at("R")));
    cleaner.folders.setTick(0, true);
    cleaner.settings.ForceAllFilesToDelete = 0;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(at("R/ro.csv")));
    EXPECT_FALSE(QFile::exists(at("R/rw.csv")));
    EXPECT_EQ(cleaner.problems, QStringList{at("R/ro.csv")});
    cleaner.settings.ForceAllFilesToDelete = 1;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(QFile::exists(at("R/ro.csv")));

    for (int i = 0; i < 5; ++i) touch(at(QString("R/f%1.csv").arg(i)));
    cleaner.removeFile = [this](const QString& p) {
        cleaner.stopRequested = true; // Cancel pressed while the first file goes
        return QFile::remove(p);
    };
    bool enabled = false;
    cleaner.cleanUpEnabled = [&](bool on) { enabled = on; };
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_EQ(QDir(at("R")).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(cleaner.running());
}

TEST_F(CleanerTest, FileListBoxFollowsPatternAndSwitches) {
    touch(at("L/a.csv"));
    touch(at("L/b.txt"));
    touch(at("L/.hidden.csv"));
    touch(at("L/ro.csv"));
    QFile::setPermissions(at("L/ro.csv"), QFileDevice::ReadOwner);
    CleanerSettings s;
    EXPECT_EQ(cleanerFolderFiles(at("L"), "*.*", s), (QStringList{".hidden.csv", "a.csv", "b.txt", "ro.csv"}));
    EXPECT_EQ(cleanerFolderFiles(at("L"), "*.csv", s), (QStringList{".hidden.csv", "a.csv", "ro.csv"}));
    s.ShowHiddenFilesOnOff = 0;
    s.ShowReadOnlyFilesOnOff = 0;
    EXPECT_EQ(cleanerFolderFiles(at("L"), "*.*", s), (QStringList{"a.csv", "b.txt"}));
    s.ShowNormalFiles = 0;
    s.ShowReadOnlyFilesOnOff = 1;
    EXPECT_EQ(cleanerFolderFiles(at("L"), "*.*", s), (QStringList{"ro.csv"}));
}

TEST_F(CleanerTest, ProgressAndListFiles) {
    int value = -1;
    QString text;
    PelmoraCleaner::ShowCleaningProgressValue(0, 0, value, text);
    EXPECT_TRUE(text.isEmpty()); // one entry shows no progress
    PelmoraCleaner::ShowCleaningProgressValue(1, 3, value, text);
    EXPECT_EQ(text, "Progress :  33%");
    EXPECT_EQ(value, 33);

    TickList list;
    list.append("/data/a,b/");
    list.append("");
    list.append("/data/c/");
    ASSERT_TRUE(cleaner.SaveListBoxToFile(list, file("l.txt"), "start", "end"));
    EXPECT_EQ(readAll(file("l.txt")), "\"/data/a,b/\"\r\n/data/c/\r\n");
    QStringList back;
    ASSERT_TRUE(readListBoxFile(file("l.txt"), back));
    EXPECT_EQ(back, (QStringList{"/data/a,b/", "/data/c/"}));
}

TEST_F(CleanerTest, ListEntriesReadBackWholeAndUnsafeEntriesAreRefused) {
    const QStringList hostile = {
        "/d/a,b.csv", "/d/say \"hi\".csv", "\"/d/q",      "/d/q\"", " /d/lead.csv", "/d/trail ",
        "\t/d/tab",   "/d/é ü ß €.csv",    "/d/日本.csv", "/d/,",   "/d/\"\"",      "/d/plain.csv"};
    TickList list;
    for (const QString& e : hostile)
        list.append(e);
    ASSERT_TRUE(cleaner.SaveListBoxToFile(list, file("hostile.txt"), "start", "end"));
    QStringList back;
    ASSERT_TRUE(readListBoxFile(file("hostile.txt"), back));
    EXPECT_EQ(back, hostile);

    // Entries that would split a line, and relative files, never enter a list.
    struct Case {
        TickList* list;
        QString text;
        bool taken;
    };
    const Case cases[] = {
        {&cleaner.singleFiles, at("a\nb.csv"), false},  {&cleaner.singleFiles, at("a\rb.csv"), false},
        {&cleaner.singleFiles, at("a\x01.csv"), false}, {&cleaner.singleFiles, "b.csv", false},
        {&cleaner.singleFiles, "sub/b.csv", false},     {&cleaner.filter, at("a\nb.csv"), false},
        {&cleaner.filter, at("a\x7f.csv"), false},      {&cleaner.singleFiles, at("a,b.csv"), true},
        {&cleaner.filter, at("x.csv"), true},
    };
    for (const Case& c : cases) {
        const int before = c.list->count();
        EXPECT_EQ(cleaner.addListEntry(*c.list, c.text), c.taken) << c.text.toStdString();
        EXPECT_EQ(c.list->count(), before + (c.taken ? 1 : 0)) << c.text.toStdString();
    }
    EXPECT_FALSE(cleaner.addFolder(at("f\nF:/")));
    EXPECT_FALSE(cleaner.addFolder("relative/"));
}

// A single-file entry holding a comma, saved and loaded: before, it came back as two entries, one
// of them relative, and the run deleted a file of the working folder, one never listed and one
// excluded.
TEST_F(CleanerTest, ASavedAndLoadedFileListDeletesOnlyItsOwnFiles) {
    touch(at("keep"), "k");
    touch(at("a,b.csv"), "d");
    touch(at("b.csv"), "w");
    cleaner.singleFiles.append(at("a,b.csv"));
    cleaner.filter.append(at("keep"));
    ASSERT_TRUE(cleaner.SaveListBoxToFile(cleaner.singleFiles, file("CleaningFileList.txt"), "s", "e"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    cleaner.singleFiles.clear();
    ASSERT_TRUE(ReadDateFromFileIntoListBoxMainControl(cc, file("CleaningFileList.txt"), cleaner.singleFiles,
                                                       {}, [](const QString&) {}));
    cleaner.singleFiles.append("b.csv"); // a relative entry from an older list file
    cleaner.singleFiles.tickAll(true);
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFile::exists(at("a,b.csv")));
    EXPECT_TRUE(QFile::exists(at("keep")));
    EXPECT_TRUE(QFile::exists(at("b.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_TRUE(messages.contains("Entry Refused, It Is Not A Full Path : b.csv"));
}

// Shows the question and meanwhile lets the test change the disk, as another program could.
class DialogsThatWait : public ScopedScriptedDialogs {
public:
    std::function<void()> whileAsking;
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        if (whileAsking) whileAsking();
        return ScopedScriptedDialogs::messageBox(text, buttons, icon, title);
    }
};

TEST_F(CleanerTest, AFolderSwappedForALinkWhileAskingTakesNoDeleteOutside) {
    layout();
    cleaner.recursionConfirmedThisSession = true;
    touch(at("outside/s1.csv"), "o");
    touch(at("elsewhere/a1.csv"), "e");
    touch(at("elsewhere/a2.csv"), "e");
    DialogsThatWait asking;
    asking.whileAsking = [this] {
        // The sub-folder becomes a link to a folder outside the chosen one.
        ASSERT_TRUE(QDir(at("A")).rename("S", "S.old"));
        ASSERT_TRUE(QFile::link(at("outside"), at("A/S")));
    };
    asking.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(at("outside/s1.csv")));
    EXPECT_FALSE(QFile::exists(at("A/a1.csv")));
    EXPECT_TRUE(cleaner.problems.contains(at("A/S/s1.csv")));
    EXPECT_TRUE(QFileInfo(at("A/S")).isSymLink()); // the link itself is a folder entry: kept

    // The chosen folder itself swapped for a link.
    touch(at("A/a1.csv"));
    touch(at("A/a2.csv"));
    asking.whileAsking = [this] {
        ASSERT_TRUE(QDir(work.path()).rename("A", "A.old"));
        ASSERT_TRUE(QFile::link(at("elsewhere"), at("A")));
    };
    asking.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(at("elsewhere/a1.csv")));
    EXPECT_TRUE(QFile::exists(at("elsewhere/a2.csv")));
    EXPECT_TRUE(cleaner.problems.contains(at("A/a1.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 0);
}

TEST_F(CleanerTest, AnExclusionWrittenThroughALinkedFolderProtectsTheFile) {
    layout();
    ASSERT_TRUE(QFile::link(at("A"), at("L")));
    cleaner.filter.append(at("L/a2.csv"));
    cleaner.filter.append(at("L/../A/./a1.csv"));
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(at("A/a2.csv")));
    EXPECT_TRUE(QFile::exists(at("A/a1.csv")));
    EXPECT_FALSE(QFile::exists(at("X.txt")));
}

TEST_F(CleanerTest, AFolderNameWithALineBreakConfirmsNothingForUnattendedRuns) {
    touch(at("victim/v.csv"));
    const QString forged = at("f\nF:") + at("victim") + "/";
    touch(forged + "x.csv");
    EXPECT_FALSE(cleaner.addFolder(forged));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith("Folder Refused, It Holds A Line Break Or Control Character"));
    // Even when it reaches the list some other way, it is neither cleaned nor confirmed.
    cleaner.folders.append(forged);
    cleaner.folders.append(at("victim") + "/");
    cleaner.folders.setTick(0, true);
    cleaner.singleFiles.append(at("x\rS:") + at("victim/v.csv"));
    cleaner.singleFiles.setTick(0, true);
    touch(at("y.csv"));
    cleaner.singleFiles.append(at("y.csv"));
    cleaner.singleFiles.setTick(1, true);
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(forged + "x.csv"));
    EXPECT_FALSE(QFile::exists(at("y.csv")));
    QStringList confirmed;
    ASSERT_TRUE(platform::readLines(PelmoraCleaner::confirmationFile(), confirmed));
    for (const QString& line : confirmed)
        EXPECT_FALSE(line.contains("victim")) << line.toStdString();
    cleaner.folders.tickAll(true);
    cleaner.cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended);
    EXPECT_TRUE(QFile::exists(at("victim/v.csv")));
}

TEST_F(CleanerTest, SettingsFileAndHistoricLog) {
    cleaner.EnsureHistoricCleaningLog();
    EXPECT_EQ(messages.last(), "Historic Cleaning Log Installed. System Ready.");
    const QString today = vb::formatDate(vb::today(), "yyyymmdd");
    EXPECT_EQ(readAll(PelmoraCleaner::historicLogFile()), (today + "\r\n 0\r\n 0\r\n").toLatin1());
    cleaner.EnsureHistoricCleaningLog();
    EXPECT_EQ(messages.last(), "Historic Cleaning Found. System Ready.");

    cleaner.settings.CleanAllSubFolders = 0;
    cleaner.settings.KissVSCMode = 0;
    cleaner.settings.PatternFileListBoxCleaner = "*.tmp";
    ASSERT_TRUE(cleaner.WriteCleanerSettings(PelmoraCleaner::settingsFile()));
    EXPECT_TRUE(readAll(PelmoraCleaner::settingsFile())
                    .startsWith("CleanAllSubFolders\r\n 0\r\nForceAllFilesToDelete\r\n 1\r\n"));
    cleaner.LoadCleanerDefaults();
    cleaner.ReadCleanerSettings(PelmoraCleaner::settingsFile());
    EXPECT_EQ(cleaner.settings.CleanAllSubFolders, 0);
    EXPECT_EQ(cleaner.settings.KissVSCMode, 0);
    EXPECT_EQ(cleaner.settings.PatternFileListBoxCleaner, "*.tmp");
}

class CleanerWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    int16_t converterSubFolders = 0;
    int16_t converterAutoStart = 0;
    void SetUp() override { cleanerConverterSwitches() = {&converterSubFolders, &converterAutoStart}; }
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(CleanerWindow, LoadsUntickedFoldersInTheKissLayoutAndRunsFromTheButton) {
    QTemporaryDir work;
    touch(work.path() + "/T/old.tmp");
    writeAll(file("CleaningFolderList.txt"), (work.path() + "/T/\r\n").toLatin1());
    auto& w = Forms::get<frmPelmoraCleaner>();
    ASSERT_EQ(w.cleaner.folders.count(), 1);
    EXPECT_FALSE(w.cleaner.folders.ticked(0));
    EXPECT_EQ(w.txtUserMessageVC->toPlainText(), "Error in SelectOrUnsSelectListBox"); // no single files
    EXPECT_EQ(converterSubFolders, 1); // the cleaner's own setting reaches the converter
    EXPECT_FALSE(w.cleaner.recursionConfirmedThisSession);
    EXPECT_TRUE(w.chkForceAllFilesToDelete->isHidden());
    EXPECT_TRUE(w.chkAutoStartPelmoraCleanerOnOff->isHidden());
    EXPECT_FALSE(w.chkShowNormalFiles->isHidden());
    w.chkKissVSCMode->setChecked(false);
    EXPECT_FALSE(w.chkForceAllFilesToDelete->isHidden());
    EXPECT_EQ(w.lblStatisticStartDate->text(),
              "Start of Historic Statistic : " + vb::formatDate(vb::today(), "yyyymmdd"));

    w.cmdExecuteFolderToCleanList_Click(); // nothing ticked: nothing asked, nothing deleted
    EXPECT_TRUE(QFile::exists(work.path() + "/T/old.tmp"));
    EXPECT_TRUE(w.cmdExecuteFolderToCleanList->isEnabled());

    w.cleaner.removeFile = [](const QString& p) { return QFile::remove(p); };
    w.cleaner.folders.setTick(0, true);
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(QFile::exists(work.path() + "/T/old.tmp"));
    EXPECT_EQ(w.lblItemsDeletedCounter->text(), "Items Deleted :  1");
    EXPECT_EQ(w.lblHistoricTotalItemsDeleted->text(), "Total Items Deleted :  1");

    converterAutoStart = 1; // auto mode: the run closes the window
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraCleaner>());
}
