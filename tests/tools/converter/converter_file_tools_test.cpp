/*
 * Exercises the converter engine's file tools through the shared fixture: folder emptying,
 * delete-by-line-count, the line counter behind it, copy-from-symbol-list, the symbol-list builder
 * and the sample reader. Each test sets settings and queues dialog answers with dialogs.answer
 * before the tool asks. It then calls the engine and reads back the files left on disk, the last
 * user message, the log text and the trashed list. Folder guards are checked against input,
 * price-data, home, program and root folders, also when they are reached through bind mounts,
 * folder exchanges or link swaps that SecondProcess times to engine moments. Tests that need a
 * mount skip when it cannot be made.
 */
#include "converter_fixture.h"
#include "failing_trash_check.h"
#include "platform/files.h"
#include "platform/system.h"
#include "scoped_bind_mount.h"
#include "second_process.h"
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader that does not wait on the FIFO is done with it long before this, however loaded the
// machine; only one that waits for a writer reaches it.
constexpr std::chrono::seconds kWriterWaitBound{30};

// Builds count identical CRLF-ended price lines, so a file written from lines(n) counts as n
// lines; lines(0) is empty.
QByteArray lines(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "ABC,D,20040102,10,11,9,10.5,5000,0\r\n";
    return out;
}

// Adds one helper to the fixture: folders prefilled with placeholder files.
class ConverterFileToolsTest : public ConverterFixture {
protected:
    // Makes the folder through folder(name) and writes one-byte files F0.csv up to F(files-1).csv
    // into it. The tests append file names straight to the result, so the path ends in a
    // separator. Calling it again with the same name rewrites the same names, which refills a
    // folder that was emptied.
    QString filled(const QString& name, int files) {
        const QString f = folder(name);
        for (int i = 0; i < files; ++i)
            writeAll(f + QString("F%1.csv").arg(i), "x");
        return f;
    }
};

// The question counts files only: one sub-folder sits beside three files and the text says 3. A No
// leaves everything and returns false. A Yes empties the files, keeps the sub-folder, shows the
// passed text as the user message and remembers the folder for unattended runs.
TEST_F(ConverterFileToolsTest, EmptyingAFolderAsksWithTheCountAndRemembersTheFolder) {
    const QString target = filled("target", 3);
    QDir().mkpath(target + "sub");
    // Queued before the call; the engine's YesNo question takes this answer.
    dialogs.answer(MsgAnswer::No);
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, target, "Deleting"));
    EXPECT_EQ(filesIn(target).size(), 3);
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("3 Files Will Be Deleted In " + target));
    EXPECT_EQ(lastDialog(dialogs).buttons, MsgButtons::YesNo);

    dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, target, "Deleting"));
    EXPECT_TRUE(filesIn(target).isEmpty());
    EXPECT_TRUE(QDir(target + "sub").exists()); // sub-folders stay
    EXPECT_EQ(services.userMessage(), QString("Deleting"));
    // The remembered list holds converterFolderKey(target), not the raw path.
    EXPECT_EQ(engine.unattendedDeleteFolders(), QStringList{converterFolderKey(target)});
}

// A folder confirmed once with Yes is emptied later in unattended mode without any question; a
// folder never confirmed is left full and the refusal is logged.
TEST_F(ConverterFileToolsTest, UnattendedRunsEmptyOnlyConfirmedFolders) {
    const QString confirmed = filled("confirmed", 2);
    const QString other = filled("other", 2);
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteAllFilesInFolder(1, confirmed, "Deleting");
    // Refills the confirmed folder so the unattended run has files to remove.
    filled("confirmed", 2);
    // The dialog count before unattended mode; the unattended calls must not raise it.
    const size_t asked = dialogs.calls().size();

    engine.unattended = true;
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, other, "Deleting"));
    EXPECT_EQ(filesIn(other).size(), 2);
    EXPECT_TRUE(cc.logText().contains("Unattended Run: Nothing Deleted In " + other));
    EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, confirmed, "Deleting"));
    EXPECT_TRUE(filesIn(confirmed).isEmpty());
    EXPECT_EQ(dialogs.calls().size(), asked); // nobody is asked
}

