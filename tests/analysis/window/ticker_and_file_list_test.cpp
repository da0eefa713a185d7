/*
 * Tests the main window's ticker box, file list and Delete key, using the WindowTest fixture's
 * load(), shown, price-folder helpers and beep counter. A change of ticker text sets TickerName,
 * and only a bare file name becomes aFileName with ".csv"; any other text empties aFileName and
 * shows a refusal text. Clicking the list, or selecting from code, sets the file, its path and the
 * ticker box. The Delete key moves only the selected file of the listed folder to a desktop trash
 * redirected into a temporary folder. SecondProcess hooks change the disk between the check and
 * the removal, to show that the removal acts on what was checked.
 */
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "second_process.h"
#include "window_fixture.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// ---- ticker box ----

using TickerBox = WindowTest;

// An empty box still gives ".csv". Any text with "..", a slash, a backslash or a drive colon is
// refused: aFileName is emptied and the refusal text names the would-be file, such as
// "../outside.csv". Every case, refused or not, makes Go For One the default button.
TEST_F(TickerBox, ChangeNamesTheFileOfTheNextRunOnlyAsABareFileName) {
    frmZZMainframe& mf = load();
    struct Case {
        const char* text;
        const char* fileName; // aFileName afterwards
        bool refused;
    };
    const Case cases[] = {
        {"AAPL", "AAPL.csv", false},
        {"", ".csv", false},
        {"BRK-B", "BRK-B.csv", false},
        {"../outside", "", true},
        {"..", "", true},
        {"a..b", "", true},
        {"sub/AAPL", "", true},
        {"sub\\AAPL", "", true},
        {"/etc/passwd", "", true},
        {"c:AAPL", "", true},
        {"C:\\windows\\desktop\\qt\\x", "", true},
    };
    for (const Case& c : cases) {
        // Setting "seed" first makes each case's text a real change, so the change handler runs
        // for it, including for the empty text.
        mf.txtTickerName->setText("seed");
        // Clearing the default first means the isDefault check below can only pass if the handler
        // set it again.
        mf.cmdGoForOne->setDefault(false);
        shown.clear();
        mf.txtTickerName->setText(c.text);
        EXPECT_EQ(mf.TickerName, c.text);
        EXPECT_EQ(mf.aFileName, c.fileName) << c.text;
        EXPECT_TRUE(mf.cmdGoForOne->isDefault()) << c.text;
        EXPECT_EQ(shown, c.refused ? QStringList({mainframe::refusedFileNameText(c.text + QString(".csv"))})
                                   : QStringList())
            << c.text;
    }
}

TEST_F(TickerBox, AHostileTickerNeverStartsARun) {
    // Run from Go For One with a refused ticker, only the refusal text appears: the price file
    // path keeps its old value and the file outside the price folder is untouched.
    frmZZMainframe& mf = load();
    addPriceFile("AAPL.csv");
    usePriceFolder(mf);
    writeAll(file("outside.csv"), "keep");
    mf.CurrentPriceFilePath = "before";
    mf.txtTickerName->setText("../outside");
    shown.clear();
    mf.cmdGoForOne->click();
    EXPECT_EQ(shown, QStringList({mainframe::refusedFileNameText("../outside.csv")}));
    EXPECT_EQ(mf.CurrentPriceFilePath, "before");
    EXPECT_EQ(readAll(file("outside.csv")), QByteArray("keep"));
}

