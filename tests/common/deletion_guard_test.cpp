#include "changing_mount_table.h"
#include "common/deletion_guard.h"
#include "common_test_util.h"
#include "failing_trash_check.h"
#include "platform/files.h"
#include "scoped_bind_mount.h"
#include "second_process.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class DeletionGuardTest : public ProgramFolderTest {
protected:
    QTemporaryDir work;  // the user's folders
    QTemporaryDir seats; // where folders are shown a second time
    QTemporaryDir home;
    ScopedEnvironment homeVariable{"HOME", home.path()};

    DeletionGuardTest() {
        for (const char* f : {"data/prices/sub", "plain", "docs"})
            QDir().mkpath(at(f));
        writeAll(at("data/prices/AAA.csv"), "AAA");
        deletion::setPriceDataFolders([this] { return QStringList{at("data/prices") + "/"}; });
    }
    ~DeletionGuardTest() override { deletion::setPriceDataFolders({}); }
    QString at(const QString& name) const { return work.path() + "/" + name; }
    // Writes the file `name` of the work folder, making its folders.
    void put(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(at(name)).absolutePath());
        writeAll(at(name), bytes);
    }
    QString seat(const QString& name) const {
        QDir().mkpath(seats.path() + "/" + name);
        return seats.path() + "/" + name;
    }
};

// The same folder reached through a second mount is the same folder: its files are the user's
// price data whatever path leads there.
TEST_F(DeletionGuardTest, AFolderSeenThroughASecondMountIsKnownByIdentity) {
    struct Case {
        QString shown;   // the folder mounted a second time
        QString checked; // below the second mount
        QString why;
    };
    const Case cases[] = {
        {at("data/prices"), "", "Is, Holds Or Lies In A Price-Data Folder"},
        {at("data/prices"), "sub", "Is, Holds Or Lies In A Price-Data Folder"},
        {at("data"), "", "Is, Holds Or Lies In A Price-Data Folder"},
        {folder.path(), "", "Is, Holds Or Lies In The Program Folder"},
        {home.path(), "", "Is Or Holds The Home Folder"},
        {at("plain"), "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString place = seat(QString::number(++n));
        const ScopedBindMount mount(c.shown, place);
        if (!mount.mounted()) GTEST_SKIP() << mount.skipReason();
        const QString checked = c.checked.isEmpty() ? place : place + "/" + c.checked;
        EXPECT_EQ(deletion::folderRefusal(checked), c.why) << c.shown.toStdString();
        EXPECT_EQ(deletion::folderRefusal(checked + "/"), c.why) << c.shown.toStdString();
    }
}

// A folder inside a kept folder shown by a second mount is known by where the mount's root lies on
// its disk: the folder, a folder below it and a file in it are refused as by their own paths.
TEST_F(DeletionGuardTest, AFolderInsideAKeptFolderShownByASecondMountIsKnownByItsPlaceOnTheDisk) {
    QDir().mkpath(at("data/prices/sub/deeper"));
    QDir().mkpath(folder.path() + "/inner");
    QDir().mkpath(at("plain/inner"));
    writeAll(at("data/prices/sub/AAA.csv"), "AAA");
    struct Case {
        QString shown;
        QString why;
    };
    const Case cases[] = {
        {at("data/prices/sub"), "Is, Holds Or Lies In A Price-Data Folder"},
        {at("data/prices/sub/deeper"), "Is, Holds Or Lies In A Price-Data Folder"},
        {folder.path() + "/inner", "Is, Holds Or Lies In The Program Folder"},
        {at("plain/inner"), ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString place = seat("inside" + QString::number(++n));
        const ScopedBindMount mount(c.shown, place);
        if (!mount.mounted()) GTEST_SKIP() << mount.skipReason();
        EXPECT_EQ(deletion::folderRefusal(place), c.why) << c.shown.toStdString();
        EXPECT_EQ(deletion::fileRefusal(place + "/AAA.csv"), c.why.isEmpty() ? "" : "Its Folder " + c.why)
            << c.shown.toStdString();
    }

    // Below a chosen folder a walk does not enter a mount that shows a folder of a kept folder.
    QDir().mkpath(at("chosen/mounted"));
    writeAll(at("chosen/own.csv"), "own");
    const ScopedBindMount inside(at("data/prices/sub"), at("chosen/mounted"));
    if (!inside.mounted()) GTEST_SKIP() << inside.skipReason();
    deletion::Folder chosen;
    ASSERT_EQ(deletion::checkFolder(at("chosen"), chosen), "");
    bool wayRefused = false;
    EXPECT_FALSE(deletion::entryInside(chosen, "mounted/AAA.csv", &wayRefused));
    EXPECT_TRUE(wayRefused);
    EXPECT_EQ(deletion::removeInside(chosen, "mounted/AAA.csv", {}), deletion::Removal::Refused);
    EXPECT_EQ(readAll(at("data/prices/sub/AAA.csv")), "AAA");
    EXPECT_EQ(deletion::removeInside(chosen, "own.csv", {}), deletion::Removal::Removed);
}

// A kept folder exchanged with another folder after its path was seen is still known by the
// identity it had: where it lies now is refused, and so is every folder while its path leads
// elsewhere.
TEST_F(DeletionGuardTest, AKeptFolderExchangedForAnotherIsStillKnown) {
    QDir().mkpath(at("chosen"));
    writeAll(at("chosen/old.csv"), "old");
    ASSERT_EQ(deletion::folderRefusal(at("chosen")), "");
    ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(at("data/prices")).constData(), AT_FDCWD,
                          QFile::encodeName(at("chosen")).constData(), RENAME_EXCHANGE),
              0);
    ASSERT_TRUE(QFile::exists(at("chosen/AAA.csv")));
    EXPECT_EQ(deletion::folderRefusal(at("chosen")), "Is, Holds Or Lies In A Price-Data Folder");
    EXPECT_EQ(deletion::folderRefusal(at("chosen/sub")), "Is, Holds Or Lies In A Price-Data Folder");
    EXPECT_EQ(
        deletion::folderRefusal(at("plain")),
        "Cannot Be Checked, A Price-Data Folder Was Exchanged For Another, Start A Run To Take It As It "
        "Is Now : " +
            at("data/prices"));
    EXPECT_EQ(deletion::fileRefusal(at("chosen/AAA.csv")),
              "Its Folder Is, Holds Or Lies In A Price-Data Folder");
}