TEST_F(ConverterFileToolsTest, TheDeletingToolsRefuseProtectedFolders) {
    const QString input = filled("input", 2);
    const QString historic = filled("historic", 2);
    settings.InputDataFolderCON = input;
    // The guard reads its price-data folders from this callback: a 'Specify' entry and the
    // historic folder.
    deletion::setPriceDataFolders([historic] { return QStringList{"Specify", historic}; });
    // With the error beep on, each refusal shows as a rise in platform::beepCount().
    services.ErrorBeepOnOff = 1;
    struct Case {
        QString folder;
        const char* why;
    } cases[] = {
        {input, "Is The Converter Input Folder"},
        {input + "../input", "Is The Converter Input Folder"},
        {historic, "Is, Holds Or Lies In A Price-Data Folder"},
        {"/", "Is A Drive Or File-System Root"},
    };
    // Every case is refused with false, a user message and log text ending in the reason, and at
    // least one more beep. The second input case reaches the input folder through '..' and must
    // still be matched as that folder.
    for (const Case& c : cases) {
        const uint64_t beeps = platform::beepCount();
        EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, c.folder, "Deleting")) << c.folder.toStdString();
        EXPECT_TRUE(services.userMessage().endsWith(c.why)) << services.userMessage().toStdString();
        EXPECT_GT(platform::beepCount(), beeps); // the error beep (the log's own beeps come on top)
        EXPECT_TRUE(cc.logText().contains(c.why));
    }
    EXPECT_EQ(filesIn(input).size(), 2);
    EXPECT_EQ(filesIn(historic).size(), 2);
    // No question was asked in any case, so every refusal comes before the confirmation step.
    EXPECT_TRUE(dialogs.calls().empty());
}

// Points the home folder at a folder of the test's own while it lives.
class ScopedHome {
public:
    // Keeps the current HOME bytes, then points HOME at path encoded for the file system; the
    // destructor writes the kept bytes back.
    explicit ScopedHome(const QString& path) : saved_(qgetenv("HOME")) {
        qputenv("HOME", QFile::encodeName(path));
    }
    ~ScopedHome() { qputenv("HOME", saved_); }

private:
    // HOME as it was at construction.
    QByteArray saved_;
};

// Four folders both tools must refuse: the home folder, the program folder, a price folder and the
// work folder above that price folder. Yes is queued before every call, so only the guards can
// stop them.
TEST_F(ConverterFileToolsTest, BothDeletingToolsRefuseWhatTheCleanerRefuses) {
    QTemporaryDir home;
    const ScopedHome scopedHome(home.path());
    writeAll(home.path() + "/notes.txt", "n");
    // A file in the work folder next to the home file; it must survive the run.
    writeAll(file("key.dat"), "k");
    const QString prices = filled("prices", 2);
    // A file directly in the folder above prices; the fourth case aims at that folder and must
    // leave it.
    writeAll(work.path() + "/above.txt", "a");
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    struct Case {
        QString folder;
        const char* why;
    } cases[] = {
        {home.path() + "/", "Is Or Holds The Home Folder"},
        {platform::programFolder() + "/", "Is, Holds Or Lies In The Program Folder"},
        {prices, "Is, Holds Or Lies In A Price-Data Folder"},
        {work.path() + "/", "Is, Holds Or Lies In A Price-Data Folder"}, // the folder above it
    };
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100; // every file would go
    // Each folder goes first to the emptying tool and then to the line-count tool. The line-count
    // tool is aimed through both the path setting and its folder list.
    for (const Case& c : cases) {
        dialogs.answer(MsgAnswer::Yes);
        EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, c.folder, "Deleting")) << c.folder.toStdString();
        EXPECT_TRUE(services.userMessage().endsWith(c.why)) << services.userMessage().toStdString();
        settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = c.folder;
        engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(c.folder);
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteFilesByPeriodCount();
        EXPECT_TRUE(services.userMessage().endsWith(c.why)) << services.userMessage().toStdString();
    }
    EXPECT_TRUE(QFile::exists(home.path() + "/notes.txt"));
    EXPECT_TRUE(QFile::exists(file("key.dat")));
    EXPECT_EQ(filesIn(prices).size(), 2);
    EXPECT_TRUE(QFile::exists(work.path() + "/above.txt"));
    // Nothing was remembered for unattended runs, and nothing went to the trash.
    EXPECT_TRUE(engine.unattendedDeleteFolders().isEmpty());
    EXPECT_TRUE(trashed.isEmpty());
    // Refusals are reported through the user message and the log; no dialog call of kind 'message'
    // was made.
    for (const auto& call : dialogs.calls())
        EXPECT_NE(call.kind, "message") << call.text.toStdString();
}

