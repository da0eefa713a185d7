/*
 * Tests moving directory entries to the per-user trash. A move names the entry by a folder
 * descriptor, its name, and the device and inode seen when it was checked. This lets the move
 * refuse an entry that was replaced in the meantime. The trash is looked for under XDG_DATA_HOME,
 * which each test points at a temporary folder. An entry on another mount goes instead to a
 * per-user trash at the top of that mount. The results tell a move apart from a changed entry,
 * from no usable trash, and from a folder whose check for a trash gave no answer.
 */
#include "platform/trash.h"
#include "scoped_bind_mount.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a working folder for the entries and a separate folder that serves as the user's
// data home, so its Trash lies under that folder.
class TrashTest : public ::testing::Test {
protected:
    QTemporaryDir work;
    QTemporaryDir desktop;
    // This member is declared after desktop because members are built in declaration order and
    // this one reads desktop's path.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", desktop.path()};

    QString at(const QString& name) const { return work.path() + "/" + name; }
    QString inTrash(const QString& name) const { return desktop.path() + "/Trash/" + name; }
    // Moves `name` of the folder `folder` as it stands now.
    platform::TrashResult move(const QString& folder, const QString& name) const {
        // The identity is read without following links, so a link is named as itself rather than
        // as its target.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        ::fstatat(fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW);
        // The full path passed last is the one written into the trash record as Path.
        const platform::TrashResult r =
            platform::moveToTrashAt({fd, QFile::encodeName(name), static_cast<uint64_t>(st.st_dev),
                                     static_cast<uint64_t>(st.st_ino), folder + "/" + name});
        ::close(fd);
        return r;
    }
};

TEST_F(TrashTest, AFileGoesWithARecordOfWhereItLay) {
    writeAll(at("AAA.csv"), "first");
    ASSERT_EQ(move(work.path(), "AAA.csv"), platform::TrashResult::Moved);
    EXPECT_FALSE(QFileInfo::exists(at("AAA.csv")));
    EXPECT_EQ(readAll(inTrash("files/AAA.csv")), "first");
    const QByteArray record = readAll(inTrash("info/AAA.csv.trashinfo"));
    EXPECT_TRUE(
        record.startsWith("[Trash Info]\nPath=" + QFile::encodeName(at("AAA.csv")) + "\nDeletionDate="))
        << record.constData();

    // A second file of the same name keeps the first; a name that needs escaping is escaped.
    writeAll(at("AAA.csv"), "second");
    writeAll(at("a b%.csv"), "odd");
    // The trash already holds AAA.csv, so this one is stored under the number 2 inserted before
    // the extension.
    ASSERT_EQ(move(work.path(), "AAA.csv"), platform::TrashResult::Moved);
    ASSERT_EQ(move(work.path(), "a b%.csv"), platform::TrashResult::Moved);
    EXPECT_EQ(readAll(inTrash("files/AAA.csv")), "first");
    EXPECT_EQ(readAll(inTrash("files/AAA (2).csv")), "second");
    // The recorded path is percent-encoded: the space becomes %20 and the percent sign %25.
    EXPECT_TRUE(readAll(inTrash("info/a b%.csv.trashinfo")).contains("/a%20b%25.csv\n"));
}

// However many entries of one name the trash holds, the next one goes there too, under the next
// free number; once the trash is emptied, names start from the entry's own again.
TEST_F(TrashTest, AFileOfANameTheTrashHoldsThousandsOfTimesStillGoesThere) {
    ASSERT_TRUE(QDir().mkpath(inTrash("info")));
    ASSERT_TRUE(QDir().mkpath(inTrash("files")));
    // Only info records are planted, the first without a number and the rest numbered 2 to 9999,
    // so the free numbers that follow are 10000, 10001 and 10002.
    constexpr int kHeld = 9999;
    for (int n = 1; n <= kHeld; ++n)
        writeAll(inTrash(n == 1 ? QString("info/AAA.csv.trashinfo")
                                : QString("info/AAA (%1).csv.trashinfo").arg(n)),
                 "[Trash Info]\n");
    for (int n = kHeld + 1; n <= kHeld + 3; ++n) {
        writeAll(at("AAA.csv"), QByteArray::number(n));
        ASSERT_EQ(move(work.path(), "AAA.csv"), platform::TrashResult::Moved) << n;
        EXPECT_FALSE(QFileInfo::exists(at("AAA.csv")));
        EXPECT_EQ(readAll(inTrash(QString("files/AAA (%1).csv").arg(n))), QByteArray::number(n));
        EXPECT_TRUE(QFileInfo::exists(inTrash(QString("info/AAA (%1).csv.trashinfo").arg(n))));
    }

    // This deletes the Trash folder itself, so the next move must make it again, with its files
    // and info folders.
    ASSERT_TRUE(QDir(inTrash("")).removeRecursively());
    writeAll(at("AAA.csv"), "after");
    ASSERT_EQ(move(work.path(), "AAA.csv"), platform::TrashResult::Moved);
    EXPECT_EQ(readAll(inTrash("files/AAA.csv")), "after");
}