TEST_F(TickerBox, ClickEmptiesAndDoubleClickPastesTheClipboard) {
    frmZZMainframe& mf = load();
    struct Case {
        const char* clipboard;
        const char* text;
        const char* fileName;
    };
    const Case cases[] = {
        {"MSFT", "MSFT", "MSFT.csv"},
        {"", "", ".csv"}, // an empty clipboard leaves the box empty
        {"../../x", "../../x", ""},
    };
    // A click empties the box, which makes aFileName ".csv"; a double click pastes the clipboard,
    // and a pasted path is refused just as a typed one, leaving aFileName empty.
    for (const Case& c : cases) {
        mf.txtTickerName->setText("SPY");
        platform::setClipboardText(c.clipboard);

        QTest::mouseClick(mf.txtTickerName, Qt::LeftButton);
        EXPECT_EQ(mf.txtTickerName->text(), "");
        EXPECT_EQ(mf.TickerName, "");
        EXPECT_EQ(mf.aFileName, ".csv");

        QTest::mouseDClick(mf.txtTickerName, Qt::LeftButton);
        EXPECT_EQ(mf.txtTickerName->text(), c.text) << c.clipboard;
        EXPECT_EQ(mf.TickerName, c.text);
        EXPECT_EQ(mf.aFileName, c.fileName) << c.clipboard;
    }
}