// The emptying tool sends files, a symbolic link among them, to the trash. The link goes, not the
// file it names. The line-count tool trashes as well, and removes files for good when the trash
// reports NoTrash.
TEST_F(ConverterFileToolsTest, DeletedFilesGoToTheTrashAndLinksAreNeverFollowed) {
    const QString target = filled("target", 2);
    writeAll(work.path() + "/outside.csv", "o");
    // A symbolic link in the target that names a file outside it.
    ASSERT_TRUE(QFile::link(work.path() + "/outside.csv", target + "link.csv"));
    dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, target, "Deleting"));
    QStringList names;
    for (const QString& t : trashed)
        names << QFileInfo(t).fileName();
    // The trashed list holds exactly these three names in this order, the link among them.
    EXPECT_EQ(names, (QStringList{"F0.csv", "F1.csv", "link.csv"}));
    EXPECT_TRUE(filesIn(target).isEmpty());
    EXPECT_EQ(readAll(work.path() + "/outside.csv"), "o"); // the link went, not what it named

    // The delete-by-line-count tool as well; without a trash the files are removed for good.
    const QString data = filled("data", 3);
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = data;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(data);
    // Cleared so the count below covers only the line-count run.
    trashed.clear();
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    EXPECT_EQ(trashed.size(), 3);
    EXPECT_TRUE(filesIn(data).isEmpty());
    filled("data", 2);
    // The folder was refilled behind the list's back; refresh() lets the tool see the two new
    // files.
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.refresh();
    // From here every trash request answers NoTrash, so the tool removes the files outright and
    // still counts them in the label.
    engine.trashFile = [](const platform::TrashEntry&) { return platform::TrashResult::NoTrash; };
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    EXPECT_TRUE(filesIn(data).isEmpty());
    // The label puts two spaces before the count.
    EXPECT_EQ(engine.lblFilesDeleted, QString("Files Deleted :  2"));
}

// The trash's check failing for one file (the mount table unreadable, or changing all the while it
// is read) is no answer that there is no trash: both deleting tools keep that file, name it with the
// reason and count it among the files that stayed, nothing goes for good, and the other file still
// goes to the trash.
TEST_F(ConverterFileToolsTest, BothDeletingToolsKeepAFileWhoseTrashCannotBeChecked) {
    // A temporary folder as XDG_DATA_HOME, so files the real trash takes land under its
    // Trash/files.
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    QStringList told;
    // Collects every user message in order, not just the last one.
    services.setUserMessageListener([&told](const QString& text) { told << text; });
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100; // every file would go
    // Each case pairs a mount table (c.table) that makes the trash's check fail with the reason
    // text (c.why) that the messages must quote.
    const auto cases = failingTrashChecks(work.path());
    int n = 0;
    for (const FailingTrashCheck& c : cases) {
        // Every case runs through both tools, each on a fresh folder numbered by n.
        for (const bool byLineCount : {false, true}) {
            const QString f = filled(QString("target%1").arg(++n), 2);
            // Only F0.csv meets the failing check; F1.csv still goes to the trash.
            engine.trashFile = trashFailingItsCheckFor("F0.csv", c.table);
            told.clear();
            dialogs.answer(MsgAnswer::Yes);
            QString shown = f; // the folder as the tool names it
            if (byLineCount) {
                settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = f;
                engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(f);
                engine.DeleteFilesByPeriodCount();
                // The line-count tool names its folder as its list shows it, so the expected
                // 'stayed' text uses that form rather than f.
                shown = engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.folder();
            } else {
                EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, f, "Deleting"));
            }
            const std::string which = c.why.toStdString() + (byLineCount ? " by line count" : " emptying");
            EXPECT_EQ(filesIn(f), QStringList{"F0.csv"}) << which;
            const QString file = f + "F0.csv";
            const QString named =
                "File Could Not Be Deleted, The Desktop's Trash For It " + c.why + " : " + file;
            const QString stayed =
                "Not All Files Deleted In " + shown + " : 1 File(s) Stayed, The First : " + file;
            // Exactly one 'Could Not Be Deleted' message, for F0.csv, with the reason.
            EXPECT_EQ(told.filter("Could Not Be Deleted"), QStringList{named})
                << told.join('\n').toStdString();
            EXPECT_TRUE(told.contains(stayed)) << told.join('\n').toStdString();
            EXPECT_TRUE(cc.logText().contains(named)) << which;
            // No message reports a file removed for good.
            EXPECT_TRUE(told.filter("For Good").isEmpty()) << told.join('\n').toStdString();
        }
    }
    // Each case and tool leaves one F1.csv in the temporary trash.
    EXPECT_EQ(filesIn(desktop.path() + "/Trash/files").size(), 4);
}

