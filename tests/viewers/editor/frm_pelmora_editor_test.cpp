#include "../../common/common_test_util.h"
#include "common/central_calculation.h"
#include "common/price_series.h"
#include "editor_fixture.h"
#include "platform/file_list_box_view.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The editor window over the data folder, with AAA.csv loaded through its buttons.
class EditorWindow : public EditorTest {
protected:
    EditorWindow() {
        Forms::destroyAll();
        writeData("AAA.csv", threeRecords());
        writeAll(PriceFileEditor::settingsFilePath(), (dataFolder + "\r\n").toLatin1());
        showDataEditor();
        settle();
        FileListBoxView* list = window().flbPelmoraQuickChartFileListBox;
        emit list->itemClicked(list->item(0));
        window().cmdLoadFile->click();
        settle();
    }
    ~EditorWindow() override { Forms::destroyAll(); }
    static frmPelmoraEditor& window() { return Forms::get<frmPelmoraEditor>(); }
    static PriceFileEditor& logic() { return window().editor(); }
    static FlexGridView* grid() { return window().MSFGpelmoraEditor; }
    static void settle() { QApplication::processEvents(); }
    static QModelIndex viewCurrent() { return grid()->currentIndex(); }
};

TEST_F(EditorWindow, TheWindowLoadsThroughItsButtonsAndShowsTheGrid) {
    EXPECT_EQ(window().windowTitle(), "pelmoraEditor");
    EXPECT_EQ(window().txtPelmoraDataFolder->text(), dataFolder);
    EXPECT_EQ(window().txtFileNameExtToLoad->text(), "AAA.csv");
    EXPECT_EQ(grid()->model()->rowCount(), 4);
    EXPECT_EQ(grid()->model()->index(2, 7).data().toString(), "1");
    EXPECT_EQ(viewCurrent(), grid()->model()->index(3, 8)) << "the view follows the grid's current cell";
    EXPECT_TRUE(window().cmdLoadFile->isEnabled());
}

// The folder comes from "Select Path" and a load from the list's selection: the two boxes that show
// them take no typing, and "Select Path" still writes its folder into the folder box.
TEST_F(EditorWindow, TheFolderAndFileNameBoxesShowWhatALoadUsesAndTakeNoTyping) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QLineEdit* folderBox = window().txtPelmoraDataFolder;
    QLineEdit* nameBox = window().txtFileNameExtToLoad;
    for (QLineEdit* box : {folderBox, nameBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "/typed");
        QTest::keyClick(box, Qt::Key_Backspace);
        settle();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->text(), before);
    }
    window().cmdLoadFile->click();
    settle();
    EXPECT_EQ(logic().status(), "Loading Datas Completed");
    EXPECT_EQ(nameBox->text(), "AAA.csv");
    EXPECT_EQ(logic().LoadedRecordCount, 3);

    dlg.answer(other.path());
    window().cmdSetHistoricDataFolder->click();
    settle();
    EXPECT_TRUE(folderBox->text().startsWith(other.path())) << folderBox->text().toStdString();
    EXPECT_EQ(logic().fileList.folder(), other.path());
}

TEST_F(EditorWindow, KeysReachTheGridAndTheEditingBox) {
    grid()->setCurrentIndex(grid()->model()->index(1, 4));
    settle();
    ASSERT_EQ(logic().grid.row(), 1);
    ASSERT_EQ(logic().grid.col(), 4);

    QTest::keyClick(grid(), Qt::Key_7);
    settle();
    EXPECT_EQ(logic().grid.text(1, 4), "7");
    EXPECT_TRUE(window().T1->isVisible());
    EXPECT_EQ(window().T1->text(), "7");
    EXPECT_EQ(window().T1->geometry(), grid()->visualRect(grid()->model()->index(1, 4)));

    QTest::keyClick(window().T1, Qt::Key_5);
    QTest::keyClick(window().T1, Qt::Key_Return);
    settle();
    EXPECT_EQ(logic().grid.text(1, 4), "75");
    EXPECT_FALSE(window().T1->isVisible());
    EXPECT_EQ(viewCurrent(), grid()->model()->index(1, 5));

    // The header row is fixed: an arrow stops at row 1.
    QTest::keyClick(grid(), Qt::Key_Up);
    settle();
    EXPECT_EQ(viewCurrent(), grid()->model()->index(1, 5));
}