TEST_F(TickerBox, EnterPressesGoForOne) {
    frmZZMainframe& mf = load();
    QSignalSpy pressed(mf.cmdGoForOne, &QPushButton::clicked);
    mf.txtTickerName->setText("QQQ");
    // Return in the box presses Go For One exactly once.
    QTest::keyClick(mf.txtTickerName, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
}

TEST_F(TickerBox, WindowClickPutsTheCurrentFileIntoTheBox) {
    frmZZMainframe& mf = load();
    struct Case {
        const char* fileName;
        const char* cropSource;
        const char* text;     // the box afterwards
        const char* nextFile; // aFileName afterwards
    };
    const Case cases[] = {
        {"SPY.txt", "", "SPY", "SPY.csv"}, // four characters are cut, the extension comes back
        {"SPY.csv", "XLE.csv", "XLE", "XLE.csv"},
        {"abc", "", "kept", "abc"}, // shorter than four characters: the box stays
        {"", "", "kept", ""},
    };
    // Form_Click cuts the last four characters from aFileName: "SPY.txt" puts "SPY" in the box,
    // and the box's change handler turns that back into "SPY.csv". A crop source name takes
    // precedence, so "XLE.csv" gives "XLE". "abc" and the empty name are shorter than four, so the
    // box keeps "kept".
    for (const Case& c : cases) {
        mf.txtTickerName->setText("kept");
        mf.aFileName = c.fileName;
        mf.CropSourceFileName = c.cropSource;
        mf.Form_Click();
        EXPECT_EQ(mf.txtTickerName->text(), c.text) << c.fileName;
        EXPECT_EQ(mf.aFileName, c.nextFile) << c.fileName;
        // The whole text is selected, unless a crop source replaced it afterwards.
        if (QString(c.cropSource).isEmpty()) {
            EXPECT_EQ(mf.txtTickerName->selectedText(), mf.txtTickerName->text());
        }
    }
}

// The activation's work pumps events. Inside Qt's activation such a pump deleted windows still in
// use (the splash or the window itself, unloaded earlier), so the work follows the activation, and
// a window hidden before its turn skips it.
TEST_F(TickerBox, ActivationClicksTheWindowOnceTheActivationIsOver) {
    frmZZMainframe& mf = load();
    mf.show();
    // Letting the start-up and the show's own activation finish first keeps them from running the
    // click inside the steps below.
    QCoreApplication::processEvents(); // the start-up and the show's own activation
    const auto activate = [&] {
        // Clearing the active window first makes the following setActiveWindow a real activation.
        QApplication::setActiveWindow(nullptr);
        mf.txtTickerName->setText("kept");
        mf.aFileName = "SPY.txt";
        mf.CropSourceFileName.clear();
        QApplication::setActiveWindow(&mf);
    };

    activate();
    // Immediately after the activation the box is unchanged; only after events are processed does
    // it show "SPY", so the click follows the activation rather than running inside it.
    EXPECT_EQ(mf.txtTickerName->text(), "kept");
    QCoreApplication::processEvents();
    EXPECT_EQ(mf.txtTickerName->text(), "SPY");

    activate();
    // Hidden before its queued turn, the window skips the click and the box keeps "kept".
    mf.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(mf.txtTickerName->text(), "kept");
}

TEST_F(TickerBox, TickerNameToTextBox) {
    frmZZMainframe& mf = load();
    mf.TickerName = "EEM";
    // The box's change handler derives aFileName from the copied name: "EEM" gives "EEM.csv".
    mf.TickerNameToTextBox();
    EXPECT_EQ(mf.txtTickerName->text(), "EEM");
    EXPECT_EQ(mf.aFileName, "EEM.csv");
}

// ---- file list ----

using FileList = WindowTest;

TEST_F(FileList, ClickSetsTheFileThePathAndTheTicker) {
    frmZZMainframe& mf = load();
    addPriceFile("AAPL.csv");
    addPriceFile("MSFT.csv");
    usePriceFolder(mf);

    // A user's click on the second entry.
    QListWidgetItem* item = mf.FileListerBox->item(1);
    // A real mouse click at the centre of the entry's rectangle on the viewport, so the list's own
    // click path runs. The path is the price folder plus the name, and the box shows the name
    // without its extension, fully selected.
    QTest::mouseClick(mf.FileListerBox->viewport(), Qt::LeftButton, {},
                      mf.FileListerBox->visualItemRect(item).center());
    EXPECT_EQ(mf.aFileName, "MSFT.csv");
    EXPECT_EQ(mf.CurrentPriceFilePath, priceFolder + "/MSFT.csv");
    EXPECT_EQ(mf.txtTickerName->text(), "MSFT");
    EXPECT_EQ(mf.txtTickerName->selectedText(), "MSFT");

    // Selecting from code clicks as well.
    ASSERT_TRUE(mainframe::selectFileListEntry(mf, 0));
    EXPECT_EQ(mf.aFileName, "AAPL.csv");
    EXPECT_EQ(mf.txtTickerName->text(), "AAPL");
    EXPECT_EQ(mf.CurrentPriceFilePath, priceFolder + "/AAPL.csv");
}

// "ab" is shorter than the four-character extension, so the list shows the error text, beeps once
// and leaves the ticker box as it was.
TEST_F(FileList, ANameShorterThanTheExtensionBeeps) {
    frmZZMainframe& mf = load();
    addPriceFile("ab");
    usePriceFolder(mf);
    mf.txtTickerName->setText("kept");
    shown.clear();
    mf.fileListerBox.setListIndex(0);
    EXPECT_EQ(shown, QStringList({"Error in FileListerBox"}));
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_EQ(mf.txtTickerName->text(), "kept");
}

TEST_F(FileList, ToolTipCountsTheFilesOnFocus) {
    frmZZMainframe& mf = load();
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        addPriceFile(name);
    usePriceFolder(mf);
    // The tool tip counts the listed files whether the handler is called directly or through the
    // gotFocus signal. After the path moves to a missing folder, the count is 0.
    mf.FileListerBox_GotFocus();
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 3 Files");
    emit mf.FileListerBox->gotFocus();
    mf.fileListerBox.setPath(priceFolder + "/none");
    emit mf.FileListerBox->gotFocus();
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 0 Files");
}

// Each case starts from the list left by the one before it. After priceFolder with a backslash
// lists 1, the missing subfolder leaves that 1. The empty folder named without a slash lists 0,
// and "Specify" then leaves 0.
TEST_F(FileList, FollowsTheFolderOfTheSettingWhenItExists) {
    frmZZMainframe& mf = load();
    addPriceFile("a.csv");
    QDir().mkpath(file("empty"));
    struct Case {
        QString folderSetting;
        int listed;
    };
    // A setting that names no folder leaves the list as it was.
    const Case cases[] = {
        {priceFolder + "/", 1},         {file("empty") + "/", 0}, {priceFolder + "\\", 1},
        {priceFolder + "/missing/", 1}, {file("empty"), 0},       {"Specify", 0},
    };
    for (const Case& c : cases) {
        mf.HistoricDataFolderVSQT = c.folderSetting;
        mf.followHistoricDataFolder();
        EXPECT_EQ(mf.fileListerBox.listCount(), c.listed) << c.folderSetting.toStdString();
    }
}

// ---- Delete key ----

// The desktop's trash of these tests lies in their own folder, outside the program folder (no
// trash is made inside a folder kept from deleting).
class DeleteKey : public WindowTest {
protected:
    // XDG_DATA_HOME is saved, with whether it was set, and pointed into a temporary folder, so the
    // desktop trash becomes desktop-data/Trash/files there. The destructor puts back the old
    // value, or unsets it if it was never set.
    DeleteKey()
        : savedDataHome(qgetenv("XDG_DATA_HOME")), hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        // The data folder must exist for the trash to be used; the no-trash test points the
        // variable at a missing folder instead.
        QDir().mkpath(desktop.path() + "/desktop-data");
        qputenv("XDG_DATA_HOME", (desktop.path() + "/desktop-data").toLocal8Bit());
    }
    ~DeleteKey() override {
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString trashed(const QString& name) const {
        return desktop.path() + "/desktop-data/Trash/files/" + name;
    }
    QTemporaryDir desktop;
    const QByteArray savedDataHome;
    // Kept apart from the saved value because an unset variable and an empty one differ.
    const bool hadDataHome;

    // The price folder lists a.csv, b.csv, c.csv and link.csv, in that order. link.csv is a link
    // to target.csv outside the folder, so index 3 selects the link.
    frmZZMainframe& prepare() {
        frmZZMainframe& mf = load();
        for (const char* name : {"a.csv", "b.csv", "c.csv"})
            addPriceFile(name);
        writeAll(file("outside.csv"), "outside");
        writeAll(file("target.csv"), "target");
        QFile::link(file("target.csv"), price("link.csv"));
        usePriceFolder(mf);
        mf.DeleteFileModeOnOff = 1;
        return mf;
    }
    // The window with one listed file, selected, in delete mode.
    frmZZMainframe& onlyFileSelected() {
        frmZZMainframe& mf = load();
        addPriceFile("only.csv");
        usePriceFolder(mf);
        mf.DeleteFileModeOnOff = 1;
        mf.fileListerBox.setListIndex(0);
        shown.clear();
        return mf;
    }
    // QDir::System also lists links whose target is gone, so a link moved to the trash cannot hide
    // behind a broken target.
    QStringList remaining() const { return QDir(priceFolder).entryList(QDir::Files | QDir::System); }
    bool outsideIntact() const {
        return readAll(file("outside.csv")) == "outside" && readAll(file("target.csv")) == "target";
    }
};

// A foreign path is written into the run's path, aFileName and the ticker box; the key must still
// remove only the selected list entry.
TEST_F(DeleteKey, DeletesOnlyTheSelectedFileWhateverTheRunNames) {
    struct Case {
        int select;
        QString currentPath; // what the run, the ticker and the file name say before the key
        const char* deleted;
    };
    const Case cases[] = {
        {0, "../outside.csv", "a.csv"},          {1, "/etc/passwd", "b.csv"},
        {2, "PRICES/../outside.csv", "c.csv"},   {1, "c:\\windows\\outside.csv", "b.csv"},
        {3, "PRICES/../target.csv", "link.csv"}, // the link goes, not what it points to
    };
    for (const Case& c : cases) {
        frmZZMainframe& mf = prepare();
        mf.fileListerBox.setListIndex(c.select);
        QString hostile = c.currentPath;
        hostile.replace("PRICES", priceFolder);
        mf.CurrentPriceFilePath = hostile;
        mf.aFileName = hostile;
        mf.txtTickerName->setText(hostile);
        shown.clear();

        // The handler acts on the key's release, so a release alone is sent.
        QTest::keyRelease(mf.FileListerBox, Qt::Key_Delete);

        QStringList expected = {"a.csv", "b.csv", "c.csv", "link.csv"};
        expected.removeAll(c.deleted);
        EXPECT_EQ(remaining(), expected) << c.deleted;
        EXPECT_TRUE(outsideIntact()) << c.deleted;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), "File " + price(c.deleted) + " moved to the trash");
        // isSymLink covers a trashed link, since exists() looks through the link to its target.
        EXPECT_TRUE(QFileInfo(trashed(c.deleted)).exists() || QFileInfo(trashed(c.deleted)).isSymLink())
            << c.deleted;
        // The entry that moved into the place is selected and clicked; the tool tip counts anew.
        EXPECT_EQ(mf.fileListerBox.listIndex(), std::min(c.select, 2));
        EXPECT_EQ(mf.aFileName, expected[std::min(c.select, 2)]);
        EXPECT_EQ(mf.FileListerBox->toolTip(), " 3 Files");
        // The window and both folders are rebuilt so the next case's prepare() starts from the
        // same files.
        window.reset();
        QDir(priceFolder).removeRecursively();
        QDir().mkpath(priceFolder);
        QFile::remove(file("target.csv"));
        QFile::remove(file("outside.csv"));
    }
}