// Both deleting tools on a price folder, and on a folder holding it, shown a second time by a
// mount: refused as the folders themselves are.
TEST_F(ConverterFileToolsTest, BothDeletingToolsKnowAFolderSeenThroughASecondMount) {
    // The price folder lies inside data, and data also holds beside.csv, which must survive the
    // folder-above case.
    const QString prices = filled("data/prices", 2);
    writeAll(work.path() + "/data/beside.csv", "b");
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100; // every file would go
    QTemporaryDir seats;
    // The price folder, then the folder holding it, is bind-mounted at seats/again. The guard must
    // recognise the folder behind that second path.
    for (const QString& shown : {prices, work.path() + "/data/"}) {
        QDir().mkpath(seats.path() + "/again");
        // The mount lasts one pass of the loop and is undone when the guard object goes out of
        // scope.
        const ScopedBindMount mount(shown, seats.path() + "/again");
        // Where the mount cannot be made, the test is skipped with the reason.
        if (!mount.mounted()) GTEST_SKIP() << mount.skipReason();
        const QString f = seats.path() + "/again/";
        dialogs.answer(MsgAnswer::Yes);
        EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, f, "Deleting")) << shown.toStdString();
        EXPECT_TRUE(services.userMessage().endsWith("Is, Holds Or Lies In A Price-Data Folder"))
            << services.userMessage().toStdString();
        settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = f;
        engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(f);
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteFilesByPeriodCount();
        EXPECT_TRUE(services.userMessage().endsWith("Is, Holds Or Lies In A Price-Data Folder"))
            << services.userMessage().toStdString();
    }
    EXPECT_EQ(filesIn(prices).size(), 2);
    EXPECT_TRUE(QFile::exists(work.path() + "/data/beside.csv"));
    EXPECT_TRUE(trashed.isEmpty());
}

// A folder inside the price folder shown by a second mount is refused by both tools.
TEST_F(ConverterFileToolsTest, BothDeletingToolsRefuseAFolderOfThePriceFolderShownByASecondMount) {
    const QString prices = filled("prices", 1);
    // inner lies inside prices and holds two files of its own.
    const QString inner = filled("prices/inner", 2);
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100; // every file would go
    const QString other = folder("other");
    // other shows inner's contents at a path with no price folder in it.
    const ScopedBindMount mount(inner, other);
    if (!mount.mounted()) GTEST_SKIP() << mount.skipReason();
    dialogs.answer(MsgAnswer::Yes);
    // The emptying tool refuses there, and the line-count tool then gets the same path and must
    // refuse as well.
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, other, "Deleting"));
    EXPECT_TRUE(services.userMessage().endsWith("Is, Holds Or Lies In A Price-Data Folder"))
        << services.userMessage().toStdString();
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = other;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(other);
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    EXPECT_TRUE(services.userMessage().endsWith("Is, Holds Or Lies In A Price-Data Folder"))
        << services.userMessage().toStdString();
    EXPECT_EQ(filesIn(inner).size(), 2);
    EXPECT_TRUE(trashed.isEmpty());
}

// The price folder exchanged with the chosen folder (one rename by another program) before the
// click: the price folder now at the chosen path keeps its files.
TEST_F(ConverterFileToolsTest, EmptyingAFolderExchangedWithThePriceFolderKeepsThePriceFiles) {
    const QString prices = filled("prices", 2);
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    const QString target = filled("target", 3);
    // Swaps the two folder names in one atomic rename: the path target now holds the two price
    // files and prices holds the three target files.
    ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(work.path() + "/prices").constData(), AT_FDCWD,
                          QFile::encodeName(work.path() + "/target").constData(), RENAME_EXCHANGE),
              0);
    dialogs.answer(MsgAnswer::Yes);
    // The path target is not the listed price path, yet the tool refuses, because what now sits
    // there is the price folder.
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, target, "Deleting"));
    EXPECT_EQ(filesIn(target).size(), 2);
    // The three target files, now under prices, stay as well.
    EXPECT_EQ(filesIn(prices).size(), 3);
    EXPECT_TRUE(trashed.isEmpty());
}

// A file whose name is no valid UTF-8 is kept with a message; the file whose name it reads as is
// emptied once, as itself.
TEST_F(ConverterFileToolsTest, EmptyingAFolderKeepsAFileWhoseNameIsNoValidUtf8) {
    const QString target = filled("target", 1);
    // A name ending in a lone 0xFF byte before .csv, which is not valid UTF-8.
    const QByteArray raw = QFile::encodeName(target) + "x\xff.csv";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A second, separate file whose name is the replacement-character spelling of the bad name,
    // that is, the name the bad one reads as once decoded.
    writeAll(QFile::decodeName(QFile::encodeName(target) + "x\xef\xbf\xbd.csv"), "reads alike");
    dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, target, "Deleting"));
    // Two files are trashed and announced: F0.csv and the look-alike, each once. The raw-named
    // file is not counted.
    EXPECT_EQ(trashed.size(), 2);
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("2 Files Will Be Deleted In "));
    struct stat st {};
    // The raw-named file is still on disk after the run.
    EXPECT_EQ(::stat(raw.constData(), &st), 0);
    EXPECT_TRUE(cc.logText().contains("File Kept, Its Name Is Not Valid UTF-8 : " + target + "x" +
                                      QChar(0xFFFD) + ".csv"));
    ::unlink(raw.constData());
}