// A disk mounted at a folder inside a kept folder is a part of it: shown a second time
// elsewhere, its folders are refused there too, and no trash is made at its top. A disk of which
// only a sub-folder is shown in the kept folder keeps the rest free, and its top may hold a trash.
TEST_F(DeletionGuardTest, ADiskMountedInsideAKeptFolderIsKeptWhereverItIsShown) {
    const QString price = "Is, Holds Or Lies In A Price-Data Folder";
    QDir().mkpath(at("data/prices/disk"));
    const ScopedDiskMount disk(at("data/prices/disk"));
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    QDir().mkpath(at("data/prices/disk/inner"));
    put("data/prices/disk/BBB.csv", "BBB");
    const ScopedBindMount again(at("data/prices/disk"), seat("again"));
    const ScopedBindMount inner(at("data/prices/disk/inner"), seat("inner"));
    if (!again.mounted() || !inner.mounted()) GTEST_SKIP() << again.skipReason();
    const QString shown = seats.path() + "/again";
    for (const QString& f : {shown, shown + "/inner", seats.path() + "/inner"})
        EXPECT_EQ(deletion::folderRefusal(f), price) << f.toStdString();
    EXPECT_EQ(deletion::fileRefusal(shown + "/BBB.csv"), "Its Folder " + price);
    const deletion::Folder top(shown);
    ASSERT_TRUE(top.isOpen());
    const deletion::Protection kept;
    EXPECT_FALSE(kept.mayHoldTrash(top.descriptor()));
    EXPECT_EQ(kept.standing(top.descriptor()), price);

    // Only a sub-folder of the other disk is shown in the price folder.
    QDir().mkpath(at("plain/disk"));
    const ScopedDiskMount other(at("plain/disk"));
    ASSERT_TRUE(other.mounted());
    QDir().mkpath(at("plain/disk/shown"));
    QDir().mkpath(at("plain/disk/free"));
    QDir().mkpath(at("data/prices/part"));
    const ScopedBindMount part(at("plain/disk/shown"), at("data/prices/part"));
    ASSERT_TRUE(part.mounted());
    EXPECT_EQ(deletion::folderRefusal(at("plain/disk/shown")), price);
    EXPECT_EQ(deletion::folderRefusal(at("plain/disk/free")), "");
    const deletion::Folder otherTop(at("plain/disk"));
    EXPECT_TRUE(deletion::Protection().mayHoldTrash(otherTop.descriptor()));
}

