/*
 * Drives the focus list window through its buttons and handlers on a mainframe taken from Forms.
 * Clear gives a twelve-row grid whose header the export writes, import reads CSV lines ending in
 * "<CR>" and reports cut or short files, Rank adds row positions to column 6, header double clicks
 * sort, and row double clicks run a bare symbol but refuse paths. File names pass between the
 * mainframe's variables and the window's text boxes; scripted dialogs answer the questions and
 * record messages and calls, and the beep counter reset in the fixture counts beeps. The last
 * tests pin down when an export asks for confirmation before writing.
 */
#include "analysis/control/file_list_access.h"
#include "analysis/evaluator/focus_list.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "beep_watch.h"
#include "common/grid_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QStringList column(const FlexGrid& grid, int col) {
    // The texts of one column below the header, from row 1 on.
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        texts << grid.text(r, col);
    return texts;
}

} // namespace

class FocusListWindow : public ProgramFolderTest {
protected:
    // The beep count starts at zero for each test, so checks may compare it to an absolute number.
    FocusListWindow() { platform::resetBeepCount(); }
    ~FocusListWindow() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    // Members are built in declaration order, so mf exists before focusListOf(mf) runs.
    frmZZFocusList& fl = focusListOf(mf);
};

TEST_F(FocusListWindow, ClearWritesTheHeaderAndTheExportWritesTwelveLines) {
    EXPECT_TRUE(fl.MSFGFocusList.text(0, 0).isEmpty());
    fl.cmdClearFocusList->click();
    // Twelve rows: the header and eleven empty rows; the export below writes one line per row, so
    // the last line holds seven empty fields.
    EXPECT_EQ(fl.MSFGFocusList.rows(), 12);
    EXPECT_EQ(fl.MSFGFocusList.text(0, 0), "Symbol");
    EXPECT_EQ(fl.MSFGFocusList.text(0, 4), "Max up draw during signal range in %");
    EXPECT_EQ(fl.MSFGFocusList.text(0, 6), "Rank");

    dialogs.answer(file("focus.csv"));
    fl.cmdSetExportPathFileName->click();
    EXPECT_EQ(mf.FocusExportFileName, file("focus.csv"));
    EXPECT_EQ(fl.txtFocusExportFileName->text(), file("focus.csv"));
    fl.cmdExportFocusList->click();
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("focus.csv"), lines, platform::kListFileLimit));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0],
              "Symbol,Date,Long Signal Counter,Short Signal Counter,Max up draw during signal range in %,"
              "Max down draw during signal range in %,Rank,<CR>");
    EXPECT_EQ(lines[11], ",,,,,,,<CR>");
    // Chosen in the window: no question was asked.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FocusListWindow, ImportGrowsByTwelveAndEndsWithOneRowPerLine) {
    // The file's header plus 29 data lines, so the grid ends with 30 rows; the rank field is i %
    // 4.
    QByteArray content = "Symbol,Date,L,S,Up,Down,Rank,<CR>\r\n";
    for (int i = 1; i <= 29; ++i)
        content +=
            "T" + QByteArray::number(i) + ",1.1.2024,1,0,2.5,-1.5," + QByteArray::number(i % 4) + ",<CR>\r\n";
    writeAll(file("in.csv"), content);
    mf.FocusImportFileName = file("in.csv");
    fl.cmdImport->click();
    EXPECT_EQ(fl.MSFGFocusList.rows(), 30);
    // The file's own header line replaces the grid's header in row 0.
    EXPECT_EQ(fl.MSFGFocusList.text(0, 2), "L");
    EXPECT_EQ(fl.MSFGFocusList.text(29, 0), "T29");
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "Importing data, completed");

    // The lines for AAA and BBB carry only two fields and CCC more than the grid has; all three
    // rows still appear, and CCC's seventh field "5" lands in the Rank column 6.
    writeAll(file("short.csv"),
             "Symbol,Date,<CR>\r\nAAA,x,<CR>\r\nBBB,y,<CR>\r\nCCC,z,1,2,3,4,5,6,7,<CR>\r\n");
    mf.FocusImportFileName = file("short.csv");
    fl.cmdImport_Click();
    EXPECT_EQ(fl.MSFGFocusList.rows(), 4);
    EXPECT_EQ(column(fl.MSFGFocusList, 0), QStringList({"AAA", "BBB", "CCC"}));
    EXPECT_EQ(fl.MSFGFocusList.text(3, 6), "5");
    EXPECT_TRUE(fl.lblUserMsgFocusList->text().contains("not imported : 2"))
        << fl.lblUserMsgFocusList->text().toStdString();

    // A missing file keeps the list.
    mf.FocusImportFileName = file("none.csv");
    fl.cmdImport_Click();
    EXPECT_EQ(fl.MSFGFocusList.rows(), 4);
    EXPECT_EQ(fl.lblUserMsgFocusList->text(),
              file("none.csv") + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
}