// The folder swapped for a link to the price folder right after its check: each tool empties
// the folder it checked, and the price folder keeps its files.
TEST_F(ConverterFileToolsTest, AFolderSwappedForALinkAfterItsCheckTakesNoDeleteElsewhere) {
    const QString prices = filled("prices", 2);
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100;
    // Builds the action a SecondProcess runs: it renames the folder to name.old and puts a link to
    // the price folder under the old name.
    const auto swapFor = [this](const QString& name) {
        return [this, name] {
            QDir(work.path()).rename(name, name + ".old");
            QFile::link(work.path() + "/prices", work.path() + "/" + name);
        };
    };
    const QString target = filled("target", 3);
    {
        // The swap runs when the engine reaches its FolderChecked moment, after the folder passed
        // its check and before files go.
        const SecondProcess swap(deletion::testing::Moment::FolderChecked, swapFor("target"));
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteAllFilesInFolder(1, target, "Deleting");
        // changes() confirms the swap happened exactly once.
        EXPECT_EQ(swap.changes(), 1);
    }
    // The checked folder, now at target.old, was emptied, not the price folder behind the link.
    EXPECT_TRUE(filesIn(work.path() + "/target.old").isEmpty());

    const QString data = filled("data", 3);
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = data;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(data);
    {
        const SecondProcess swap(deletion::testing::Moment::FolderChecked, swapFor("data"));
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteFilesByPeriodCount();
        EXPECT_EQ(swap.changes(), 1);
    }
    EXPECT_TRUE(filesIn(work.path() + "/data.old").isEmpty());
    EXPECT_EQ(filesIn(prices).size(), 2);
}

// Both deleting tools judge the folder as it is when each file goes: a disk mounted in the price
// folder shown a second time elsewhere is not emptied there, a folder exchanged into the price
// folder just before a file goes keeps its files, and a price folder made again is taken anew by
// the next use of a tool instead of blocking it.
TEST_F(ConverterFileToolsTest, BothDeletingToolsJudgeTheFolderAsItIsWhenAFileGoes) {
    const QString prices = filled("prices", 2);
    // A sub-folder of prices; it is the exchange partner in the second block.
    filled("prices/sub", 2);
    deletion::setPriceDataFolders([prices] { return QStringList{prices}; });
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100; // every file would go
    // Aims the line-count tool at folder through both the setting and its list, then runs it with
    // Yes queued.
    const auto byLineCount = [this](const QString& folder) {
        settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = folder;
        engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(folder);
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteFilesByPeriodCount();
    };
    const auto emptying = [this](const QString& folder) {
        dialogs.answer(MsgAnswer::Yes);
        engine.DeleteAllFilesInFolder(1, folder, "Deleting");
    };
    // Both tools share one call form, so each block below runs them in turn.
    const std::function<void(const QString&)> tools[] = {emptying, byLineCount};

    {
        // A separate disk mounted inside the price folder; the test is skipped when it cannot be
        // made.
        const QString disk = folder("prices/disk");
        const ScopedDiskMount mounted(disk);
        if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
        // Filled after mounting, so the files live on the mounted disk.
        filled("prices/disk", 2);
        const QString again = folder("again");
        // The same disk shown again at a path outside the price folder; both tools must refuse
        // there and leave its two files.
        const ScopedBindMount shown(disk, again);
        ASSERT_TRUE(shown.mounted());
        for (const auto& tool : tools) {
            tool(again);
            EXPECT_TRUE(services.userMessage().endsWith("Is, Holds Or Lies In A Price-Data Folder"))
                << services.userMessage().toStdString();
            EXPECT_EQ(filesIn(disk).size(), 2);
        }
    }

    for (const auto& tool : tools) {
        const QString target = filled("target", 3);
        // At BeforeRemoval, target and prices/sub swap places, so the folder being emptied now
        // lies inside prices.
        const SecondProcess exchange(deletion::testing::Moment::BeforeRemoval, [this] {
            ::renameat2(AT_FDCWD, QFile::encodeName(work.path() + "/prices/sub").constData(), AT_FDCWD,
                        QFile::encodeName(work.path() + "/target").constData(), RENAME_EXCHANGE);
        });
        tool(target);
        EXPECT_EQ(exchange.changes(), 1);
        // The folder emptied lies in the price folder now: its files stay, and so do the price files.
        EXPECT_EQ(filesIn(prices + "sub").size(), 3);
        EXPECT_EQ(filesIn(target).size(), 2);
        // Restores the layout for the next tool. The old target goes, and the old sub-folder moves
        // back from target to prices/sub.
        QDir(prices + "sub").removeRecursively();
        ASSERT_TRUE(QDir(work.path()).rename("target", "prices/sub"));
    }

    // The price folder made again (while the old one still holds its number, so the new one has
    // another): the tools work again at once.
    ASSERT_TRUE(QDir(work.path()).rename("prices", "prices.old"));
    // The new prices folder is made while prices.old still exists, so the two are distinct
    // folders; the old one is removed only afterwards.
    filled("prices", 2);
    QDir(work.path() + "/prices.old").removeRecursively();
    // Both tools must now empty target completely, while the new price folder keeps its two files.
    for (const auto& tool : tools) {
        const QString target = filled("target", 3);
        tool(target);
        EXPECT_TRUE(filesIn(target).isEmpty()) << services.userMessage().toStdString();
    }
    EXPECT_EQ(filesIn(prices).size(), 2);
}