// A checked folder exchanged, just before a removal, with a folder of the price folder lies in
// the price folder from then on: the removal is refused, whether the folder is the chosen one or
// one on the way below it.
TEST_F(DeletionGuardTest, AFolderExchangedIntoAKeptFolderIsJudgedWhereItIsNow) {
    struct Case {
        QString exchanged; // with data/prices/sub
        QString relative;  // the entry removed below the chosen folder
    };
    const Case cases[] = {{"chosen", "AAA.csv"}, {"chosen/S", "S/AAA.csv"}};
    for (const Case& c : cases) {
        put("chosen/AAA.csv", "mine");
        put("chosen/S/AAA.csv", "mine");
        put("data/prices/sub/AAA.csv", "price");
        deletion::Folder chosen;
        ASSERT_EQ(deletion::checkFolder(at("chosen"), chosen), "");
        const auto exchange = [this, &c] {
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(at("data/prices/sub")).constData(), AT_FDCWD,
                                  QFile::encodeName(at(c.exchanged)).constData(), RENAME_EXCHANGE),
                      0);
        };
        {
            const SecondProcess second(deletion::testing::Moment::BeforeRemoval, exchange);
            EXPECT_EQ(deletion::removeInside(chosen, c.relative, {}), deletion::Removal::Refused)
                << c.exchanged.toStdString();
            EXPECT_EQ(second.changes(), 1);
        }
        // The folder removed from now lies at the price folder's place, its file kept.
        EXPECT_EQ(readAll(at("data/prices/sub/AAA.csv")), "mine") << c.exchanged.toStdString();
        exchange();
        QDir(at("chosen")).removeRecursively();
    }
}

// The mount table is read again when a mount was made or removed since it was read: a mount of a
// folder of the price folder made where a harmless mount was (the system gives its number again)
// is known for what it shows.
TEST_F(DeletionGuardTest, AMountReplacedSinceTheCheckIsKnownForWhatItShows) {
    put("chosen/S/own.csv", "own");
    put("data/prices/sub/AAA.csv", "AAA");
    put("docs/AAA.csv", "doc");
    deletion::Folder chosen;
    auto harmless = std::make_unique<ScopedBindMount>(at("docs"), at("chosen/S"));
    if (!harmless->mounted()) GTEST_SKIP() << harmless->skipReason();
    ASSERT_EQ(deletion::checkFolder(at("chosen"), chosen), "");
    deletion::Walk walk(chosen);
    ASSERT_TRUE(walk.enter("S"));
    ASSERT_TRUE(walk.enter(""));
    harmless.reset();
    const ScopedBindMount price(at("data/prices/sub"), at("chosen/S"));
    ASSERT_TRUE(price.mounted());
    EXPECT_EQ(deletion::removeInside(walk, "S/AAA.csv", {}), deletion::Removal::Refused);
    EXPECT_EQ(readAll(at("data/prices/sub/AAA.csv")), "AAA");
}

// Without a mount table no folder can be checked: every folder is refused.
TEST_F(DeletionGuardTest, WithoutAMountTableNothingIsEmptied) {
    put("plain/own.csv", "own");
    deletion::Folder plain;
    ASSERT_EQ(deletion::checkFolder(at("plain"), plain), "");
    deletion::testing::setMountTableFile(QFile::encodeName(at("missing")));
    EXPECT_EQ(deletion::folderRefusal(at("plain")), "Cannot Be Checked, The Mount Table Cannot Be Read");
    EXPECT_EQ(deletion::removeInside(plain, "own.csv", {}), deletion::Removal::Refused);
    deletion::testing::setMountTableFile({});
    EXPECT_TRUE(QFile::exists(at("plain/own.csv")));
    EXPECT_EQ(deletion::removeInside(plain, "own.csv", {}), deletion::Removal::Removed);
}