TEST_F(EditorWindow, ARightPressOnTheHeaderOpensTheColumnMenu) {
    const QRect header = grid()->visualRect(grid()->model()->index(0, 5));
    QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, header.center());
    settle();
    EXPECT_TRUE(window().MnuFGridCols->isVisible());
    EXPECT_EQ(viewCurrent(), grid()->model()->index(1, 5));
    window().MnuFGridCols->actions().at(1)->trigger(); // "Insert a Col"
    window().MnuFGridCols->close();
    settle();
    EXPECT_EQ(grid()->model()->columnCount(), 10);
    EXPECT_EQ(grid()->model()->index(0, 9).data().toString(), "Col  9");
}

TEST_F(EditorWindow, AClickOnTheHeaderRowLeavesTheFirstDataRowCurrent) {
    const QRect header = grid()->visualRect(grid()->model()->index(0, 2));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, header.center());
    settle();
    EXPECT_EQ(logic().grid.row(), 1);
    EXPECT_EQ(logic().grid.col(), 2);
    EXPECT_EQ(viewCurrent(), grid()->model()->index(1, 2));
    EXPECT_EQ(logic().grid.backColor(1, 2), PriceFileEditor::kCurrentCellBackColor);
    EXPECT_EQ(logic().CopyStartRow, 1);
}

// Cancel, Close All and the close box during a load and during a save: the operation stops, an
// event loop pass in its middle destroys nothing, and the window goes (or hides, for the close box)
// only after it has returned. The ending comes at the first event pump of the operation.
TEST_F(EditorWindow, EveryEndingControlStopsALoadOrASaveAndClosesAfterIt) {
    constexpr int kRecords = 30000;
    QByteArray big;
    for (int i = 0; i < kRecords; ++i)
        big += "BIG,D," + QByteArray::number(20000000 + i) + ",1,2,0.5,1.5,100,0\r\n";
    writeData("BIG.csv", big);
    Forms::destroyAll(); // the next window lists the new file
    for (const bool saving : {false, true}) {
        for (const QString& control :
             {QStringLiteral("cmdExitVSE"), QStringLiteral("cmdCloseAllVSE"), QString()}) {
            SCOPED_TRACE((saving ? "save " : "load ") +
                         (control.isEmpty() ? std::string("close box") : control.toStdString()));
            showDataEditor();
            frmPelmoraEditor& w = window();
            QPointer<frmPelmoraEditor> alive = &w;
            FileListBoxView* list = w.flbPelmoraQuickChartFileListBox;
            emit list->itemClicked(list->item(1));
            if (saving) {
                w.cmdLoadFile->click();
                ASSERT_EQ(w.editor().LoadedRecordCount, kRecords);
                QFile::remove(dataFile("out.csv"));
                dlg.answer(dataFile("out.csv"));
            }
            const ActAtPump ending(1, [&] {
                EXPECT_TRUE(w.guard.running());
                ASSERT_TRUE(endWindowBy(&w, control));
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own operation";
            });
            (saving ? w.cmdSaveGridDataToFile : w.cmdLoadFile)->click();
            ASSERT_TRUE(ending.done());
            if (saving) {
                EXPECT_FALSE(QFile::exists(dataFile("out.csv")));
                EXPECT_EQ(w.editor().status(), "Export Data, Stopped. The file was not changed.");
            } else {
                EXPECT_LT(w.editor().LoadedRecordCount, kRecords);
            }
            expectEndedAfterRun(alive, control);
            Forms::destroyAll();
        }
    }
}