TEST_F(DeleteKey, RefusesWhatIsNotTheSelectedFileOfTheFolder) {
    frmZZMainframe& mf = prepare();
    const QStringList all = remaining();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool beeps;
    };
    const Case cases[] = {
        {"no selection", [&] { mf.fileListerBox.setListIndex(-1); }, true},
        {"the setting names another folder",
         [&] {
             mf.fileListerBox.setListIndex(0);
             mf.HistoricDataFolderVSQT = folder.path() + "/";
         },
         true},
        {"the setting names no folder",
         [&] {
             mf.fileListerBox.setListIndex(0);
             mf.HistoricDataFolderVSQT = "Specify";
         },
         true},
        {"delete mode off",
         [&] {
             mf.fileListerBox.setListIndex(0);
             mf.DeleteFileModeOnOff = 0;
         },
         false},
        {"delete mode not exactly 1",
         [&] {
             mf.fileListerBox.setListIndex(0);
             mf.DeleteFileModeOnOff = -1;
         },
         false},
    };
    // Each case starts from a valid state and then breaks one condition. 46 is the code the
    // handler takes as Delete. A missing selection or a folder setting other than the listed
    // folder beeps; delete mode other than exactly 1 refuses silently.
    for (const Case& c : cases) {
        mf.HistoricDataFolderVSQT = priceFolder + "/";
        mf.DeleteFileModeOnOff = 1;
        c.arrange();
        platform::resetBeepCount();
        mf.FileListerBox_KeyUp(46);
        EXPECT_EQ(remaining(), all) << c.what;
        EXPECT_EQ(platform::beepCount(), c.beeps ? 1u : 0u) << c.what;
    }
    // Other keys do nothing.
    mf.fileListerBox.setListIndex(0);
    // Other key codes leave every file in place.
    for (const int key : {45, 8, 0, 68})
        mf.FileListerBox_KeyUp(key);
    EXPECT_EQ(remaining(), all);
    EXPECT_TRUE(outsideIntact());
}