// Whether a folder may hold a trash is an answer only when its place could be read: a price folder
// holds none, while a folder whose place cannot be read now is unchecked, with the reason. A removal
// whose trash cannot be checked keeps the file and says why; it never goes for good.
TEST_F(DeletionGuardTest, AFolderWhoseTrashCannotBeCheckedKeepsItsFile) {
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    put("plain/own.csv", "own");
    const deletion::Folder prices(at("data/prices"));
    const deletion::Folder plain(at("plain"));
    const deletion::Protection kept;
    QString why;
    EXPECT_EQ(kept.trashHold(plain.descriptor(), why), platform::TrashHold::Allowed);
    EXPECT_EQ(kept.trashHold(prices.descriptor(), why), platform::TrashHold::Refused);
    EXPECT_EQ(why, "");
    const auto cases = failingTrashChecks(work.path());
    deletion::Folder chosen;
    ASSERT_EQ(deletion::checkFolder(at("plain"), chosen), "");
    for (const FailingTrashCheck& c : cases) {
        {
            const ScopedMountTable broken(c.table);
            why.clear();
            EXPECT_EQ(kept.trashHold(plain.descriptor(), why), platform::TrashHold::Unchecked);
            EXPECT_EQ(why, c.why);
        }
        QString told;
        EXPECT_EQ(deletion::removeInside(chosen, "own.csv", trashFailingItsCheckFor("own.csv", c.table),
                                         deletion::Takes::AnyButFolder, &told),
                  deletion::Removal::Refused);
        EXPECT_EQ(told, "The Desktop's Trash For It " + c.why);
        EXPECT_EQ(readAll(at("plain/own.csv")), "own");
    }
    QString told = "stale";
    EXPECT_EQ(deletion::removeInside(chosen, "own.csv", platform::moveToTrashAt,
                                     deletion::Takes::AnyButFolder, &told),
              deletion::Removal::Trashed);
    EXPECT_EQ(told, "");
    EXPECT_EQ(readAll(desktop.path() + "/Trash/files/own.csv"), "own");
}

// A mount table that changes as a check reads it, as another program's mounts make it now and
// then, is read again: a table changing at fewer reads than a check makes lets the file go to the
// trash, while one that never holds still keeps the file with the reason, after that many reads.
TEST_F(DeletionGuardTest, TheTrashCheckReadsAChangingMountTableAgain) {
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    {
        const ScopedDiskMount disk(seat("disk"));
        if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    }
    deletion::Folder chosen;
    ASSERT_EQ(deletion::checkFolder(at("plain"), chosen), "");
    const deletion::Protection kept;
    for (const int times : {1, 2, deletion::kMountTableReads - 1, ChangingMountTable::kEveryRead}) {
        SCOPED_TRACE(times);
        const bool stillNever = times == ChangingMountTable::kEveryRead;
        const QString name = "own" + QString::number(times) + ".csv";
        put("plain/" + name, "own");
        int changes = 0;
        QString told = "stale";
        EXPECT_EQ(deletion::removeInside(chosen, name,
                                         trashWhileTheMountTableChanges(seat("disk"), times, &changes),
                                         deletion::Takes::AnyButFolder, &told),
                  stillNever ? deletion::Removal::Refused : deletion::Removal::Trashed);
        EXPECT_EQ(changes, std::min(times, deletion::kMountTableReads));
        EXPECT_EQ(told, stillNever
                            ? "The Desktop's Trash For It Cannot Be Checked, Its Mount Changed While It Was "
                              "Checked"
                            : "");
        EXPECT_EQ(QFile::exists(at("plain/" + name)), stillNever);
        EXPECT_EQ(QFile::exists(desktop.path() + "/Trash/files/" + name), !stillNever);

        const ChangingMountTable changing(seat("disk"), times);
        QString why;
        EXPECT_EQ(kept.trashHold(chosen.descriptor(), why),
                  stillNever ? platform::TrashHold::Unchecked : platform::TrashHold::Allowed);
        EXPECT_EQ(changing.changesWhileRead(), std::min(times, deletion::kMountTableReads));
        EXPECT_EQ(why, stillNever ? "Cannot Be Checked, Its Mount Changed While It Was Checked" : "");
    }
}

