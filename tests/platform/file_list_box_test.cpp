/*
 * Tests FileListBox, which lists the file names of one folder filtered by patterns, and
 * FileListBoxView, the list widget that mirrors it. setPath gives the box a folder, and the box
 * reads that folder again only on refresh. The box exposes the names, their count, the selected
 * index and full paths. The view follows every new list and selection and sends clicks and key
 * moves back into the box's onClick handler. Each test gets its own temporary folder and box from
 * the fixture.
 */
#include "platform/file_list_box_view.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

class FileListBoxTest : public ::testing::Test {
protected:
    void create(const QString& name) { writeAll(dir.path() + "/" + name, "x"); }
    QTemporaryDir dir;
    FileListBox box;
};

// The expected list leaves out the dot-prefixed name and the subfolder and sorts without regard to
// case: AAPL, b, ibm, msft, Zeta.
TEST_F(FileListBoxTest, ListsTheFilesOfTheFolderSortedWithoutRegardToCase) {
    for (const char* name : {"msft.csv", "AAPL.csv", "ibm.CSV", "Zeta.txt", ".hidden.csv", "b.csv"})
        create(name);
    QDir(dir.path()).mkdir("folder.csv");
    box.setPath(dir.path());
    EXPECT_EQ(box.names(), QStringList({"AAPL.csv", "b.csv", "ibm.CSV", "msft.csv", "Zeta.txt"}));
    EXPECT_EQ(box.listCount(), 5);
    EXPECT_EQ(box.list(0), "AAPL.csv");
    // Indexes outside 0..count-1 read as an empty name rather than failing, and nothing is
    // selected after a new folder is set.
    EXPECT_EQ(box.list(5), "");
    EXPECT_EQ(box.list(-1), "");
    EXPECT_EQ(box.listIndex(), -1);
}

TEST_F(FileListBoxTest, Patterns) {
    for (const char* name : {"a.csv", "B.CSV", "c.txt", "dcsv", "e.csv.bak"})
        create(name);
    struct Case {
        const char* pattern;
        QStringList names;
    };
    // Patterns match without regard to case (*.csv takes B.CSV), several patterns are joined by
    // semicolons, and an empty pattern lists nothing.
    const Case cases[] = {
        {"*.*", {"a.csv", "B.CSV", "c.txt", "dcsv", "e.csv.bak"}}, // every name, with or without a dot
        {"*", {"a.csv", "B.CSV", "c.txt", "dcsv", "e.csv.bak"}},
        {"*.csv", {"a.csv", "B.CSV"}},
        {"*.csv;*.txt", {"a.csv", "B.CSV", "c.txt"}},
        {"?.txt", {"c.txt"}},
        {"", {}},
    };
    box.setPath(dir.path());
    for (const Case& c : cases) {
        box.setPattern(c.pattern);
        EXPECT_EQ(box.names(), c.names) << c.pattern;
    }
}

TEST_F(FileListBoxTest, FolderTextsWithBackslashesOrTrailingSeparators) {
    create("a.csv");
    // The folder text is kept as given, but folder() and filePath() use the cleaned form, so a
    // trailing slash, a backslash or a doubled slash all give the same paths.
    for (const QString& folder : {dir.path(), dir.path() + "/", dir.path() + "\\", dir.path() + "//"}) {
        box.setPath(folder);
        EXPECT_EQ(box.path(), folder);
        EXPECT_EQ(box.folder(), dir.path()) << folder.toStdString();
        EXPECT_EQ(box.filePath(0), dir.path() + "/a.csv") << folder.toStdString();
    }
    EXPECT_EQ(box.filePath(1), "");
    EXPECT_EQ(box.filePath(-1), "");
}

TEST_F(FileListBoxTest, AMissingFolderListsNothing) {
    create("a.csv");
    box.setPath(dir.path());
    ASSERT_EQ(box.listCount(), 1);
    // A folder that does not exist, a word that is no path and an empty string each empty a list
    // that the previous folder had filled.
    for (const QString& folder : {dir.path() + "/missing", QString("Specify"), QString()}) {
        box.setPath(folder);
        EXPECT_EQ(box.listCount(), 0) << folder.toStdString();
    }
}

TEST_F(FileListBoxTest, RefreshReadsTheFolderAgainAndClearsTheSelection) {
    create("a.csv");
    create("b.csv");
    box.setPath(dir.path());
    box.setListIndex(1);
    QFile::remove(dir.path() + "/a.csv");
    create("c.csv");
    // The box still lists what it read at setPath until refresh is called, and refresh also drops
    // the selection.
    EXPECT_EQ(box.listCount(), 2); // not yet read again
    box.refresh();
    EXPECT_EQ(box.names(), QStringList({"b.csv", "c.csv"}));
    EXPECT_EQ(box.listIndex(), -1);
}