TEST_F(DeleteKey, AFileGoneFromTheFolderIsReported) {
    frmZZMainframe& mf = prepare();
    mf.fileListerBox.setListIndex(1);
    // The file vanishes behind the list. The key reports it as no file, beeps once and does not
    // list the folder anew, so the count stays at 4.
    QFile::remove(price("b.csv"));
    shown.clear();
    mf.FileListerBox_KeyUp(46);
    EXPECT_EQ(shown, QStringList({"No file deleted : " + price("b.csv") + " is no file"}));
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_EQ(mf.fileListerBox.listCount(), 4); // nothing listed anew
}

TEST_F(DeleteKey, TheLastFileLeavesAnEmptyListAndNoRun) {
    frmZZMainframe& mf = onlyFileSelected();
    mf.FileListerBox_KeyUp(46);
    EXPECT_EQ(shown, QStringList({"File " + price("only.csv") + " moved to the trash"}));
    // The trashed file keeps the content the helper wrote. The list empties and its tool tip falls
    // to " 0 Files".
    EXPECT_EQ(readAll(trashed("only.csv")), "x") << "the trash keeps the file";
    EXPECT_EQ(mf.fileListerBox.listCount(), 0);
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 0 Files");
}

// Without a per-user data folder the desktop has no trash: the file is deleted for good, and
// nothing lands in the working folder.
TEST_F(DeleteKey, WithoutADesktopTrashTheFileIsDeletedForGood) {
    // Pointing the variable at a missing folder leaves no trash; the destructor still restores the
    // value saved before this change.
    qputenv("XDG_DATA_HOME", (folder.path() + "/no such folder").toLocal8Bit());
    frmZZMainframe& mf = onlyFileSelected();
    mf.FileListerBox_KeyUp(46);
    EXPECT_EQ(shown, QStringList({"File " + price("only.csv") + " deleted"}));
    // The file is removed for good under the message "deleted". No trash folder appears in the
    // working folder, and the missing data folder is not created.
    EXPECT_FALSE(QFileInfo::exists(price("only.csv")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("files/only.csv")));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/no such folder"));
}