// A walk through a tree judges each folder it enters against the mount table: a table that changes
// as it is read, at fewer reads than a check makes, lets the walk go on to the last folder, while one
// that never holds still stops it at the first.
TEST_F(DeletionGuardTest, AWalkGoesOnThroughAMountTableChangingAsItIsRead) {
    constexpr int kDepth = 4;
    for (const int times : {1, 2, deletion::kMountTableReads - 1, ChangingMountTable::kEveryRead}) {
        SCOPED_TRACE(times);
        const bool stillNever = times == ChangingMountTable::kEveryRead;
        const QString top = "tree" + QString::number(times);
        QString dirs = top;
        for (int i = 0; i < kDepth; ++i) {
            dirs += "/d";
            put(dirs + "/f.csv", "f");
        }
        deletion::Folder chosen;
        ASSERT_EQ(deletion::checkFolder(at(top), chosen), "");
        const ChangingMountTable changing(seat("disk"), times);
        if (!changing.usable()) GTEST_SKIP() << changing.skipReason();
        deletion::Walk walk(chosen);
        QString relative;
        std::vector<deletion::Removal> removals;
        for (int i = 0; i < kDepth; ++i) {
            relative += "d/";
            removals.push_back(deletion::removeInside(walk, relative + "f.csv", {}));
            if (i == 0) {
                EXPECT_EQ(changing.changesWhileRead(), std::min(times, deletion::kMountTableReads));
            }
        }
        EXPECT_EQ(removals, std::vector<deletion::Removal>(kDepth, stillNever ? deletion::Removal::Refused
                                                                              : deletion::Removal::Removed));
        EXPECT_EQ(QFile::exists(at(top + "/d/f.csv")), stillNever);
    }
}

// A folder of the price folder exchanged with another folder after it was seen stays known
// wherever it went, and the same folder spelt with and without a closing "/" is one folder.
TEST_F(DeletionGuardTest, AFolderOfAKeptFolderExchangedAwayIsStillKnown) {
    deletion::setPriceDataFolders([this] { return QStringList{at("data/prices") + "/", at("data/prices")}; });
    put("data/prices/sub/AAA.csv", "AAA");
    deletion::takeKeptFoldersAgain();
    put("chosen/S/own.csv", "own");
    ASSERT_EQ(deletion::folderRefusal(at("chosen")), "");
    ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(at("data/prices/sub")).constData(), AT_FDCWD,
                          QFile::encodeName(at("chosen/S")).constData(), RENAME_EXCHANGE),
              0);
    deletion::takeKeptFoldersAgain();
    deletion::Folder chosen;
    ASSERT_EQ(deletion::checkFolder(at("chosen"), chosen), "");
    EXPECT_EQ(deletion::folderRefusal(at("chosen/S")), "Is, Holds Or Lies In A Price-Data Folder");
    EXPECT_EQ(deletion::removeInside(chosen, "S/AAA.csv", {}), deletion::Removal::Refused);
    EXPECT_EQ(readAll(at("chosen/S/AAA.csv")), "AAA");
}