TEST_F(TrashTest, ALinkGoesItselfAndAFolderOrAnotherEntryNeverGoes) {
    writeAll(at("target.csv"), "target");
    ASSERT_TRUE(QFile::link(at("target.csv"), at("link.csv")));
    // The link is moved, not what it points at: the trashed entry is still a link, and the target
    // keeps its content.
    ASSERT_EQ(move(work.path(), "link.csv"), platform::TrashResult::Moved);
    EXPECT_TRUE(QFileInfo(inTrash("files/link.csv")).isSymLink());
    EXPECT_EQ(readAll(at("target.csv")), "target");

    QDir().mkpath(at("folder"));
    writeAll(at("folder/inner.csv"), "inner");
    // A folder is answered with Changed and stays where it is, with its content.
    EXPECT_EQ(move(work.path(), "folder"), platform::TrashResult::Changed);
    EXPECT_EQ(readAll(at("folder/inner.csv")), "inner");

    // The entry checked was replaced by another one before the move: nothing moves.
    writeAll(at("checked.csv"), "checked");
    const int fd = ::open(QFile::encodeName(work.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    ASSERT_EQ(::fstatat(fd, "checked.csv", &st, 0), 0);
    writeAll(at("other.csv"), "other");
    // Another file is renamed over the checked name after its device and inode were taken, so the
    // identity passed below no longer matches.
    ASSERT_EQ(::renameat(fd, "other.csv", fd, "checked.csv"), 0);
    EXPECT_EQ(platform::moveToTrashAt({fd, "checked.csv", static_cast<uint64_t>(st.st_dev),
                                       static_cast<uint64_t>(st.st_ino), at("checked.csv")}),
              platform::TrashResult::Changed);
    ::close(fd);
    EXPECT_EQ(readAll(at("checked.csv")), "other");
    // Only the link from earlier reached the trash; neither the folder nor the replaced file left
    // a file or a record there.
    EXPECT_EQ(QDir(inTrash("files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"link.csv"});
    EXPECT_EQ(QDir(inTrash("info")).entryList(QDir::Files), QStringList{"link.csv.trashinfo"});
}

TEST_F(TrashTest, WithoutAPerUserDataFolderThereIsNoTrash) {
    // The data home now names a folder that does not exist; the move must not make it.
    const ScopedEnvironment none("XDG_DATA_HOME", desktop.path() + "/missing");
    writeAll(at("AAA.csv"), "x");
    EXPECT_EQ(move(work.path(), "AAA.csv"), platform::TrashResult::NoTrash);
    EXPECT_EQ(readAll(at("AAA.csv")), "x");
    EXPECT_FALSE(QFileInfo::exists(desktop.path() + "/missing"));
}

// A trash that is a link or no folder, or whose "files" or "info" is, is not used; nor is one in a
// folder the caller says may hold none, which is then not made either.
TEST_F(TrashTest, APlantedOrForbiddenTrashIsNotUsed) {
    // The planted links point here, and it must stay empty in every case, so nothing was written
    // through a link.
    QTemporaryDir elsewhere;
    struct Case {
        const char* plant;
        std::function<void(const QString& home)> make;
        bool forbidden;
    };
    const Case cases[] = {
        {"trash a link", [&](const QString& h) { QFile::link(elsewhere.path(), h + "/Trash"); }, false},
        {"trash a file", [](const QString& h) { writeAll(h + "/Trash", "file"); }, false},
        {"files a link",
         [&](const QString& h) {
             QDir().mkpath(h + "/Trash");
             QFile::link(elsewhere.path(), h + "/Trash/files");
         },
         false},
        {"info a file",
         [](const QString& h) {
             QDir().mkpath(h + "/Trash");
             writeAll(h + "/Trash/info", "file");
         },
         false},
        {"a folder that may hold none", [](const QString&) {}, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        c.make(home.path());
        const ScopedEnvironment planted("XDG_DATA_HOME", home.path());
        writeAll(at("AAA.csv"), "x");
        const int fd = ::open(QFile::encodeName(work.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        ::fstatat(fd, "AAA.csv", &st, AT_SYMLINK_NOFOLLOW);
        platform::TrashEntry entry{fd, "AAA.csv", static_cast<uint64_t>(st.st_dev),
                                   static_cast<uint64_t>(st.st_ino), at("AAA.csv")};
        int asked = 0;
        // Only the forbidden case installs the callback; in the others the planted layout alone
        // must lead to NoTrash.
        if (c.forbidden)
            entry.mayHoldTrash = [&asked](int, QString&) {
                ++asked;
                return platform::TrashHold::Refused;
            };
        EXPECT_EQ(platform::moveToTrashAt(entry), platform::TrashResult::NoTrash) << c.plant;
        ::close(fd);
        EXPECT_EQ(readAll(at("AAA.csv")), "x") << c.plant;
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << c.plant;
        if (c.forbidden) {
            // The folder is asked exactly once, and after its refusal no Trash folder is created
            // in it.
            EXPECT_EQ(asked, 1);
            EXPECT_FALSE(QFileInfo::exists(home.path() + "/Trash"));
        }
    }
}

// A folder whose check for a trash could not be made says nothing of a trash there: the entry stays,
// the reason is given back, and no trash is made.
TEST_F(TrashTest, AFolderThatCannotBeCheckedIsNoAnswerThatThereIsNoTrash) {
    writeAll(at("AAA.csv"), "x");
    const int fd = ::open(QFile::encodeName(work.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    ASSERT_EQ(::fstatat(fd, "AAA.csv", &st, AT_SYMLINK_NOFOLLOW), 0);
    QString why;
    platform::TrashEntry entry{fd, "AAA.csv", static_cast<uint64_t>(st.st_dev),
                               static_cast<uint64_t>(st.st_ino), at("AAA.csv")};
    entry.why = &why;
    // Unchecked, unlike Refused, comes back as the result of the move instead of NoTrash, and the
    // reason set here reaches entry.why.
    entry.mayHoldTrash = [](int, QString& reason) {
        reason = "Cannot Be Checked, Its Mount Changed While It Was Checked";
        return platform::TrashHold::Unchecked;
    };
    EXPECT_EQ(platform::moveToTrashAt(entry), platform::TrashResult::Unchecked);
    ::close(fd);
    EXPECT_EQ(why, "Cannot Be Checked, Its Mount Changed While It Was Checked");
    EXPECT_EQ(readAll(at("AAA.csv")), "x");
    // inTrash("") is the Trash folder of the data home itself, which must not have been made.
    EXPECT_FALSE(QFileInfo::exists(inTrash("")));
}

// A file on another disk goes to the trash at the top of that disk, kept for the user alone.
TEST_F(TrashTest, AFileOfAnotherDiskGoesToTheTrashOfThatDisk) {
    QDir().mkpath(at("disk"));
    auto disk = std::make_unique<ScopedDiskMount>(at("disk"));
    // When mounted() reports that no disk could be mounted, the test is skipped with the reason it
    // gives.
    if (!disk->mounted()) GTEST_SKIP() << disk->skipReason();
    QDir().mkpath(at("disk/sub"));
    writeAll(at("disk/sub/AAA.csv"), "far");
    // The entry lies in a subfolder, yet its trash must be found at the top of the mounted disk.
    const platform::TrashResult result = move(at("disk/sub"), "AAA.csv");
    // The disk's trash is named after the user's numeric id.
    const QString own = at("disk/.Trash-") + QString::number(::getuid());
    const QByteArray moved = readAll(own + "/files/AAA.csv");
    struct stat st {};
    const bool ownTrash = ::stat(QFile::encodeName(own).constData(), &st) == 0;
    // Everything on the disk is read before the mount is released, because its files are gone from
    // this path afterwards.
    disk.reset();
    EXPECT_EQ(result, platform::TrashResult::Moved);
    EXPECT_EQ(moved, "far");
    ASSERT_TRUE(ownTrash);
    // Only the owner may read, write or enter the disk's trash.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The trash in the data home received nothing.
    EXPECT_FALSE(QFileInfo::exists(inTrash("files/AAA.csv")));
}

} // namespace