// Rows beyond the rows a grid takes are cut off, and the message says so instead of "completed".
TEST_F(FocusListWindow, AnImportCutAtTheRowsAGridTakesSaysSo) {
    QByteArray many = "Symbol,Date,<CR>\r\n";
    // The header plus kMaxGridFileRows + 1 data lines; the grid keeps kMaxGridFileRows rows
    // including its header, so the last kept row is R99999.
    for (int i = 1; i <= kMaxGridFileRows + 1; ++i)
        many += "R" + QByteArray::number(i) + ",<CR>\r\n";
    writeAll(file("many.csv"), many);
    mf.FocusImportFileName = file("many.csv");
    const uint64_t beeps = platform::beepCount();
    fl.cmdImport_Click();
    EXPECT_EQ(fl.MSFGFocusList.rows(), kMaxGridFileRows);
    EXPECT_EQ(fl.MSFGFocusList.text(kMaxGridFileRows - 1, 0), "R99999");
    EXPECT_EQ(
        fl.lblUserMsgFocusList->text(),
        "Importing data, cut off. The file holds more than 100000 rows; rows after row 100000 not imported");
    EXPECT_GT(platform::beepCount(), beeps);
    // Exactly as many rows as a grid takes is no cut.
    many.truncate(many.lastIndexOf("R100000,"));
    writeAll(file("full.csv"), many);
    mf.FocusImportFileName = file("full.csv");
    fl.cmdImport_Click();
    EXPECT_EQ(fl.MSFGFocusList.rows(), kMaxGridFileRows);
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "Importing data, completed");
}

TEST_F(FocusListWindow, RankAddsPositionsAndResetWritesZeros) {
    // Rank adds each row's position to the number read from the front of its cell: 2 + 1 = 3,
    // "best" reads 0 so 0 + 2 = 2, " 1.5x" reads 1.5 so 1.5 + 3 = 4.5; a second click gives 4, 4
    // and 7.5.
    FlexGrid& g = fl.MSFGFocusList;
    g.setRows(4);
    g.setText(1, 6, "2");
    g.setText(2, 6, "best");
    g.setText(3, 6, " 1.5x");
    fl.cmdRank->click();
    EXPECT_EQ(column(g, 6), QStringList({"3", "2", "4.5"}));
    fl.cmdRank->click();
    EXPECT_EQ(column(g, 6), QStringList({"4", "4", "7.5"}));
    // The button is enabled again once the ranking has returned.
    EXPECT_TRUE(fl.cmdRank->isEnabled());
    fl.cmdRankReset->click();
    EXPECT_EQ(column(g, 6), QStringList({"0", "0", "0"}));
}

TEST_F(FocusListWindow, HeaderDoubleClicksSortAscendingThenDescending) {
    FlexGrid& g = fl.MSFGFocusList;
    g.setRows(4);
    const QStringList symbols = {"B", "C", "A"}, ranks = {"10", "9", "100"};
    for (int r = 1; r <= 3; ++r) {
        g.setText(r, 0, symbols[r - 1]);
        g.setText(r, 6, ranks[r - 1]);
    }
    // The direction alternates with each header double click, whatever the column: ascending,
    // descending, ascending; column 6 sorts by number, so 9 comes before 10 and 100.
    fl.MSFGFocusList_DblClick(0, 6);
    EXPECT_EQ(column(g, 6), QStringList({"9", "10", "100"})); // as numbers
    fl.MSFGFocusList_DblClick(0, 0);
    EXPECT_EQ(column(g, 0), QStringList({"C", "B", "A"}));
    fl.MSFGFocusList_DblClick(0, 0);
    EXPECT_EQ(column(g, 0), QStringList({"A", "B", "C"}));
}