// A name that is no valid UTF-8 reads with U+FFFD, which written back is another name: a path
// through such a name is refused, and a listing marks such an entry and looks at it by its own
// bytes.
TEST_F(DeletionGuardTest, ANameThatIsNoValidUtf8NamesNoOtherEntry) {
    const QByteArray base = QFile::encodeName(work.path());
    ASSERT_EQ(::mkdir((base + "/inv\xff").constData(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/inv\xef\xbf\xbd").constData(), 0700), 0);
    writeAll(QFile::decodeName(base + "/inv\xef\xbf\xbd/sibling.csv"), "sibling");
    const QString read = QFile::decodeName(base + "/inv\xff");
    ASSERT_EQ(read, at(QString("inv") + QChar(0xFFFD)));
    EXPECT_EQ(deletion::folderRefusal(read), "Holds A Name That Is Not Valid UTF-8");
    EXPECT_EQ(deletion::folderRefusal(read + "/deeper"), "Holds A Name That Is Not Valid UTF-8");
    EXPECT_EQ(deletion::fileRefusal(read + "/sibling.csv"), "It Holds A Name That Is Not Valid UTF-8");
    EXPECT_EQ(deletion::fileRefusal(at("plain/x") + QChar(0xFFFD) + ".csv"), "");

    // Alone, the name with U+FFFD itself is a name like any other.
    QDir().mkpath(at("alone") + QChar(0xFFFD));
    EXPECT_EQ(deletion::folderRefusal(at("alone") + QChar(0xFFFD)), "");

    QDir().mkpath(at("mixed"));
    const QByteArray mixed = QFile::encodeName(at("mixed"));
    writeAll(QFile::decodeName(mixed + "/a\xef\xbf\xbd.csv"), "decodable");
    const int fd = ::open((mixed + "/a\xff.csv").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "raw!!", 5), 5);
    ::close(fd);
    const std::vector<deletion::Entry> entries = deletion::Folder(at("mixed")).entries();
    ASSERT_EQ(entries.size(), 2u);
    int undecodable = 0;
    for (const deletion::Entry& e : entries) {
        EXPECT_EQ(e.name, QString("a") + QChar(0xFFFD) + ".csv");
        undecodable += e.undecodable ? 1 : 0;
        EXPECT_EQ(e.own.st_size, e.undecodable ? 5 : 9);
    }
    EXPECT_EQ(undecodable, 1);
    // Removed by their own bytes: a removal by name would miss them.
    ::unlink((mixed + "/a\xff.csv").constData());
    ::rmdir((base + "/inv\xff").constData());
}

// Visiting the entries of a deep tree in the order of a listing keeps one folder open besides the
// top, whatever the depth, and steps once per folder.
TEST_F(DeletionGuardTest, AWalkThroughADeepTreeHoldsFewDescriptors) {
    constexpr int kDepth = 300;
    QString relative;
    QString path = at("deep");
    for (int i = 0; i < kDepth; ++i) {
        relative += (i ? "/" : "") + QString("d");
        path += "/d";
    }
    QDir().mkpath(path);
    QString dirs;
    for (int i = 0; i < kDepth; ++i) {
        dirs += (i ? "/" : "") + QString("d");
        writeAll(at("deep/") + dirs + "/f.csv", "f");
    }
    deletion::Folder top;
    ASSERT_EQ(deletion::checkFolder(at("deep"), top), "");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int inUse = ::dup(0);
    ASSERT_GE(inUse, 0);
    ::close(inUse);
    struct rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(inUse + 12);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    int removed = 0;
    {
        deletion::Walk walk(top);
        QString at;
        for (int i = 0; i < kDepth; ++i) {
            at += (i ? "/" : "") + QString("d");
            removed += deletion::removeInside(walk, at + "/f.csv", {}) == deletion::Removal::Removed ? 1 : 0;
        }
        // Back up to the top and down again.
        EXPECT_TRUE(walk.enter(""));
        EXPECT_TRUE(walk.enter(relative));
        EXPECT_TRUE(walk.entries().empty());
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(removed, kDepth);
}

// A folder whose path is longer than the system reads whole is judged by the nearest folder
// above it that has a readable path: its file goes as any other.
TEST_F(DeletionGuardTest, AFolderBeyondTheLongestReadablePathIsStillCleaned) {
    QDir().mkpath(at("long"));
    const QByteArray name(200, 'x');
    int fd = ::open(QFile::encodeName(at("long")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    QString relative;
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0700), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        relative += QString::fromLatin1(name) + '/';
    }
    const int file = ::openat(fd, "f.csv", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    ::close(fd);
    deletion::Folder top;
    ASSERT_EQ(deletion::checkFolder(at("long"), top), "");
    deletion::Walk walk(top);
    EXPECT_EQ(deletion::removeInside(walk, relative + "f.csv", {}), deletion::Removal::Removed);
    EXPECT_EQ(deletion::removeInside(walk, relative + "f.csv", {}), deletion::Removal::Missing);
}

TEST_F(DeletionGuardTest, ABackslashSeparatesOnlyInAWindowsPath) {
    struct Case {
        QString path;
        bool full;
    };
    const Case cases[] = {
        {"/data/w\\sub", true},   {"\\\\server\\share\\x.csv", true},
        {"//server/share", true}, {"\\data\\prices\\", false},
        {"w\\sub", false},        {"C:\\data\\", false},
        {"c:/data/", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deletion::isFullPath(c.path), c.full) << c.path.toStdString();

    // A folder whose name holds a backslash is that folder, not the one the backslash would name.
    QDir().mkpath(at("w\\sub"));
    QDir().mkpath(at("w/sub"));
    EXPECT_EQ(deletion::canonicalPath(at("w\\sub")), at("w\\sub"));
    EXPECT_EQ(deletion::canonicalPath(at("w\\sub") + "/"), at("w\\sub"));
    EXPECT_EQ(deletion::canonicalPath(at("w/sub")), at("w/sub"));
    EXPECT_TRUE(deletion::canonicalPath(at("x\\missing")).isEmpty());
}

} // namespace