TEST_F(FileListBoxTest, SelectingFromCodeClicksEvenTheSelectedEntry) {
    create("a.csv");
    create("b.csv");
    box.setPath(dir.path());
    QStringList clicked;
    box.onClick = [&] { clicked << box.fileName(); };
    // Setting the already selected index still runs onClick, which is why b.csv appears twice in
    // the clicks.
    EXPECT_TRUE(box.setListIndex(1));
    EXPECT_TRUE(box.setListIndex(1));
    EXPECT_TRUE(box.setListIndex(0));
    EXPECT_FALSE(box.setListIndex(2)); // outside: nothing changes
    EXPECT_FALSE(box.setListIndex(-2));
    EXPECT_EQ(box.listIndex(), 0);
    // -1 is the one value outside the list that is accepted: it clears the selection without
    // calling onClick.
    EXPECT_TRUE(box.setListIndex(-1)); // clears without a click
    EXPECT_EQ(box.fileName(), "");
    // select moves the selection like setListIndex but never calls onClick; outside the list it
    // returns false and changes nothing.
    EXPECT_TRUE(box.select(1)); // moves without a click
    EXPECT_FALSE(box.select(2));
    EXPECT_EQ(box.fileName(), "b.csv");
    EXPECT_EQ(clicked, QStringList({"b.csv", "b.csv", "a.csv"}));
}

TEST_F(FileListBoxTest, ViewShowsTheListAndClicksThroughIt) {
    create("a.csv");
    create("b.csv");
    create("c.csv");
    // The view is made before the folder is set, so it has to pick up the list when the box
    // changes and not only when it is constructed.
    FileListBoxView view(box);
    box.setPath(dir.path());
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.item(2)->text(), "c.csv");
    QStringList clicked;
    box.onClick = [&] { clicked << box.fileName(); };

    // A selection made in the data shows in the view.
    box.setListIndex(1);
    EXPECT_EQ(view.currentRow(), 1);

    // A current row set from code moves the selection only; a click runs the handler.
    view.setCurrentRow(2);
    EXPECT_EQ(box.listIndex(), 2);
    // Emitting itemClicked stands in for a mouse click: it selects row 0 and runs the handler.
    emit view.itemClicked(view.item(0));
    EXPECT_EQ(box.listIndex(), 0);

    // A move by key is a click too.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(box.listIndex(), 1);
    // The three clicks come from setListIndex(1), the click on row 0 and the Down key;
    // setCurrentRow(2) added none.
    EXPECT_EQ(clicked, QStringList({"b.csv", "a.csv", "b.csv"}));

    box.setPath(dir.path() + "/missing");
    EXPECT_EQ(view.count(), 0);
}

TEST_F(FileListBoxTest, ViewReportsKeyReleasesWithTheRuntimesKeyCodes) {
    FileListBoxView view(box);
    QSignalSpy keys(&view, &FileListBoxView::keyUp);
    QTest::keyRelease(&view, Qt::Key_Delete);
    QTest::keyRelease(&view, Qt::Key_A);
    QTest::keyRelease(&view, Qt::Key_F5);
    ASSERT_EQ(keys.count(), 3);
    // Delete is reported as 46, A as 65 and F5 as 0.
    EXPECT_EQ(keys[0][0].toInt(), 46);
    EXPECT_EQ(keys[1][0].toInt(), 65);
    EXPECT_EQ(keys[2][0].toInt(), 0);
}

// The count is two both before and after the refresh, so the view must rebuild for every new list
// and not only when the count changes. The refresh also clears the view's current row.
TEST_F(FileListBoxTest, ViewFollowsEveryNewListEvenOfTheSameLength) {
    create("a.csv");
    create("b.csv");
    FileListBoxView view(box);
    box.setPath(dir.path());
    box.setListIndex(1);
    QFile::remove(dir.path() + "/a.csv");
    create("c.csv");
    box.refresh();
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.item(0)->text(), "b.csv");
    EXPECT_EQ(view.item(1)->text(), "c.csv");
    EXPECT_EQ(view.currentRow(), -1);
    box.setListIndex(0);
    EXPECT_EQ(view.currentRow(), 0);
    EXPECT_EQ(view.item(1)->text(), "c.csv");
}