TEST_F(FocusListWindow, ARowDoubleClickRunsABareSymbolAndRefusesAPath) {
    FlexGrid& g = fl.MSFGFocusList;
    // A parent step, a slash, a drive colon and an empty cell are each refused: the ticker box is
    // not set, but the cursor still moves to the clicked column 3.
    for (const char* cell : {"../secret", "a/b", "C:x", ""}) {
        g.setText(1, 0, cell);
        const BeepWatch beeps([this] { return fl.lblUserMsgFocusList->text(); });
        fl.MSFGFocusList_DblClick(1, 3);
        EXPECT_EQ(fl.lblUserMsgFocusList->text(), mainframe::refusedFileNameText(cell)) << cell;
        // The reason is shown first, then one beep.
        EXPECT_EQ(beeps.seen, QStringList{mainframe::refusedFileNameText(cell)}) << cell;
        EXPECT_NE(mf.txtTickerName->text(), cell);
        EXPECT_EQ(g.col(), 3);
    }
    g.setText(2, 0, "AAA");
    // A bare symbol is taken into the ticker box, and the cursor moves to the clicked cell.
    fl.MSFGFocusList_DblClick(2, 5);
    EXPECT_EQ(mf.txtTickerName->text(), "AAA");
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 5);
}

TEST_F(FocusListWindow, AProfilesExportNameIsConfirmedBeforeAnythingIsWritten) {
    // A name set behind the window's back, as a profile load does.
    mf.FocusExportFileName = file("profile.csv");
    // A name not yet confirmed: the export after a batch writes nothing, shows the name in the box
    // and beeps once.
    fl.automaticExport();
    EXPECT_FALSE(QFile::exists(file("profile.csv")));
    EXPECT_EQ(fl.txtFocusExportFileName->text(), file("profile.csv"));
    EXPECT_EQ(platform::beepCount(), 1u);

    // No writes nothing; Yes writes and marks the name confirmed, so the later automatic export
    // asks nothing and the question count stays at two.
    dialogs.answer(MsgAnswer::No);
    fl.cmdExportFocusList_Click();
    EXPECT_FALSE(QFile::exists(file("profile.csv")));

    dialogs.answer(MsgAnswer::Yes);
    fl.cmdExportFocusList_Click();
    EXPECT_TRUE(QFile::exists(file("profile.csv")));
    // Confirmed once: the export after the next batch goes through.
    QFile::remove(file("profile.csv"));
    fl.automaticExport();
    EXPECT_TRUE(QFile::exists(file("profile.csv")));
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(FocusListWindow, AnUnwritableExportFileIsReportedWithoutCompleted) {
    // The folder does not exist, so writing the file fails.
    fl.setExportFileName(file("no-folder/x.csv"));
    QStringList messages;
    QObject::connect(&fl, &frmZZFocusList::messageShown, [&](const QString& t) { messages << t; });
    fl.cmdExportFocusList_Click();
    EXPECT_EQ(messages.last(), "Export failed. Could not write file : " + file("no-folder/x.csv"));
    // No message shown during the failed export contains "completed".
    EXPECT_TRUE(messages.filter("completed").isEmpty());
}

TEST_F(FocusListWindow, SettingsControlsWriteTheirVariables) {
    // Defaults: three past periods, the window hidden during operation, and "Set" in the import
    // box.
    EXPECT_EQ(fl.txtIncludeTradingSignalsInThePastXPeriodes->text(), "3");
    EXPECT_TRUE(fl.chkHideFocusListDuringOperation->isChecked());
    EXPECT_EQ(fl.txtFocusImportFileName->text(), "Set");
    fl.chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis->click();
    EXPECT_EQ(mf.AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis, 1);
    fl.chkHideFocusListDuringOperation->click();
    EXPECT_EQ(mf.HideFocusListDuringOperation, 0);
    QLineEdit* periods = fl.txtIncludeTradingSignalsInThePastXPeriodes;
    // setText alone does not emit textEdited, so the helper emits it as a user edit would.
    const auto type = [periods](const QString& text) {
        periods->setText(text);
        emit periods->textEdited(text);
    };
    type("7");
    EXPECT_EQ(mf.IncludeTradingSignalsInThePastXPeriodes, 7);
    type("7x");
    // "7x" is not taken, and the variable keeps 7.
    EXPECT_EQ(mf.IncludeTradingSignalsInThePastXPeriodes, 7);

    // A cancelled dialog leaves the import name "Set".
    dialogs.cancel();
    fl.cmdSetImportPathFileName->click();
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "No Import File Name Selected");
    EXPECT_EQ(mf.FocusImportFileName, "Set");
}