// A folder renamed into the selected name between the check and the move stays where it is:
// the key moves a file, never a folder.
TEST_F(DeleteKey, MovesOnlyAFileNeverAFolderRenamedIntoItsName) {
    frmZZMainframe& mf = prepare();
    mf.fileListerBox.setListIndex(1);
    // The swap runs once, just before the removal: b.csv is renamed away and a folder of that
    // name, holding a file, takes its place. The folder and its contents stay, nothing reaches the
    // trash, and the key reports "is no file" with one beep.
    const SecondProcess swap(deletion::testing::Moment::BeforeRemoval, [this] {
        QFile::rename(price("b.csv"), file("b.moved"));
        QDir().mkpath(price("b.csv"));
        writeAll(price("b.csv/inner.csv"), "inner");
    });
    shown.clear();
    platform::resetBeepCount();
    mf.FileListerBox_KeyUp(46);
    ASSERT_EQ(swap.changes(), 1);
    EXPECT_EQ(readAll(price("b.csv/inner.csv")), "inner");
    EXPECT_FALSE(QFileInfo::exists(trashed("b.csv")));
    EXPECT_EQ(shown.value(0), "No file deleted : " + price("b.csv") + " is no file");
    EXPECT_EQ(platform::beepCount(), 1u);
}

// The listed folder swapped for a link between the check and the move: the trash takes the
// selected file of the folder that was listed, not the file of that name elsewhere.
TEST_F(DeleteKey, TheTrashTakesTheSelectedFileOfTheListedFolder) {
    frmZZMainframe& mf = prepare();
    QDir().mkpath(file("elsewhere"));
    writeAll(file("elsewhere/b.csv"), "elsewhere");
    mf.fileListerBox.setListIndex(1);
    // Just before the removal the price folder is renamed to prices.old and replaced by a link to
    // elsewhere. The trash receives the original b.csv content "x", elsewhere/b.csv is untouched,
    // and prices.old no longer holds b.csv.
    const SecondProcess swap(deletion::testing::Moment::BeforeRemoval, [this] {
        QDir(folder.path()).rename("prices", "prices.old");
        QFile::link(file("elsewhere"), priceFolder);
    });
    shown.clear();
    mf.FileListerBox_KeyUp(46);
    ASSERT_EQ(swap.changes(), 1);
    EXPECT_EQ(readAll(file("elsewhere/b.csv")), "elsewhere");
    EXPECT_EQ(readAll(trashed("b.csv")), "x");
    EXPECT_FALSE(QFileInfo::exists(file("prices.old/b.csv")));
}

TEST_F(DeleteKey, RefusedWhileARunIsInProgress) {
    frmZZMainframe& mf = prepare();
    mf.fileListerBox.setListIndex(0);
    const QStringList all = remaining();
    {
        // While the RunScope lives, the window counts as running, so the key shows only the
        // run-refused text and removes nothing.
        const mainframe::RunScope running(mf);
        shown.clear();
        mf.FileListerBox_KeyUp(46);
    }
    EXPECT_EQ(remaining(), all);
    EXPECT_EQ(shown, QStringList({mainframe::runRefusedText()}));
}