// A folder whose name holds a backslash: emptying it empties that folder, not the one the
// backslash would name; the line-count tool, whose list reads the backslash as a separator,
// refuses it.
TEST_F(ConverterFileToolsTest, ABackslashInAFolderNameNamesNoOtherFolder) {
    // A folder whose own name contains a backslash, beside a real w/sub folder that the backslash
    // would otherwise name.
    const QString literal = filled("w\\sub", 2);
    const QString other = filled("w/sub", 2);
    dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(engine.DeleteAllFilesInFolder(1, literal, "Deleting"));
    EXPECT_TRUE(filesIn(literal).isEmpty());
    EXPECT_EQ(filesIn(other).size(), 2);

    // Refilled for the line-count tool.
    filled("w\\sub", 2);
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100;
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = literal;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(literal);
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    // The line-count tool refuses, and both folders keep their two files.
    EXPECT_TRUE(services.userMessage().startsWith("Refused To Delete: " + literal))
        << services.userMessage().toStdString();
    EXPECT_EQ(filesIn(literal).size(), 2);
    EXPECT_EQ(filesIn(other).size(), 2);
}

TEST_F(ConverterFileToolsTest, AFolderNameWithALineBreakIsNeitherEmptiedNorConfirmed) {
    const QString victim = filled("victim", 2);
    // Its second line would read as the victim folder's own line of the confirmed folders.
    const QString forged = filled("x\n" + converterFolderKey(victim), 1);
    // Makes sure the forged key really splits into a second line equal to the victim's key.
    ASSERT_EQ(converterFolderKey(forged).section('\n', 1), converterFolderKey(victim));
    dialogs.answer(MsgAnswer::Yes);
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, forged, "Deleting"));
    EXPECT_TRUE(services.userMessage().endsWith("Holds A Line Break Or Control Character"));
    EXPECT_EQ(filesIn(forged).size(), 1);
    // The refusal remembers nothing for unattended runs.
    EXPECT_TRUE(engine.unattendedDeleteFolders().isEmpty());

    // Unattended, the victim was never confirmed, so the forged line gave it no standing and it
    // keeps its files.
    engine.unattended = true;
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, victim, "Deleting"));
    EXPECT_EQ(filesIn(victim).size(), 2);
}