// Cancel, Close All and the close box during Reverse Data and Copy Data: the command stops, an
// event loop pass in its middle destroys nothing, and the window goes (or hides, for the close box)
// once it has returned. A reversal stopped while reading leaves the rows as they were, one stopped
// while writing puts the rest in at once, so no row is left half reversed; a stopped copy leaves
// the clipboard empty. Cancel is disabled while a copy runs: its click changes nothing.
TEST_F(EditorWindow, EveryEndingControlStopsAReversalOrACopyAndClosesAfterIt) {
    constexpr int kRecords = 300;
    constexpr int kCells = kRecords * 9;
    QByteArray big;
    for (int i = 0; i < kRecords; ++i)
        big +=
            "BIG,D," + QByteArray::number(20000000 + i) + ",1,2,0.5," + QByteArray::number(i) + ",100,0\r\n";
    writeData("BIG.csv", big);
    Forms::destroyAll(); // the next window lists the new file
    enum class Check { RowsKept, RowsReversed, Copied };
    struct Task {
        const char* name;
        QPushButton* frmPelmoraEditor::*button;
        int endAtPump;
        int pumpsToTheEnd;
        Check check;
        bool cancelEnabled;
    };
    const Task tasks[] = {
        {"reversal while reading", &frmPelmoraEditor::cmdReverseDataSequence, 3, 2 * kCells, Check::RowsKept,
         true},
        {"reversal while writing", &frmPelmoraEditor::cmdReverseDataSequence, kCells + 3, 2 * kCells,
         Check::RowsReversed, true},
        {"copy", &frmPelmoraEditor::cmdCopyDataToClipboard, 3, kRecords, Check::Copied, false},
    };
    const auto closes = [](const PriceFileEditor& e) {
        QStringList texts;
        for (int r = 1; r < e.grid.rows(); ++r)
            texts << e.grid.text(r, 6);
        return texts;
    };
    for (const Task& task : tasks) {
        for (const QString& control :
             {QStringLiteral("cmdExitVSE"), QStringLiteral("cmdCloseAllVSE"), QString()}) {
            SCOPED_TRACE(std::string(task.name) + " ended by " +
                         (control.isEmpty() ? std::string("close box") : control.toStdString()));
            const bool stopped = task.cancelEnabled || control != "cmdExitVSE";
            showDataEditor();
            frmPelmoraEditor& w = window();
            QPointer<frmPelmoraEditor> alive = &w;
            FileListBoxView* list = w.flbPelmoraQuickChartFileListBox;
            emit list->itemClicked(list->item(1));
            w.cmdLoadFile->click();
            ASSERT_EQ(w.editor().LoadedRecordCount, kRecords);
            const QStringList before = closes(w.editor());
            w.editor().setCurrentCell(1, 0);
            w.editor().gridMouseDown(PriceFileEditor::MouseButton::Left, 1, 0);
            w.editor().setSelectionEnd(kRecords, 8);
            platform::setClipboardText("old");
            const ActAtPump ending(task.endAtPump, [&] {
                EXPECT_TRUE(w.guard.running());
                ASSERT_TRUE(endWindowBy(&w, control));
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own command";
            });
            (w.*task.button)->click();
            ASSERT_TRUE(ending.done());
            EXPECT_EQ(ending.pumps() < task.pumpsToTheEnd, stopped) << ending.pumps();
            switch (task.check) {
            case Check::RowsKept:
                EXPECT_EQ(closes(w.editor()), before);
                break;
            case Check::RowsReversed:
                EXPECT_EQ(closes(w.editor()), QStringList(before.rbegin(), before.rend()));
                break;
            case Check::Copied:
                EXPECT_EQ(platform::clipboardText().isEmpty(), stopped);
                EXPECT_TRUE(w.cmdCopyDataToClipboard->isEnabled());
                break;
            }
            if (stopped) {
                expectEndedAfterRun(alive, control);
            } else {
                eventLoopPass();
                ASSERT_TRUE(alive);
                EXPECT_TRUE(w.isVisible());
            }
            Forms::destroyAll();
        }
    }
}

// The days the analysis loads from a price file: dates and the five numbers of every record.
static std::vector<std::array<double, 6>> analysisDays(const QString& path, int16_t& noGo) {
    CentralCalculation loader;
    PriceSeriesSet work, buffer;
    double workCount = 0, bufferCount = 0;
    loader.FileLoaderMainControl(path, noGo, "/", 1, 25000, workCount, bufferCount, 1, work, buffer);
    std::vector<std::array<double, 6>> days;
    for (int i = 1; i <= static_cast<int>(workCount); ++i)
        days.push_back(
            {work.DatumK[i], work.OpenK[i], work.HighK[i], work.LowK[i], work.CloseK[i], work.VolumeK[i]});
    return days;
}

TEST_F(EditorWindow, AFileTheEditorSavedLoadsInTheAnalysisWithTheSameDays) {
    int16_t noGo = 0;
    const auto original = analysisDays(dataFile("AAA.csv"), noGo);
    ASSERT_EQ(noGo, 0);
    ASSERT_EQ(original.size(), 3u);

    // Saved over itself after the warning about the header line, as a user would.
    dlg.answer(dataFile("AAA.csv")).answer(MsgAnswer::Yes);
    window().cmdSaveGridDataToFile->click();
    settle();
    ASSERT_EQ(logic().status(), "Export Data, Process Completed");
    ASSERT_TRUE(readAll(dataFile("AAA.csv")).startsWith("Symbol,Interval,Date,"));

    noGo = 5;
    EXPECT_EQ(analysisDays(dataFile("AAA.csv"), noGo), original);
    EXPECT_EQ(noGo, 0);
}

} // namespace
