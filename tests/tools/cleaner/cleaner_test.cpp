#include "changing_mount_table.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "deep_tree.h"
#include "failing_trash_check.h"
#include "immutable_file.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "scoped_bind_mount.h"
#include "second_process.h"
#include "test_support.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
        cleaner.removeFile = trashByUnlinking;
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
        {folder.path(), true},           // the program folder
        {at("prices"), true},            // a price-data folder
        {at("prices/../prices/"), true}, // the same, spelled otherwise
        {work.path(), true},             // holds the price-data folder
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
    EXPECT_TRUE(QFile::exists(at("A/a2.csv")));   // excluded
    EXPECT_TRUE(QFile::exists(at("A/S/s1.csv"))); // no sub-folders without the user's tick
    ASSERT_EQ(messageCalls(dialogs), 1);
    EXPECT_EQ(lastDialog(dialogs).text,
              "pelmoraCleaner will delete 2 file(s) in 2 folder(s). Delete them now?");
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

    for (int i = 0; i < 5; ++i)
        touch(at(QString("R/f%1.csv").arg(i)));
    cleaner.removeFile = [this](const platform::TrashEntry& e) {
        cleaner.stopRequested = true; // Cancel pressed while the first file goes
        return trashByUnlinking(e);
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

// With the force box, a link in a ticked folder goes as a link: what it points at, outside the
// folder, keeps its permissions and its bytes; a read-only file of the folder itself still goes.
TEST_F(CleanerTest, ForcedDeleteOfALinkChangesNothingOutsideTheTickedFolder) {
    touch(at("outside/ro.csv"), "keep");
    ASSERT_TRUE(QFile::setPermissions(at("outside/ro.csv"), QFileDevice::ReadOwner));
    touch(at("T/own.csv"));
    touch(at("T/ro_in.csv"));
    ASSERT_TRUE(QFile::setPermissions(at("T/ro_in.csv"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::link(at("outside/ro.csv"), at("T/link.csv")));
    ASSERT_TRUE(cleaner.addFolder(at("T")));
    cleaner.folders.setTick(0, true);
    cleaner.settings.ForceAllFilesToDelete = 1;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(at("outside/ro.csv")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u);
    EXPECT_EQ(readAll(at("outside/ro.csv")), "keep");
    EXPECT_FALSE(QFileInfo(at("T/link.csv")).isSymLink());
    EXPECT_FALSE(QFile::exists(at("T/own.csv")));
    EXPECT_FALSE(QFile::exists(at("T/ro_in.csv")));
    EXPECT_TRUE(cleaner.problems.isEmpty()) << cleaner.problems.join(", ").toStdString();
}

TEST_F(CleanerTest, FileListBoxFollowsPatternAndSwitches) {
    touch(at("L/a.csv"));
    touch(at("L/b.txt"));
    touch(at("L/.hidden.csv"));
    touch(at("L/ro.csv"));
    QFile::setPermissions(at("L/ro.csv"), QFileDevice::ReadOwner);
    CleanerSettings s;
    EXPECT_EQ(cleanerFolderFiles(at("L"), "*.*", s),
              (QStringList{".hidden.csv", "a.csv", "b.txt", "ro.csv"}));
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

    // The chosen folder itself swapped for a link: the files asked about are those of the folder
    // opened and checked, wherever it went; the folder the link names keeps its own.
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
    EXPECT_FALSE(QFile::exists(at("A.old/a1.csv")));
    EXPECT_FALSE(QFile::exists(at("A.old/a2.csv")));
}

// A price folder shown a second time by a mount is still the price folder: the cleaner neither
// takes it nor, ticked some other way, empties it.
TEST_F(CleanerTest, APriceFolderSeenThroughASecondMountIsNeitherTakenNorEmptied) {
    touch(at("prices/AAA.csv"), "AAA");
    touch(at("prices/sub/BBB.csv"), "BBB");
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    QTemporaryDir seats;
    QDir().mkpath(seats.path() + "/again");
    const ScopedBindMount mount(at("prices"), seats.path() + "/again");
    if (!mount.mounted()) GTEST_SKIP() << mount.skipReason();
    for (const QString& f : {seats.path() + "/again/", seats.path() + "/again/sub/"}) {
        EXPECT_FALSE(cleaner.addFolder(f)) << f.toStdString();
        cleaner.folders.append(f);
    }
    cleaner.folders.tickAll(true);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(readAll(at("prices/AAA.csv")), "AAA");
    EXPECT_EQ(readAll(at("prices/sub/BBB.csv")), "BBB");
    EXPECT_EQ(cleaner.itemsDeleted, 0);
}

// The chosen folder swapped for a link to the price folder right after its check: the files
// listed, asked for and deleted are those of the folder that was checked.
TEST_F(CleanerTest, AFolderSwappedForALinkAfterItsCheckTakesNoDeleteElsewhere) {
    touch(at("prices/AAA.csv"), "AAA");
    touch(at("prices/BBB.csv"), "BBB");
    touch(at("A/a1.csv"), "a");
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    ASSERT_TRUE(cleaner.addFolder(at("A") + "/"));
    cleaner.folders.setTick(0, true);
    const SecondProcess swap(deletion::testing::Moment::FolderChecked, [this] {
        QDir(work.path()).rename("A", "A.old");
        QFile::link(at("prices"), at("A"));
    });
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    ASSERT_EQ(swap.changes(), 1);
    EXPECT_EQ(readAll(at("prices/AAA.csv")), "AAA");
    EXPECT_EQ(readAll(at("prices/BBB.csv")), "BBB");
    EXPECT_FALSE(QFile::exists(at("A.old/a1.csv"))); // the folder checked is the folder emptied
}

// The entry's folder swapped for a link to another folder just before the file goes to the
// trash: the trash takes the checked file, and the other folder's file of the same name stays.
TEST_F(CleanerTest, TheTrashTakesTheFileOfTheCheckedFolder) {
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    cleaner.removeFile = platform::moveToTrashAt;
    touch(at("A/a1.csv"), "mine");
    touch(at("other/a1.csv"), "other");
    ASSERT_TRUE(cleaner.addFolder(at("A") + "/"));
    cleaner.folders.setTick(0, true);
    const SecondProcess swap(deletion::testing::Moment::BeforeRemoval, [this] {
        QDir(work.path()).rename("A", "A.old");
        QFile::link(at("other"), at("A"));
    });
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    ASSERT_EQ(swap.changes(), 1);
    EXPECT_EQ(readAll(at("other/a1.csv")), "other");
    EXPECT_FALSE(QFile::exists(at("A.old/a1.csv")));
    EXPECT_EQ(readAll(desktop.path() + "/Trash/files/a1.csv"), "mine");
}

// Single-file entries that name a price file, plainly, through a linked folder or through "..",
// or a file of the program folder: refused where they are added, never deleted when they reach
// the list another way, ticked by the user, confirmed for unattended runs or by a hand-edited line.
TEST_F(CleanerTest, SingleFileEntriesGetEveryRefusalAFolderGets) {
    touch(at("prices/AAA.csv"), "AAA");
    touch(at("plain/x.csv"), "x");
    touch(file("key.dat"), "key");
    ASSERT_TRUE(QFile::link(at("prices"), at("linked")));
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    struct Case {
        QString entry;
        QString kept;
        const char* why;
    };
    const Case cases[] = {
        {at("prices/AAA.csv"), at("prices/AAA.csv"), "Is, Holds Or Lies In A Price-Data Folder"},
        {at("linked/AAA.csv"), at("prices/AAA.csv"), "Is, Holds Or Lies In A Price-Data Folder"},
        {at("plain/../prices/AAA.csv"), at("prices/AAA.csv"), "Is, Holds Or Lies In A Price-Data Folder"},
        {file("key.dat"), file("key.dat"), "Is, Holds Or Lies In The Program Folder"},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(cleaner.addListEntry(cleaner.singleFiles, c.entry)) << c.entry.toStdString();
        EXPECT_EQ(messages.value(0), "Entry Refused, Its Folder " + QString(c.why) + " : " + c.entry);
        cleaner.singleFiles.append(c.entry);
    }
    EXPECT_TRUE(cleaner.addListEntry(cleaner.singleFiles, at("plain/x.csv")));

    // Ticked by hand and asked for: only the plain file goes.
    cleaner.singleFiles.tickAll(true);
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(QFile::exists(at("plain/x.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    for (const Case& c : cases)
        EXPECT_TRUE(QFile::exists(c.kept)) << c.entry.toStdString();
    QStringList confirmed;
    ASSERT_TRUE(platform::readLines(PelmoraCleaner::confirmationFile(), confirmed, platform::kListFileLimit));
    EXPECT_EQ(confirmed, (QStringList{"0", "S:" + at("plain/x.csv")}));

    // A hand-edited confirmation: unattended, nothing is asked and nothing of these goes.
    QStringList forged{"0"};
    for (const Case& c : cases)
        forged << "S:" + c.entry;
    ASSERT_TRUE(platform::writeLinesAtomic(PelmoraCleaner::confirmationFile(), forged));
    cleaner.singleFiles.tickAll(false);
    const size_t asked = dialogs.calls().size();
    cleaner.cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended);
    EXPECT_EQ(dialogs.calls().size(), asked);
    EXPECT_EQ(cleaner.itemsDeleted, 0);
    for (const Case& c : cases)
        EXPECT_TRUE(QFile::exists(c.kept)) << c.entry.toStdString();
}

// A backslash in a name on this system is a character of that name: the folder "w\sub" is
// cleaned, not "w/sub"; the entry "w/a\b.txt" is the file "a\b.txt" of "w", not "w/a/b.txt".
TEST_F(CleanerTest, ABackslashIsACharacterOfTheName) {
    touch(at("w\\sub/in.csv"), "literal");
    touch(at("w/sub/in.csv"), "other");
    touch(at("w/a\\b.txt"), "literal");
    touch(at("w/a/b.txt"), "other");
    ASSERT_TRUE(cleaner.addFolder(at("w\\sub") + "/"));
    cleaner.folders.setTick(0, true);
    ASSERT_TRUE(cleaner.addListEntry(cleaner.singleFiles, at("w/a\\b.txt")));
    cleaner.singleFiles.setTick(0, true);
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_FALSE(QFile::exists(at("w\\sub/in.csv")));
    EXPECT_FALSE(QFile::exists(at("w/a\\b.txt")));
    EXPECT_EQ(readAll(at("w/sub/in.csv")), "other");
    EXPECT_EQ(readAll(at("w/a/b.txt")), "other");
    EXPECT_EQ(cleaner.itemsDeleted, 2);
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
    ASSERT_TRUE(platform::readLines(PelmoraCleaner::confirmationFile(), confirmed, platform::kListFileLimit));
    for (const QString& line : confirmed)
        EXPECT_FALSE(line.contains("victim")) << line.toStdString();
    cleaner.folders.tickAll(true);
    cleaner.cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended);
    EXPECT_TRUE(QFile::exists(at("victim/v.csv")));
}

TEST_F(CleanerTest, ListsAndTheLogAreReadOnlyFromRegularFiles) {
    // A FIFO would block the read for ever, a device such as /dev/zero would never end it.
    ASSERT_TRUE(makeFifo(file("list.txt")));
    for (const QString& path : {file("list.txt"), QString("/dev/zero")}) {
        QStringList entries{"kept"};
        EXPECT_FALSE(readListBoxFile(path, entries)) << path.toStdString();
    }
    ASSERT_TRUE(makeFifo(PelmoraCleaner::historicLogFile()));
    const HistoricCleaningRecord r = cleaner.ReadHistoricCleaningLog();
    EXPECT_EQ(r.totalItems, 0);
    EXPECT_EQ(r.totalBytes, 0);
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

// A folder of the price folder shown by a second mount: refused as a chosen folder and as the
// folder of a single file, and a clean of a folder holding such a mount does not enter it.
TEST_F(CleanerTest, AFolderOfThePriceFolderShownByASecondMountIsNeitherTakenNorEntered) {
    touch(at("prices/inner/AAA.csv"), "AAA");
    touch(at("A/a1.csv"));
    QDir().mkpath(at("A/S"));
    QDir().mkpath(at("other"));
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    const ScopedBindMount other(at("prices/inner"), at("other"));
    if (!other.mounted()) GTEST_SKIP() << other.skipReason();
    ASSERT_FALSE(cleaner.addFolder(at("other")));
    EXPECT_EQ(messages.last(),
              "Folder Refused, It Is, Holds Or Lies In A Price-Data Folder : " + at("other"));
    EXPECT_FALSE(cleaner.addListEntry(cleaner.singleFiles, at("other/AAA.csv")));

    const ScopedBindMount inside(at("prices/inner"), at("A/S"));
    ASSERT_TRUE(inside.mounted());
    ASSERT_TRUE(cleaner.addFolder(at("A")));
    cleaner.folders.setTick(0, true);
    cleaner.folders.append(at("other"));
    cleaner.folders.setTick(1, true);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(readAll(at("prices/inner/AAA.csv")), "AAA");
    EXPECT_FALSE(QFile::exists(at("A/a1.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_TRUE(
        messages.contains("Sub-Folder Not Cleaned, It Is Or Shows A Protected Folder : " + at("A/S/")));
}

// The price folder exchanged with the chosen folder between Add and Clean (one rename by another
// program): the price folder now at the chosen path keeps its files.
TEST_F(CleanerTest, APriceFolderExchangedWithTheChosenFolderKeepsItsFiles) {
    touch(at("prices/AAA.csv"), "AAA");
    touch(at("prices/sub/BBB.csv"), "BBB");
    touch(at("A/a1.csv"), "a");
    touch(at("B/b1.csv"), "b");
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    ASSERT_TRUE(cleaner.addFolder(at("A")));
    ASSERT_TRUE(cleaner.addFolder(at("B")));
    cleaner.folders.tickAll(true);
    ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(at("prices")).constData(), AT_FDCWD,
                          QFile::encodeName(at("A")).constData(), RENAME_EXCHANGE),
              0);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(readAll(at("A/AAA.csv")), "AAA");
    EXPECT_EQ(readAll(at("A/sub/BBB.csv")), "BBB");
    // The run takes the price folder as its path leads now; the one it was stays known wherever
    // it lies, and a folder that is neither is cleaned.
    EXPECT_EQ(readAll(at("prices/a1.csv")), "a");
    EXPECT_FALSE(QFile::exists(at("B/b1.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_TRUE(
        messages.contains("Folder Refused, It Is, Holds Or Lies In A Price-Data Folder : " + at("A")));
}

// A folder of the price folder exchanged with the chosen folder or one below it, between Add and
// Clean Up or just before a file goes: no price file goes, wherever the exchange put it, and no
// file that lies in the price folder by then.
TEST_F(CleanerTest, AFolderOfThePriceFolderExchangedWithAChosenOneKeepsItsFiles) {
    struct Case {
        QString exchanged; // with prices/sub
        bool whileDeleting;
        int deleted;
    };
    const Case cases[] = {{"A", false, 0}, {"A/S", false, 1}, {"A", true, 0}, {"A/S", true, 1}};
    const auto holding = [this](const QByteArray& bytes) {
        int n = 0;
        for (QDirIterator it(work.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            n += readAll(it.next()) == bytes ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        const std::string name = c.exchanged.toStdString() + (c.whileDeleting ? " while deleting" : "");
        QDir(at("prices")).removeRecursively();
        QDir(at("A")).removeRecursively();
        for (const char* f : {"prices/sub/a1.csv", "prices/sub/s1.csv", "prices/sub/S/s1.csv"})
            touch(at(f), "price");
        touch(at("A/a1.csv"), "mine");
        touch(at("A/S/s1.csv"), "mine");
        deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
        cleaner.folders.clear();
        ASSERT_TRUE(cleaner.addFolder(at("A")));
        cleaner.folders.setTick(0, true);
        cleaner.recursionConfirmedThisSession = true;
        const auto exchange = [this, &c] {
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(at("prices/sub")).constData(), AT_FDCWD,
                                  QFile::encodeName(at(c.exchanged)).constData(), RENAME_EXCHANGE),
                      0);
        };
        std::unique_ptr<SecondProcess> second;
        if (c.whileDeleting)
            second = std::make_unique<SecondProcess>(deletion::testing::Moment::BeforeRemoval, exchange);
        else
            exchange();
        dialogs.answer(MsgAnswer::Yes);
        cleaner.cmdExecuteFolderToCleanList_Click();
        if (second) {
            EXPECT_EQ(second->changes(), 1) << name;
        }
        second.reset();
        EXPECT_EQ(holding("price"), 3) << name;
        EXPECT_EQ(holding("mine"), 2 - c.deleted) << name;
        EXPECT_EQ(cleaner.itemsDeleted, c.deleted) << name;
    }
}

// A disk mounted inside the price folder and shown a second time elsewhere: neither the folder
// list, the sub-folders of a chosen folder nor a single-file entry empties it through the other
// mount, and no trash is made at the disk's top, which lies in the price folder.
TEST_F(CleanerTest, ADiskMountedInThePriceFolderIsNotEmptiedThroughAnotherMount) {
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    cleaner.removeFile = platform::moveToTrashAt;
    QDir().mkpath(at("prices/disk"));
    const ScopedDiskMount disk(at("prices/disk"));
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    touch(at("prices/disk/BBB.csv"), "BBB");
    touch(at("prices/disk/inner/CCC.csv"), "CCC");
    touch(at("A/a1.csv"), "mine");
    QDir().mkpath(at("A/S"));
    QDir().mkpath(at("again"));
    const ScopedBindMount again(at("prices/disk"), at("again"));
    const ScopedBindMount below(at("prices/disk"), at("A/S"));
    if (!again.mounted() || !below.mounted()) GTEST_SKIP() << again.skipReason();
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    EXPECT_FALSE(cleaner.addFolder(at("again")));
    EXPECT_EQ(messages.value(messages.size() - 1),
              "Folder Refused, It Is, Holds Or Lies In A Price-Data Folder : " + at("again"));
    EXPECT_FALSE(cleaner.addListEntry(cleaner.singleFiles, at("again/BBB.csv")));
    // Lists loaded from files hold them all the same.
    cleaner.folders.append(at("again"));
    cleaner.folders.append(at("again/inner"));
    cleaner.folders.append(at("A"));
    cleaner.folders.tickAll(true);
    cleaner.singleFiles.append(at("again/inner/CCC.csv"));
    cleaner.singleFiles.setTick(0, true);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(readAll(at("prices/disk/BBB.csv")), "BBB");
    EXPECT_EQ(readAll(at("prices/disk/inner/CCC.csv")), "CCC");
    EXPECT_EQ(QDir(at("prices/disk")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"BBB.csv", "inner"}));
    EXPECT_FALSE(QFile::exists(at("A/a1.csv")));
    EXPECT_EQ(readAll(desktop.path() + "/Trash/files/a1.csv"), "mine");
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_TRUE(
        messages.contains("Sub-Folder Not Cleaned, It Is Or Shows A Protected Folder : " + at("A/S/")));
}

// A harmless mount below the chosen folder replaced, while the user is asked, by a mount of a
// folder of the price folder (the system may give the new mount the old one's number): the files
// it shows now are not deleted.
TEST_F(CleanerTest, AMountReplacedWhileAskingIsJudgedForWhatItShowsNow) {
    touch(at("prices/sub/s1.csv"), "price");
    touch(at("harmless/s1.csv"), "harmless");
    touch(at("A/a1.csv"), "mine");
    QDir().mkpath(at("A/S"));
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    auto harmless = std::make_unique<ScopedBindMount>(at("harmless"), at("A/S"));
    if (!harmless->mounted()) GTEST_SKIP() << harmless->skipReason();
    std::unique_ptr<ScopedBindMount> price;
    ASSERT_TRUE(cleaner.addFolder(at("A")));
    cleaner.folders.setTick(0, true);
    cleaner.recursionConfirmedThisSession = true;
    DialogsThatWait asking;
    asking.whileAsking = [&] {
        harmless.reset();
        price = std::make_unique<ScopedBindMount>(at("prices/sub"), at("A/S"));
    };
    asking.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    ASSERT_TRUE(price && price->mounted());
    EXPECT_EQ(readAll(at("prices/sub/s1.csv")), "price");
    EXPECT_FALSE(QFile::exists(at("A/a1.csv")));
    EXPECT_EQ(cleaner.itemsDeleted, 1);
    EXPECT_TRUE(cleaner.problems.contains(at("A/S/s1.csv")));
}

// The price folder made again, or the link its setting names pointed at another folder: Add says
// what to do, and the next run takes the price folder as it is now and cleans what it should.
TEST_F(CleanerTest, APriceFolderMadeAgainOrPointedElsewhereIsTakenAgainByTheNextRun) {
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"made again",
         [this] {
             // Made while the old one still holds its number, so the new one has another.
             ASSERT_TRUE(QDir(work.path()).rename("prices", "prices.old"));
             touch(at("prices/AAA.csv"), "new");
             QDir(at("prices.old")).removeRecursively();
         }},
        {"link pointed elsewhere",
         [this] {
             QFile::remove(at("current"));
             touch(at("prices2/AAA.csv"), "new");
             QFile::link(at("prices2"), at("current"));
         }},
    };
    for (const Case& c : cases) {
        QDir(at("prices")).removeRecursively();
        QDir(at("prices2")).removeRecursively();
        QFile::remove(at("current"));
        touch(at("prices/AAA.csv"), "old");
        ASSERT_TRUE(QFile::link(at("prices"), at("current")));
        touch(at("A/a1.csv"), "mine");
        touch(at("B/b1.csv"), "b");
        // The same folder spelt two ways, as two windows' settings may give it.
        deletion::setPriceDataFolders([this] { return QStringList{at("current") + "/", at("current")}; });
        cleaner.folders.clear();
        ASSERT_TRUE(cleaner.addFolder(at("A"))) << c.change;
        cleaner.folders.setTick(0, true);
        c.make();
        messages.clear();
        EXPECT_FALSE(cleaner.addFolder(at("B"))) << c.change;
        const QString now = deletion::canonicalPath(at("current"));
        EXPECT_EQ(messages.value(0).toStdString(),
                  "Folder Refused, It Cannot Be Checked, A Price-Data Folder Was Exchanged For "
                  "Another, Start A Run To Take It As It Is Now : " +
                      (now + " : " + at("B")).toStdString())
            << c.change;
        dialogs.answer(MsgAnswer::Yes);
        cleaner.cmdExecuteFolderToCleanList_Click();
        EXPECT_FALSE(QFile::exists(at("A/a1.csv"))) << c.change;
        EXPECT_EQ(cleaner.itemsDeleted, 1) << c.change;
        EXPECT_EQ(readAll(now + "/AAA.csv"), "new") << c.change;
        EXPECT_TRUE(cleaner.addFolder(at("B"))) << c.change;
    }
}

// Names that are no valid UTF-8: a chosen folder so named is refused (its name reads as its
// sibling's), and such a file in a chosen folder is kept with a message, while the file whose name
// it reads as goes.
TEST_F(CleanerTest, NamesThatAreNoValidUtf8AreNeverTakenForOtherNames) {
    const QByteArray base = QFile::encodeName(work.path());
    const QByteArray replacement = "\xef\xbf\xbd";
    ASSERT_EQ(::mkdir(base + "/inv\xff", 0700), 0);
    touch(QFile::decodeName(base + "/inv" + replacement + "/sibling.csv"), "sibling");
    const QString chosen = QFile::decodeName(base + "/inv\xff");
    EXPECT_FALSE(cleaner.addFolder(chosen));
    EXPECT_EQ(messages.last(), "Folder Refused, It Holds A Name That Is Not Valid UTF-8 : " + chosen);

    touch(at("A/plain.csv"));
    touch(QFile::decodeName(base + "/A/x" + replacement + ".csv"), "decodable");
    const int fd = ::open(base + "/A/x\xff.csv", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::mkdir(base + "/A/S", 0700);
    const int deep = ::open(base + "/A/S/y\xff.csv", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(deep, 0);
    ::close(deep);
    ASSERT_TRUE(cleaner.addFolder(at("A")));
    cleaner.folders.setTick(0, true);
    cleaner.folders.append(chosen); // reached the list another way
    cleaner.folders.setTick(1, true);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(readAll(QFile::decodeName(base + "/inv" + replacement + "/sibling.csv")), "sibling");
    EXPECT_FALSE(QFile::exists(at("A/plain.csv")));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(base + "/A/x" + replacement + ".csv")));
    struct stat st {};
    EXPECT_EQ(::stat(base + "/A/x\xff.csv", &st), 0);
    EXPECT_EQ(::stat(base + "/A/S/y\xff.csv", &st), 0);
    EXPECT_EQ(cleaner.itemsDeleted, 2);
    const QString x = at("A/x") + QChar(0xFFFD) + ".csv";
    EXPECT_TRUE(messages.contains("File Kept, Its Name Is Not Valid UTF-8 : " + x));
    EXPECT_TRUE(messages.contains("File Kept, Its Name Is Not Valid UTF-8 : " + at("A/S/y") + QChar(0xFFFD) +
                                  ".csv"));
    EXPECT_TRUE(cleaner.problems.contains(x));
    // Removed by their own bytes: a removal by name would miss them.
    ::unlink(base + "/A/x\xff.csv");
    ::unlink(base + "/A/S/y\xff.csv");
    ::rmdir(base + "/inv\xff");
}

// A deep tree under a low limit of open files: every file goes, one folder open at a time.
TEST_F(CleanerTest, ADeepTreeIsCleanedWholeUnderALowOpenFileLimit) {
    constexpr int kDepth = 400;
    QString dirs = at("A");
    for (int i = 0; i < kDepth; ++i)
        dirs += "/d";
    QDir().mkpath(dirs);
    QString below = at("A");
    for (int i = 0; i < kDepth; ++i) {
        below += "/d";
        writeAll(below + "/f.csv", "f");
    }
    ASSERT_TRUE(cleaner.addFolder(at("A")));
    cleaner.folders.setTick(0, true);
    cleaner.recursionConfirmedThisSession = true;
    dialogs.answer(MsgAnswer::Yes);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int free = ::dup(0);
    ASSERT_GE(free, 0);
    ::close(free);
    struct rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(free + 32);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    cleaner.cmdExecuteFolderToCleanList_Click();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(cleaner.itemsDeleted, kDepth);
    EXPECT_TRUE(cleaner.problems.isEmpty()) << cleaner.problems.first().toStdString();
    EXPECT_FALSE(QFile::exists(below + "/f.csv"));
    EXPECT_EQ(lastDialog(dialogs).text,
              "pelmoraCleaner will delete 400 file(s) in 400 folder(s). Delete them now?");
    EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Completed");
}

// A mount table that changes as the run's checks read it, as another program's mounts make it now
// and then, is read again: while it changes at fewer reads than a check makes, the walk down a chain
// of folders goes on to the last one and every file goes to the trash; a table that never holds
// still stops the walk at the first sub-folder, as it always did, and nothing goes.
TEST_F(CleanerTest, ARunGoesOnThroughAMountTableChangingAsItIsRead) {
    constexpr int kDepth = 40;
    QTemporaryDir desktop, seats;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    ASSERT_TRUE(QDir().mkpath(seats.path() + "/disk"));
    cleaner.removeFile = platform::moveToTrashAt;
    cleaner.recursionConfirmedThisSession = true;
    qsizetype trashed = 0;
    for (const int times : {1, 2, deletion::kMountTableReads - 1, ChangingMountTable::kEveryRead}) {
        SCOPED_TRACE(times);
        const bool stillNever = times == ChangingMountTable::kEveryRead;
        const QString top = at("T" + QString::number(times));
        ASSERT_TRUE(QDir().mkpath(top));
        ASSERT_TRUE(deep_tree::makeChain(top, kDepth, "d", "f.csv", "f"));
        cleaner.folders.clear();
        ASSERT_TRUE(cleaner.addFolder(top));
        cleaner.folders.setTick(0, true);
        messages.clear();
        const ChangingMountTable changing(seats.path() + "/disk", times,
                                          deletion::testing::Moment::FolderChecked);
        if (!changing.usable()) GTEST_SKIP() << changing.skipReason();
        if (!stillNever) dialogs.answer(MsgAnswer::Yes);
        cleaner.cmdExecuteFolderToCleanList_Click();
        if (stillNever) {
            EXPECT_GE(changing.changesWhileRead(), deletion::kMountTableReads);
        } else {
            EXPECT_EQ(changing.changesWhileRead(), times);
        }
        EXPECT_EQ(cleaner.itemsDeleted, stillNever ? 0 : kDepth);
        EXPECT_EQ(cleaner.problems, stillNever ? QStringList{top + "/d/"} : QStringList{});
        EXPECT_EQ(
            messages.contains("Sub-Folder Not Cleaned, It Is Or Shows A Protected Folder : " + top + "/d/"),
            stillNever);
        EXPECT_EQ(QFile::exists(top + "/d/f.csv"), stillNever);
        EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Completed");
        trashed += stillNever ? 0 : kDepth;
        EXPECT_EQ(QDir(desktop.path() + "/Trash/files").entryList(QDir::Files).size(), trashed);
    }
}

// A chain of folders far deeper than a path may be long, each holding one file: the collection
// holds no call frame and no path per level, so every file goes, in the order of the listing.
TEST_F(CleanerTest, AChainOfFoldersFarDeeperThanAPathIsCollectedWhole) {
    constexpr int kDepth = 3000;
    const QString top = at("A");
    ASSERT_TRUE(QDir().mkpath(top));
    struct TreeRemoval {
        QString top;
        ~TreeRemoval() { EXPECT_TRUE(deep_tree::removeTree(top)); }
    } removal{top};
    ASSERT_TRUE(deep_tree::makeChain(top, kDepth, "d", "f.csv", "f"));
    ASSERT_TRUE(cleaner.addFolder(top));
    cleaner.folders.setTick(0, true);
    cleaner.recursionConfirmedThisSession = true;
    // Collected whole and in order; the question is answered No, since deleting re-judges each
    // folder's ancestry at every removal, which a chain this deep makes quadratic (the window's
    // deep-tree test cleans a tree whole).
    dialogs.answer(MsgAnswer::No);
    cleaner.cmdExecuteFolderToCleanList_Click();
    EXPECT_EQ(cleaner.deleting.count(), 2 * kDepth);
    // A folder's entries first, then what lies below its sub-folder.
    EXPECT_EQ(cleaner.deleting.entries.mid(0, 5).join('|'),
              QStringList({top + "/d", top + "/d/d", top + "/d/f.csv", top + "/d/d/d", top + "/d/d/f.csv"})
                  .join('|'));
    EXPECT_EQ(cleaner.itemsDeleted, 0);
    EXPECT_TRUE(cleaner.problems.isEmpty()) << cleaner.problems.first().toStdString();
    EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Cancelled, Nothing Deleted");
}

// A trash that cannot be used: the files go for good and the run says so once, with their count;
// nothing reaches what a planted link names, and no trash is made inside a price folder.
TEST_F(CleanerTest, WhenTheTrashCannotBeUsedTheRunSaysHowManyFilesWentForGood) {
    QTemporaryDir elsewhere;
    touch(at("prices/AAA.csv"), "AAA");
    deletion::setPriceDataFolders([this] { return QStringList{at("prices")}; });
    cleaner.removeFile = platform::moveToTrashAt;
    const auto link = [](const QString& target, const QString& at) {
        QDir().mkpath(QFileInfo(at).absolutePath());
        return QFile::link(target, at);
    };
    struct Case {
        const char* plant;
        std::function<bool(const QString& dataHome)> make;
        QString dataHome; // the data home used; the planted folder otherwise
    };
    const Case cases[] = {
        {"trash a link", [&](const QString& h) { return link(elsewhere.path(), h + "/Trash"); }, {}},
        {"trash a file",
         [](const QString& h) {
             touch(h + "/Trash", "file");
             return true;
         },
         {}},
        {"files a link", [&](const QString& h) { return link(elsewhere.path(), h + "/Trash/files"); }, {}},
        {"info a file",
         [](const QString& h) {
             touch(h + "/Trash/info", "file");
             return true;
         },
         {}},
        {"data home a link into the price folder",
         [&](const QString& h) { return link(at("prices"), h + "/share"); }, "share"},
    };
    int n = 0;
    for (const Case& c : cases) {
        QTemporaryDir desktop;
        ASSERT_TRUE(c.make(desktop.path())) << c.plant;
        const ScopedEnvironment dataHome(
            "XDG_DATA_HOME", c.dataHome.isEmpty() ? desktop.path() : desktop.path() + "/" + c.dataHome);
        const QString chosen = at("A" + QString::number(++n));
        touch(chosen + "/a1.csv");
        touch(chosen + "/a2.csv");
        cleaner.folders.clear();
        ASSERT_TRUE(cleaner.addFolder(chosen)) << c.plant << " " << messages.join("|").toStdString();
        cleaner.folders.setTick(0, true);
        messages.clear();
        dialogs.answer(MsgAnswer::Yes);
        cleaner.cmdExecuteFolderToCleanList_Click();
        EXPECT_FALSE(QFile::exists(chosen + "/a1.csv")) << c.plant;
        EXPECT_EQ(messages.count("The Desktop's Trash Could Not Be Used, 2 File(s) Were Deleted For Good"), 1)
            << c.plant;
        EXPECT_EQ(messages.count("Item Deleted From Deleting List : " + chosen + "/a1.csv"), 1) << c.plant;
        EXPECT_EQ(messages.last(), "pelmoraCleaner - Process Completed");
        EXPECT_EQ(cleaner.itemsDeleted, 2) << c.plant;
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << c.plant;
        EXPECT_EQ(QDir(at("prices")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"AAA.csv"})
            << c.plant;
    }
}

// The trash's check failing for one file (the mount table unreadable, or changing all the while it
// is read) is no answer that there is no trash: that file stays and is named with the reason,
// nothing goes for good, and the other files still go to the trash.
TEST_F(CleanerTest, AFileWhoseTrashCannotBeCheckedStaysWithTheReason) {
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    const auto cases = failingTrashChecks(work.path());
    int n = 0;
    for (const FailingTrashCheck& c : cases) {
        const QString chosen = at("A" + QString::number(++n));
        touch(chosen + "/a1.csv", "stays");
        touch(chosen + "/a2.csv", "goes");
        cleaner.removeFile = trashFailingItsCheckFor("a1.csv", c.table);
        cleaner.folders.clear();
        ASSERT_TRUE(cleaner.addFolder(chosen));
        cleaner.folders.setTick(0, true);
        messages.clear();
        dialogs.answer(MsgAnswer::Yes);
        cleaner.cmdExecuteFolderToCleanList_Click();
        const std::string why = c.why.toStdString();
        EXPECT_EQ(readAll(chosen + "/a1.csv"), "stays") << why;
        EXPECT_FALSE(QFile::exists(chosen + "/a2.csv")) << why;
        EXPECT_EQ(messages.count("File Not Deleted, The Desktop's Trash For It " + c.why + " : " + chosen +
                                 "/a1.csv"),
                  1)
            << messages.join('\n').toStdString();
        EXPECT_TRUE(messages.filter("For Good").isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(cleaner.problems, QStringList{chosen + "/a1.csv"}) << why;
        EXPECT_EQ(cleaner.itemsDeleted, 1) << why;
    }
    EXPECT_EQ(QDir(desktop.path() + "/Trash/files").entryList(QDir::Files),
              (QStringList{"a2 (2).csv", "a2.csv"}));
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

    w.cleaner.removeFile = trashByUnlinking;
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

// A hand-edited list of single files is loaded with its price-file and program-folder entries
// unticked and refused; the others are ticked, and Clean Up deletes only those.
TEST_F(CleanerWindow, ALoadedFileListTicksOnlyEntriesThatMayGo) {
    QTemporaryDir work;
    touch(work.path() + "/prices/AAA.csv", "AAA");
    touch(work.path() + "/plain/x.csv", "x");
    touch(file("key.dat"), "key");
    deletion::setPriceDataFolders([&work] { return QStringList{work.path() + "/prices/"}; });
    writeAll(file("CleaningFileList.txt"), (work.path() + "/prices/AAA.csv\r\n" + file("key.dat") + "\r\n" +
                                            work.path() + "/plain/x.csv\r\n")
                                               .toUtf8());
    auto& w = Forms::get<frmPelmoraCleaner>();
    ASSERT_EQ(w.cleaner.singleFiles.count(), 3);
    EXPECT_FALSE(w.cleaner.singleFiles.ticked(0));
    EXPECT_FALSE(w.cleaner.singleFiles.ticked(1));
    EXPECT_TRUE(w.cleaner.singleFiles.ticked(2));
    w.cleaner.removeFile = trashByUnlinking;
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList_Click();
    EXPECT_TRUE(QFile::exists(work.path() + "/prices/AAA.csv"));
    EXPECT_TRUE(QFile::exists(file("key.dat")));
    EXPECT_FALSE(QFile::exists(work.path() + "/plain/x.csv"));
    deletion::setPriceDataFolders({});
}

// Cancel, Close All and the close box during a run: the delete pass stops, an event loop pass in
// the middle of it destroys nothing, and the window goes only after the run has returned.
TEST_F(CleanerWindow, EveryEndingControlStopsTheRunAndClosesAfterIt) {
    QTemporaryDir work;
    for (const QString& control :
         {QStringLiteral("cmdCancelPelmoraCleaner"), QStringLiteral("cmdCloseAll"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        QDir(work.path() + "/T").removeRecursively();
        for (int i = 0; i < 40; ++i)
            touch(work.path() + QStringLiteral("/T/f%1.tmp").arg(i));
        auto& w = Forms::get<frmPelmoraCleaner>();
        w.show();
        QPointer<frmPelmoraCleaner> alive = &w;
        ASSERT_TRUE(w.cleaner.addFolder(work.path() + "/T/"));
        w.cleaner.folders.setTick(w.cleaner.folders.count() - 1, true);
        int removed = 0;
        w.cleaner.removeFile = [&](const platform::TrashEntry& e) {
            if (++removed == 5) {
                EXPECT_TRUE(endWindowBy(&w, control));
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own run";
            }
            return trashByUnlinking(e);
        };
        dialogs.answer(MsgAnswer::Yes);
        w.cmdExecuteFolderToCleanList->click();
        EXPECT_GE(removed, 5);
        EXPECT_GT(QDir(work.path() + "/T").entryList(QDir::Files).size(), 30) << "the run went on to the end";
        expectEndedAfterRun(alive, control);
        Forms::destroyAll();
    }
}

TEST_F(CleanerWindow, TheSubFolderBoxShowsWhetherTheNextRunDescends) {
    QTemporaryDir work;
    touch(work.path() + "/T/top.tmp");
    touch(work.path() + "/T/sub/deep.tmp");
    writeAll(file("CleaningFolderList.txt"), (work.path() + "/T/\r\n").toLatin1());
    // The settings file asks for sub-folders; the user has not ticked the box in this window yet.
    writeAll(PelmoraCleaner::settingsFile(), "CleanAllSubFolders\r\n 1\r\n");
    auto& w = Forms::get<frmPelmoraCleaner>();
    ASSERT_EQ(w.cleaner.settings.CleanAllSubFolders, 1);
    EXPECT_FALSE(w.chkCleanAllSubFolders->isChecked()) << "a run would not descend";
    EXPECT_FALSE(w.chkCleanAllSubFolders->toolTip().isEmpty());

    w.cleaner.removeFile = trashByUnlinking;
    w.cleaner.folders.setTick(0, true);
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList->click();
    EXPECT_FALSE(QFile::exists(work.path() + "/T/top.tmp"));
    EXPECT_TRUE(QFile::exists(work.path() + "/T/sub/deep.tmp"));
    EXPECT_FALSE(w.chkCleanAllSubFolders->isChecked()) << "still nothing below the folder is cleaned";

    // The user's own tick: the box shows it, a reload of the settings keeps it, the run descends.
    w.chkCleanAllSubFolders->click();
    EXPECT_TRUE(w.chkCleanAllSubFolders->isChecked());
    w.ApplyCleanerSettingsToControls();
    EXPECT_TRUE(w.chkCleanAllSubFolders->isChecked());
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList->click();
    EXPECT_FALSE(QFile::exists(work.path() + "/T/sub/deep.tmp"));

    // Ticked off again: nothing below is cleaned, and the box says so.
    touch(work.path() + "/T/sub/again.tmp");
    w.chkCleanAllSubFolders->click();
    EXPECT_FALSE(w.chkCleanAllSubFolders->isChecked());
    dialogs.answer(MsgAnswer::Yes);
    w.cmdExecuteFolderToCleanList->click();
    EXPECT_TRUE(QFile::exists(work.path() + "/T/sub/again.tmp"));
}

namespace {
// Clicks the text of a list entry as the user does (a list box that is shown).
void clickEntry(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
} // namespace

// A file that cannot be removed (immutable) is named in the problem list, the others go to the
// desktop's trash, and the folder's file list shows the folder as the run left it.
TEST_F(CleanerWindow, AfterCleanUpTheFileListShowsWhatStayedInTheFolder) {
    QTemporaryDir work, desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    const QString chosen = work.path() + "/T/";
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp"})
        touch(chosen + name);
    const ScopedImmutableFile stuck(chosen + "b.tmp");
    if (!stuck.error().isEmpty()) GTEST_SKIP() << "no immutable file here: " << stuck.error().toStdString();
    writeAll(file("CleaningFolderList.txt"), (chosen + "\r\n").toUtf8());
    auto& w = Forms::get<frmPelmoraCleaner>();
    w.show();
    w.SSTab1->setCurrentIndex(0);
    clickEntry(w.lstFolderToCleanList, 0);
    EXPECT_EQ(entries(w.flbFileInFolderToDelete), (QStringList{"a.tmp", "b.tmp", "c.tmp"}));
    EXPECT_EQ(w.lblFilesInFolderCounter->text(), "Files in Folder : 3");
    w.lstFolderToCleanList->item(0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(w.cleaner.folders.ticked(0));

    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(w.cmdExecuteFolderToCleanList, Qt::LeftButton);
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files), QStringList{"b.tmp"});
    EXPECT_EQ(QDir(desktop.path() + "/Trash/files").entryList(QDir::Files), (QStringList{"a.tmp", "c.tmp"}));
    EXPECT_EQ(entries(w.lstFilesWithProblems), QStringList{chosen + "b.tmp"});
    EXPECT_EQ(w.lblItemsDeletedCounter->text(), "Items Deleted :  2");
    EXPECT_EQ(entries(w.flbFileInFolderToDelete), QStringList{"b.tmp"});
    EXPECT_EQ(w.lblFilesInFolderCounter->text(), "Files in Folder : 1");
}

// A tree far deeper than a path may be long, cleaned from the window with its sub-folders: every
// file below the chosen folder goes to the trash, one folder open at a time, whatever the depth.
TEST_F(CleanerWindow, ADeepTreeIsCleanedWholeFromTheButton) {
    constexpr int kDepth = 600;
    QTemporaryDir work, desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    const QString top = work.path() + "/T";
    ASSERT_TRUE(QDir().mkpath(top));
    // Removed one folder at a time: a path from the top would be far too long.
    struct TreeRemoval {
        QString top;
        ~TreeRemoval() { EXPECT_TRUE(deep_tree::removeTree(top)); }
    } removal{top};
    ASSERT_TRUE(deep_tree::makeChain(top, kDepth, "d", "f.csv", "f"));
    writeAll(file("CleaningFolderList.txt"), (top + "/\r\n").toUtf8());
    auto& w = Forms::get<frmPelmoraCleaner>();
    w.show();
    w.lstFolderToCleanList->item(0)->setCheckState(Qt::Checked);
    w.chkCleanAllSubFolders->click();
    ASSERT_TRUE(w.chkCleanAllSubFolders->isChecked());

    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(w.cmdExecuteFolderToCleanList, Qt::LeftButton);
    EXPECT_EQ(lastDialog(dialogs).text,
              "pelmoraCleaner will delete 600 file(s) in 600 folder(s). Delete them now?");
    EXPECT_EQ(w.lblItemsDeletedCounter->text(), "Items Deleted :  600");
    EXPECT_EQ(w.lstFilesWithProblems->count(), 0) << w.lstFilesWithProblems->item(0)->text().toStdString();
    EXPECT_EQ(QDir(desktop.path() + "/Trash/files").entryList(QDir::Files).size(), kDepth);
    EXPECT_EQ(w.txtUserMessageVC->toPlainText(), "pelmoraCleaner - Process Completed");
}
