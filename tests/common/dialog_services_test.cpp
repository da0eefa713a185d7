/*
 * Tests how CentralCalculation::DialogBoxMainControl drives a scripted dialog and what it returns,
 * logs and beeps, along with the initial-folder rule it applies to the previous path. Each test
 * queues answers or cancels on the fixture's ScopedScriptedDialogs and then calls with a
 * dialog-name word that picks open, save or colour. It then checks the recorded dialog calls, the
 * file name handed back, the CommonDialog's fields, the log lines and the beep count.
 */
#include "common/central_calculation.h"
#include "common/common_dialog.h"
#include "common_test_util.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "test_support.h"

class DialogServicesTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    ScopedScriptedDialogs dialogs;
    CommonDialog dlg;
};

TEST_F(DialogServicesTest, InitialFolderRule) {
    struct Case {
        QString text, folder;
    };
    // The expected folder keeps a trailing "/", so an empty path or one with no separator gives
    // the program folder with "/" appended.
    const QString program = platform::programFolder() + "/";
    // Either separator counts and the last one wins: "a/b\\c" is cut after the backslash, and "/"
    // stays "/".
    for (const Case& c :
         {Case{"D:\\Data\\profile.csv", "D:\\Data\\"}, Case{"/home/u/Data/profile.csv", "/home/u/Data/"},
          Case{"", program}, Case{"profile.csv", program}, Case{"/", "/"}, Case{"a/b\\c", "a/b\\"}})
        EXPECT_EQ(initialFolderForPath(c.text), c.folder) << c.text.toStdString();
}

TEST_F(DialogServicesTest, ChosenFileIsReturnedWithoutAMessage) {
    dialogs.answer(QString("/data/x.csv"));
    QString name;
    BeepCounter beeps;
    // The dialog's initial folder "/data/" comes from the previous path "/data/old.csv" by the
    // rule tested above, and the filter and title pass through unchanged.
    cc.DialogBoxMainControl(dlg, true, "No file", "Load", "/data/old.csv", "Csv|*.csv", "ShowOpen", name);
    EXPECT_EQ(name, "/data/x.csv");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "open");
    EXPECT_EQ(dialogAt(dialogs, 0).initialDir, "/data/");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "Csv|*.csv");
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Load");
    EXPECT_EQ(logMessages(cc),
              QStringList({"Sub PathFinder calculation ...", "Sub PathFinder calculation, completed"}));
    // Three beeps: one for the log's start text and one for each of its two lines.
    EXPECT_EQ(beeps.count(), 3u);
}

TEST_F(DialogServicesTest, CancelWithCancelErrorLogsTheErrorMessage) {
    dialogs.cancel();
    QString name = "keep";
    BeepCounter beeps;
    // With cancelError true, a cancel leaves the caller's name untouched and logs the error text
    // as the last line.
    cc.DialogBoxMainControl(dlg, true, "No Settings Loaded", "Load", "", "", "ShowSave", name);
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "save");
    EXPECT_EQ(logMessages(cc).last(), "No Settings Loaded");
    // Five beeps, two more than a successful choice.
    EXPECT_EQ(beeps.count(), 1u + 2u + 2u);
}

TEST_F(DialogServicesTest, CancelWithoutCancelErrorGivesThePreviousFileName) {
    // Queues two answers: a chosen file for the first call and a cancel for the second.
    dialogs.answer(QString("/data/first.csv")).cancel();
    QString name;
    cc.DialogBoxMainControl(dlg, false, "err", "t", "", "", "ShowOpen", name);
    EXPECT_EQ(name, "/data/first.csv");
    name.clear();
    // With cancelError false, a cancel gives back the file name the same CommonDialog kept from
    // the previous choice, and logs no error.
    cc.DialogBoxMainControl(dlg, false, "err", "t", "", "", "ShowOpen", name);
    EXPECT_EQ(name, "/data/first.csv");
    EXPECT_FALSE(logMessages(cc).contains("err"));
}

TEST_F(DialogServicesTest, UnknownDialogNameShowsNothing) {
    dlg.FileName = "/data/prev.csv";
    QString name;
    // Dialog words are matched case-sensitively, so "showopen" shows no dialog and hands back
    // dlg.FileName as it stands.
    cc.DialogBoxMainControl(dlg, true, "err", "t", "", "", "showopen", name);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(name, "/data/prev.csv");
}

TEST_F(DialogServicesTest, ColourDialogLeavesTheColourOnTheDialogObject) {
    dialogs.answer(12);
    QString name = "n";
    // A colour answer is stored in dlg.Color rather than in the name argument.
    cc.DialogBoxMainControl(dlg, true, "err", "t", "", "", "ShowColor", name);
    EXPECT_EQ(dlg.Color, 12);
    dialogs.cancel();
    // A cancelled colour dialog keeps the earlier colour and logs the error text, as the file
    // dialogs do.
    cc.DialogBoxMainControl(dlg, true, "colour cancelled", "t", "", "", "ShowColor", name);
    EXPECT_EQ(dlg.Color, 12);
    EXPECT_EQ(logMessages(cc).last(), "colour cancelled");
}
