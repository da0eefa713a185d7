#include "common/deletion_guard.h"
#include "common_test_util.h"
#include "platform/files.h"
#include "scoped_bind_mount.h"
#include "test_support.h"
#include <QDir>
#include <QFile>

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