TEST_F(ConverterFileToolsTest, EmptyingAMissingOrEmptyFolder) {
    services.ErrorBeepOnOff = 1;
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(0, "/", "x")); // switched off: nothing at all
    // A missing folder is refused with a message naming it and pointing to the settings.
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, file("missing/"), "x"));
    EXPECT_EQ(services.userMessage(),
              "This Folder Was NOT Found : " + file("missing/") + " To Delete. Check Settings");
    const uint64_t beeps = platform::beepCount();
    // An empty folder returns false with one beep and no question.
    EXPECT_FALSE(engine.DeleteAllFilesInFolder(1, folder("empty"), "x"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(dialogs.calls().empty());
}

// CR, LF and CRLF each end a line; a final break adds no line, and empty lines between breaks
// count. So 'a CR b CR' is 2, two CRLFs alone are 2, and 'h CRLF CRLF x CRLF' is 3.
TEST_F(ConverterFileToolsTest, LineCounts) {
    struct Case {
        QByteArray bytes;
        double count;
    } cases[] = {{"", 0},         {"a", 1},      {"a\r\n", 1},         {"a\nb", 2},
                 {"\r\n\r\n", 2}, {"a\rb\r", 2}, {"h\r\n\r\nx\r\n", 3}};
    for (const Case& c : cases) {
        writeAll(file("count.txt"), c.bytes);
        // Starts at -1 so a count that is never written shows as a failure.
        double n = -1;
        ConverterEngine::QuickCheckHowMuchDataLines(file("count.txt"), n);
        EXPECT_EQ(n, c.count) << c.bytes.constData();
    }
}

TEST_F(ConverterFileToolsTest, ALineCountNeverWaitsOnAFifoNorReadsALargeFileWhole) {
    ASSERT_TRUE(makeFifo(file("fifo.csv")));
    {
        // watch.blocked() reports whether the count was left waiting on the FIFO for a writer
        // within kWriterWaitBound.
        FifoWatch watch(file("fifo.csv"), kWriterWaitBound);
        double n = -1;
        // A FIFO is reported as NotRegularFile with a count of 0 instead of being read.
        EXPECT_EQ(ConverterEngine::QuickCheckHowMuchDataLines(file("fifo.csv"), n).status,
                  platform::FileRead::Status::NotRegularFile);
        EXPECT_FALSE(watch.blocked()) << "the count waited for a writer";
        EXPECT_EQ(n, 0);
    }
    // A file larger than a price file is not counted, and the delete tool keeps it.
    const QString f = folder("data");
    writeAll(f + "L1.csv", lines(1));
    // A sparse file of kFourGigabytes takes almost no disk space but is larger than the tool will
    // count.
    ASSERT_TRUE(makeSparseFile(f + "BIG.csv", kFourGigabytes));
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = f;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(f);
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    EXPECT_EQ(filesIn(f), QStringList{"BIG.csv"});
    // Only L1.csv is offered, so the question reads 1 of 2.
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("1 Of 2 Files Will Be Deleted In "));
}

TEST_F(ConverterFileToolsTest, DeleteByLineCountDeletesOutsideTheLimitsAfterAsking) {
    const QString f = folder("data");
    // Files of 1099, 1100, 2000 and 2001 lines, on and just outside the bounds.
    for (int n : {1099, 1100, 2000, 2001})
        writeAll(f + QString("L%1.csv").arg(n), lines(n));
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = f;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(f);
    dialogs.answer(MsgAnswer::Yes);
    engine.DeleteFilesByPeriodCount();
    // Both boundary files stay, so the limits themselves pass: only the 1099- and 2001-line files
    // go.
    EXPECT_EQ(filesIn(f), (QStringList{"L1100.csv", "L2000.csv"}));
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("2 Of 4 Files Will Be Deleted In "));
    EXPECT_EQ(engine.lblFilesDeleted, QString("Files Deleted :  2"));
    EXPECT_EQ(engine.lblFilesPassed, QString("Files Passed :  2"));
    EXPECT_EQ(services.userMessage(),
              QString("Deleting Symboles From Folder Which Do Not Meet Perioden Criteria, Completed"));
}

// Each refusal in turn: no path setting, a minimum above the maximum, the converter input folder,
// and a No answer.
TEST_F(ConverterFileToolsTest, DeleteByLineCountRefusals) {
    const QString f = filled("data", 2);
    // Only the list's path is set here; the path setting is not, and that alone refuses.
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(f);
    engine.DeleteFilesByPeriodCount();
    EXPECT_EQ(services.userMessage(), QString("No Folder Selected, Select Folder WITH Files Delete"));

    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = f;
    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 500;
    settings.DeleteFilesWithMOREthanPeriodesPeriodesValue = 100;
    engine.DeleteFilesByPeriodCount();
    EXPECT_EQ(services.userMessage(),
              QString("Refused To Delete: The Minimum Number Of Lines Is Above The Maximum"));

    settings.DeleteFilesWithLESSthanPeriodesPeriodesValue = 1100;
    settings.DeleteFilesWithMOREthanPeriodesPeriodesValue = 2000;
    settings.InputDataFolderCON = f;
    engine.DeleteFilesByPeriodCount();
    EXPECT_TRUE(services.userMessage().endsWith("Is The Converter Input Folder"));

    // With this value the input guard no longer matches f, so the tool reaches its question.
    settings.InputDataFolderCON = "Specify";
    dialogs.answer(MsgAnswer::No);
    engine.DeleteFilesByPeriodCount();
    EXPECT_EQ(filesIn(f).size(), 2);
    EXPECT_EQ(services.userMessage(),
              "No Files Deleted In " + engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.folder());
}