TEST_F(FocusListWindow, TheNameButtonsTakeANameOfNoFileYet) {
    const QString exportName = file("focus out.csv"), importName = file("focus in.csv");
    // Answers are used in order: the export dialog gets exportName and the import dialog
    // importName.
    dialogs.answer(exportName).answer(importName);
    fl.cmdSetExportPathFileName->click();
    fl.cmdSetImportPathFileName->click();
    ASSERT_EQ(dialogs.calls().size(), 2u);
    // The export replaces its file: its dialog asks before an existing one is taken.
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "create");
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Select Export File Name");
    EXPECT_TRUE(dialogAt(dialogs, 0).askBeforeReplacing);
    EXPECT_EQ(dialogAt(dialogs, 1).kind, "create");
    EXPECT_EQ(dialogAt(dialogs, 1).text, "Select Import File Name");
    EXPECT_FALSE(dialogAt(dialogs, 1).askBeforeReplacing);
    EXPECT_EQ(mf.FocusExportFileName, exportName);
    EXPECT_EQ(fl.txtFocusExportFileName->text(), exportName);
    EXPECT_EQ(mf.FocusImportFileName, importName);
    EXPECT_EQ(fl.txtFocusImportFileName->text(), importName);
    // Choosing a name creates no file.
    EXPECT_FALSE(QFile::exists(exportName));
    EXPECT_FALSE(QFile::exists(importName));
}

// A name typed into the export box, without "Set": the export asks once with the file the name
// stands for, in the program folder, and writes nothing before the Yes; nothing ever goes to the
// working folder nor to a file named by the box's first text.
TEST_F(FocusListWindow, ATypedExportNameIsAskedForAndWrittenInTheProgramFolder) {
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    // An empty working folder, to show that nothing is written relative to it.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    fl.show();
    fl.SSTab1->setCurrentIndex(1);
    fl.cmdClearFocusList->click();
    EXPECT_EQ(fl.txtFocusExportFileName->text(), "Set Export File Name");
    // Selects all first, so the typed keys or the Delete replace the box's whole text through real
    // key events.
    const auto type = [this](const QString& text) {
        fl.txtFocusExportFileName->selectAll();
        if (text.isEmpty())
            QTest::keyClick(fl.txtFocusExportFileName, Qt::Key_Delete);
        else
            QTest::keyClicks(fl.txtFocusExportFileName, text);
    };
    // file() names the file in the program folder, where a bare typed name must resolve.
    const QString listFile = file("mylist.csv");

    type("mylist.csv");
    dialogs.answer(MsgAnswer::No);
    QTest::mouseClick(fl.cmdExportFocusList, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().last(), "Export the focus list to " + listFile + " ?");
    EXPECT_FALSE(QFile::exists(listFile));
    // After No, the mainframe's export name keeps its earlier text.
    EXPECT_EQ(mf.FocusExportFileName, "Set Export File Name");

    // Still the trader's own name: asked again, and written after the Yes.
    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(fl.cmdExportFocusList, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().last(), "Export the focus list to " + listFile + " ?");
    QStringList lines;
    ASSERT_TRUE(platform::readLines(listFile, lines, platform::kListFileLimit));
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(mf.FocusExportFileName, listFile);
    EXPECT_EQ(fl.txtFocusExportFileName->text(), listFile);
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "Exporting data, completed");
    // Confirmed once: the next export and the one after a batch write without a question.
    QFile::remove(listFile);
    // Both the button export and the automatic export write without asking; the count stays at
    // two.
    QTest::mouseClick(fl.cmdExportFocusList, Qt::LeftButton);
    fl.automaticExport();
    EXPECT_TRUE(QFile::exists(listFile));
    EXPECT_EQ(dialogs.messages().size(), 2);

    // A box emptied by hand names no file.
    type("");
    QTest::mouseClick(fl.cmdExportFocusList, Qt::LeftButton);
    // An empty box is refused before any question is asked.
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "No export file specifyed");
    EXPECT_EQ(dialogs.messages().size(), 2);

    EXPECT_TRUE(QDir(working.path()).isEmpty()) << QDir(working.path()).entryList().join(", ").toStdString();
    // Nothing went to the working folder, nor to a file named by the box's first text.
    EXPECT_FALSE(QFile::exists(file("Set Export File Name")));
    QDir::setCurrent(previous);
}

// The export after a batch with no file chosen yet writes nothing and says so.
TEST_F(FocusListWindow, TheExportAfterABatchNeedsAChosenFile) {
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    // No export name was set in this fresh window.
    fl.automaticExport();
    EXPECT_EQ(fl.lblUserMsgFocusList->text(), "No export file specifyed");
    EXPECT_TRUE(QDir(working.path()).isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    QDir::setCurrent(previous);
}