TEST_F(ConverterFileToolsTest, CopyToolCopiesTheTickedSymbolsFiles) {
    const QString source = folder("source");
    const QString target = folder("target");
    for (const char* s : {"AAA", "CCC", "DDD"})
        writeAll(source + s + ".csv", QByteArray(s));
    // Ticked AAA and CCC are copied. Unticked BBB is skipped. MISSING is ticked but has no file,
    // so it is logged.
    symbols.entries = {{"AAA", true}, {"BBB", false}, {"CCC", true}, {"MISSING", true}};
    settings.SourcePathForCopyFilesFromSymoleList = source;
    settings.TargetPathForCopyFilesFromSymoleList = target;
    engine.cmdCopyFilesFromSymboleListExcute_Click();
    EXPECT_EQ(filesIn(target), (QStringList{"AAA.csv", "CCC.csv"}));
    // Progress moves through all four entries, 25 percent each, counting the unticked and missing
    // ones.
    EXPECT_EQ(statusWith("Copy Files From Symbol List, Done : "),
              (QStringList{
                  "Copy Files From Symbol List, Done :  25%", "Copy Files From Symbol List, Done :  50%",
                  "Copy Files From Symbol List, Done :  75%", "Copy Files From Symbol List, Done :  100%"}));
    EXPECT_TRUE(cc.logText().contains("File does not exist. File name : " + source + "MISSING.csv"));
    // After a normal run the tool is enabled again and the cancel flag stays 0.
    EXPECT_TRUE(engine.copyToolEnabled);
    EXPECT_EQ(engine.ConverterCancelFlag, 0);

    settings.CopyFilesFromSymboleListAutoStart = 1;
    engine.cmdCopyFilesFromSymboleListExcute_Click();
    EXPECT_EQ(engine.ConverterCancelFlag, -1); // the auto mode closes the window
}

// With no source or target folder set, the tool beeps once and shows no status.
TEST_F(ConverterFileToolsTest, CopyToolWithoutFoldersOnlyBeeps) {
    symbols.entries = {{"AAA", true}};
    services.BeepOnOff = 1;
    const uint64_t beeps = platform::beepCount();
    engine.cmdCopyFilesFromSymboleListExcute_Click();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(ConverterFileToolsTest, SymbolListFromTheFilesOfAFolder) {
    const QString f = folder("data");
    for (const char* n : {"AAA.csv", "bbb.csv", "ccc.txt"})
        writeAll(f + n, "x");
    // No folder is selected yet, so the tool shows this status and writes nothing.
    engine.CreateSymbolListFromFolder();
    EXPECT_EQ(status.last(), QString("Nothing in Folder, Select Folder WITH Files to Create List"));

    // Two queued answers: the folder for the first select click, then the list file for the
    // second.
    dialogs.answer(f).answer(file("list.txt"));
    engine.cmdSelectPathCreateSymboleListFormFilesInFolder_Click();
    engine.cmdSelectPathFileForCreateSymboleListFromFilesInFolder_Click();
    // The tooltip counts all three files, whatever their extension.
    EXPECT_EQ(engine.flbCreateSymboleListToolTip, QString("Files in Folder  3"));
    engine.CreateSymbolListFromFolder();
    // .csv is dropped from names and other extensions are kept, case is unchanged, and each entry
    // ends with CRLF.
    EXPECT_EQ(readAll(file("list.txt")), QByteArray("AAA\r\nbbb\r\nccc.txt\r\n"));
    EXPECT_EQ(status.last(), QString("Creating Symbol List From Files In Folder, Completed System Ready"));
}

TEST_F(ConverterFileToolsTest, SampleReaderShowsAtMostThreeLines) {
    writeAll(file("two.csv"), "a\r\nb\r\n");
    writeAll(file("ten.csv"), lines(10));
    // Three answers for three reads: two.csv, ten.csv, then a cancel.
    dialogs.answer(file("two.csv")).answer(file("ten.csv")).cancel();
    engine.ReadInputSampleFile();
    EXPECT_EQ(engine.txtInputSampleFile, QString("a\r\nb\r\n"));
    engine.ReadInputSampleFile();
    // Of ten lines, three CRLF-ended lines are shown.
    EXPECT_EQ(engine.txtInputSampleFile.count("\r\n"), 3);
    engine.ReadInputSampleFile();
    EXPECT_EQ(status.last(), QString("No File Selected For Setup Reference, Or Other File File Error"));
}

} // namespace
