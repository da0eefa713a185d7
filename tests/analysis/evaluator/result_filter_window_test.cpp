/*
 * Tests the result filter. Filter profile files are saved and loaded as comma-separated lines
 * ending in "<CR>", with remarks that hold commas quoted, and cells no file can hold are refused.
 * FilterGridEditor checks keys, pick lists, row adds and removals against a grid. The note names
 * rows that look active but filter nothing. The zzFrmFilter window joins these to its lists,
 * buttons, the scripted dialogs and setting profiles, and Cancel restores a snapshot of the rows.
 * filterGrid builds the five-column grids, and texts flattens them into strings so whole grids
 * compare in one check.
 */
#include "analysis/evaluation/filter_grid_editor.h"
#include "analysis/evaluation/filter_profile.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "beep_watch.h"
#include "common/central_calculation.h"
#include "hostile_texts.h"
#include "platform/dialogs.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using evaluation::FilterGridEditor;
using evaluation::FilterRemarksColumn;
using evaluation::FilterValueColumn;

namespace {

using Row = std::array<const char*, 5>;

// A filter grid with its header and the given rows.
FlexGrid filterGrid(std::initializer_list<Row> rows) {
    // Row 0 is the five-column header, and each Row adds one grid row, with its texts read as
    // Latin-1.
    FlexGrid grid(1, 5);
    const Row header = {"Filter Topic", "On Off", "Operator", "Value", "Remarks"};
    for (int c = 0; c < 5; ++c)
        grid.setText(0, c, QString::fromLatin1(header[static_cast<size_t>(c)]));
    for (const Row& r : rows) {
        const int row = grid.addRow();
        for (int c = 0; c < 5; ++c)
            grid.setText(row, c, QString::fromLatin1(r[static_cast<size_t>(c)]));
    }
    return grid;
}

// Gives one string per grid row with the cells joined by '|', header row included; tests drop the
// header with mid(1).
QStringList texts(const FlexGrid& grid) {
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.text(r, c);
        out << cells.join('|');
    }
    return out;
}

} // namespace

class FilterProfileFile : public ProgramFolderTest {
protected:
    // The shared message log empties itself every 21 lines: each test starts right after that, so
    // the lines it looks for stay in the log whatever the tests before wrote.
    FilterProfileFile() {
        // Writes filler lines until the counter is back at 0; a counter already at 0 writes none.
        while (centralCalculation().logLineCounter() != 0)
            centralCalculation().CCMessage(QStringLiteral("-"), 0, 0);
    }
};

TEST_F(FilterProfileFile, ARoundTripGivesBackTheRowsARemarkWithACommaIncluded) {
    const FlexGrid grid = filterGrid(
        {{"HitRate", "On", ">=", "55", ""}, {"TradeCounter", "Off", "<", "20", "few trades, then stop"}});
    // A line is the five cells joined by commas and ended by ",<CR>"; an empty remark is an empty
    // item.
    EXPECT_EQ(evaluation::filterProfileLine(grid, 1), "HitRate,On,>=,55,,<CR>");
    // The remark holding a comma is wrapped in double quotes, so it reads back as one item.
    EXPECT_EQ(evaluation::filterProfileLine(grid, 2), "TradeCounter,Off,<,20,\"few trades, then stop\",<CR>");
    const QString path = file("filter.csv");
    ASSERT_TRUE(evaluation::saveFilterProfile(path, grid));
    // The file starts with the header line and ends every line with CR LF after the "<CR>" marker.
    EXPECT_EQ(readAll(path), "Filter Topic,On Off,Operator,Value,Remarks,<CR>\r\nHitRate,On,>=,55,,<CR>\r\n"
                             "TradeCounter,Off,<,20,\"few trades, then stop\",<CR>\r\n");

    // The grid starts with three old rows, one more than the file holds. The load leaves exactly
    // the file's two rows, so it replaces the rows rather than writing over the first ones.
    FlexGrid loaded =
        filterGrid({{"Old", "On", ">", "1", ""}, {"Old", "On", ">", "1", ""}, {"Old", "", "", "", ""}});
    EXPECT_TRUE(evaluation::loadFilterProfile(path, loaded));
    EXPECT_EQ(texts(loaded), texts(grid));
}

TEST_F(FilterProfileFile, EveryCellReadsBackAsSavedOrTheSaveIsRefused) {
    for (const HostileText& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        FlexGrid grid =
            filterGrid({{"HitRate", "On", ">=", "55", ""}, {"TradeCounter", "Off", "<", "20", ""}});
        // Each hostile text goes into one remarks cell and one value cell.
        grid.setText(1, FilterRemarksColumn, h.text);
        grid.setText(2, FilterValueColumn, h.text);
        const QString path = file("filter.csv");
        // A file left over from the text before would make the existence check below meaningless.
        QFile::remove(path);
        // Only a quote together with what needs the quotes has no item in the file.
        const QString& t = h.text;
        // For example, `say "hi" now` is savable and `a, "b"` is not.
        const bool savable = !(t.contains('"') && (t.contains(',') || t.contains('\r') || t.contains('\n') ||
                                                   t.trimmed() != t || t.startsWith('"')));
        EXPECT_EQ(evaluation::saveFilterProfile(path, grid), savable);
        EXPECT_EQ(evaluation::filterProfileRefusal(grid).isEmpty(), savable);
        if (!savable) {
            EXPECT_FALSE(QFile::exists(path));
            // The first refused cell in row order is named, and that is row 1's remarks cell.
            EXPECT_TRUE(evaluation::filterProfileRefusal(grid).startsWith("The cell in row 1, column 4"));
            continue;
        }
        FlexGrid loaded = filterGrid({});
        ASSERT_TRUE(evaluation::loadFilterProfile(path, loaded));
        EXPECT_EQ(texts(loaded), texts(grid));
    }
}

TEST(FilterGridEditing, TypingRefusesWhatNoFilterFileCanHold) {
    FlexGrid grid = filterGrid({{"HitRate", "On", ">", "55", ""}});
    FilterGridEditor editor(grid);
    // The current cell is row 1's remarks.
    editor.enterCell(1, 4);
    EXPECT_FALSE(editor.typeChar('"')) << "a leading quote";
    for (const QChar c : QString("say \"hi\" now"))
        EXPECT_TRUE(editor.typeChar(c));
    // Once the text holds a quote, a comma is refused and the text stays as typed.
    EXPECT_FALSE(editor.typeChar(','));
    EXPECT_EQ(grid.text(1, 4), "say \"hi\" now");
    // Delete empties the cell, so the next text starts fresh.
    editor.keyDelete();
    for (const QChar c : QString("a, b"))
        EXPECT_TRUE(editor.typeChar(c));
    // Once the text holds a comma, a quote is refused, the same rule saving keeps.
    EXPECT_FALSE(editor.typeChar('"'));
    EXPECT_EQ(grid.text(1, 4), "a, b");
}

TEST_F(FilterProfileFile, AWiderLineDropsItsExtraItemsAndAMissingFileChangesNothing) {
    const QString path = file("wide.csv");
    // The data line has seven items for five columns; the two extra items are dropped and counted
    // in the shared log.
    writeAll(path, "Filter Topic,On Off,Operator,Value,Remarks,<CR>\r\nHitRate,On,>,40,a,b,c,<CR>\r\n");
    FlexGrid grid = filterGrid({});
    EXPECT_TRUE(evaluation::loadFilterProfile(path, grid));
    EXPECT_TRUE(centralCalculation().logText().contains("Items outside the grid's columns not imported : 2"));
    EXPECT_EQ(texts(grid), QStringList({"Filter Topic|On Off|Operator|Value|Remarks", "HitRate|On|>|40|a"}));

    FlexGrid kept = filterGrid({{"HitRate", "On", ">", "40", ""}});
    // A missing file returns false and leaves the grid's two rows untouched.
    EXPECT_FALSE(evaluation::loadFilterProfile(file("none.csv"), kept));
    EXPECT_EQ(kept.rows(), 2);
}

TEST(FilterRowsNote, NamesTheRowsThatLookActiveButFilterNothing) {
    const FlexGrid grid = filterGrid({{"HitRate", "On", ">", "40", ""},
                                      {"SystemName", "On", "=", "X", ""},
                                      {"HitRate", "on", ">", "40", ""},
                                      {"LongArray", "Off", ">", "1", ""}});
    // Row 2 (SystemName switched On) and row 3, whose "on" differs in case from "On", are named.
    // Row 1 filters and row 4 is Off, so neither of them is named.
    EXPECT_EQ(evaluation::inertFilterRowsNote(grid), "Filter row 2 (SystemName), row 3 (on) filters nothing");
    EXPECT_EQ(evaluation::inertFilterRowsNote(filterGrid({{"HitRate", "On", ">", "40", ""}})), "");
    const QStringList& topics = evaluation::filterTopics();
    // The topic list has 25 entries; its first three and its last eight, from index 17, are
    // checked.
    ASSERT_EQ(topics.size(), 25);
    EXPECT_EQ(topics.mid(0, 3), QStringList({"UserMasterFilterSwitchOnOff", "NetCumGainLossInProcent",
                                             "StartCapitalGainLossResult"}));
    EXPECT_EQ(
        topics.mid(17),
        QStringList({"HoldPositionRisk", "MaxBackTestGainTradeInProcentOfNetGainLossInPoints",
                     "MaxBackTestLossTradeInProcentOfNetGainLossInPoints", "SystemName", "MaxBTHTInSerieCnt",
                     "MaxBTMTInSerieCnt", "LongArray", "OpenLongOrShortSignalArray"}));
}

TEST(FilterGridEditing, RowsAreAddedAndRemovedAsTheButtonsAndTheMenuDo) {
    FlexGrid grid =
        filterGrid({{"A", "On", ">", "1", ""}, {"B", "On", ">", "2", ""}, {"C", "On", ">", "3", ""}});
    FilterGridEditor editor(grid);

    // The menu's delete asks before removing a row holding data; No keeps it.
    grid.setRow(2);
    QStringList asked;
    // The callback gets the question and returns the answer; false keeps the row.
    editor.DeleteFilterGridRow([&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_EQ(grid.rows(), 4);
    editor.DeleteFilterGridRow([&](const QString& q) {
        asked << q;
        return true;
    });
    // The question is asked both times and names the current row.
    EXPECT_EQ(asked, QStringList({"Data in Row 2.  Delete anyway?", "Data in Row 2.  Delete anyway?"}));
    EXPECT_EQ(texts(grid).mid(1), QStringList({"A|On|>|1|", "C|On|>|3|"}));

    // The last row: the current row moves up by one.
    grid.setRow(2);
    // Removing the last row moves the current row up to 1.
    editor.DeleteFilterGridRow([](const QString&) { return true; });
    EXPECT_EQ(texts(grid).mid(1), QStringList({"A|On|>|1|"}));
    EXPECT_EQ(grid.row(), 1);
    // With one filter row left the menu does nothing, and Del Row refuses.
    editor.DeleteFilterGridRow([](const QString&) { return true; });
    editor.rememberClick(1);
    EXPECT_FALSE(editor.removeClickedRow());
    EXPECT_EQ(grid.rows(), 2);

    // appendTopicRow adds a row with only the topic filled in, and AddFilterGridRow adds an empty
    // row.
    editor.appendTopicRow("HitRate");
    editor.AddFilterGridRow();
    EXPECT_EQ(texts(grid).mid(1), QStringList({"A|On|>|1|", "HitRate||||", "||||"}));
    EXPECT_EQ(grid.backColor(2, 0), 7);
    // -1, the header row 0 and row 9, which lies past the last row, are all refused.
    for (const int refused : {-1, 0, 9}) {
        editor.rememberClick(refused);
        EXPECT_FALSE(editor.removeClickedRow()) << refused;
    }
    editor.rememberClick(2);
    // Row 2, the HitRate row, goes and the empty row moves up.
    EXPECT_TRUE(editor.removeClickedRow());
    EXPECT_EQ(texts(grid).mid(1), QStringList({"A|On|>|1|", "||||"}));
}

TEST(FilterGridEditing, KeysWorkOnTheWholeTextOfTheCurrentCell) {
    FlexGrid grid = filterGrid({{"HitRate", "On", ">", "55", "x"}, {"TradeCounter", "On", "<", "9", ""}});
    FilterGridEditor editor(grid);
    // Entering the cell marks it with the edit colour and keeps its text for Escape.
    editor.enterCell(1, 3);
    EXPECT_EQ(grid.backColor(1, 3), FilterGridEditor::kEditColour);
    // Delete clears the whole text, and Escape brings back "55" from when the cell was entered.
    editor.keyDelete();
    EXPECT_EQ(grid.text(1, 3), "");
    editor.keyEscape();
    EXPECT_EQ(grid.text(1, 3), "55");
    // Typing appends to the cell's whole text and Backspace drops the last character, leaving
    // "55.".
    editor.typeChar('.');
    editor.typeChar('5');
    editor.keyBackspace();
    EXPECT_EQ(grid.text(1, 3), "55.");

    // Enter walks right, then to column 1 of the next row, and from the last row back to row 1.
    editor.MoveToNextFilterCell();
    EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(1, 4));
    // A cell left with text keeps the edit colour, and one left empty gets the background colour.
    EXPECT_EQ(grid.backColor(1, 3), FilterGridEditor::kEditColour); // left with text
    editor.keyDelete();
    // From column 4 the move skips column 0 and goes to column 1 of the next row.
    editor.MoveToNextFilterCell();
    EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(2, 1));
    EXPECT_EQ(grid.backColor(1, 4), FilterGridEditor::kBackground); // left empty
    editor.keyEscape();                                             // the undo text went with the cell change
    EXPECT_EQ(grid.text(2, 1), "On");
    editor.enterCell(2, 4);
    // From column 4 of the last row, the move wraps to row 1, column 1.
    editor.MoveToNextFilterCell();
    EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(1, 1));

    // A pick list writes only into the column it belongs to.
    editor.choosePick(2, "<=");
    // The first argument is the list's column, and only column 1 matches the current cell (1, 1).
    EXPECT_EQ(grid.text(1, 2), ">");
    editor.choosePick(1, "Off");
    EXPECT_EQ(grid.text(1, 1), "Off");
    // A right press on the header or on column 0 lands on row 1 / column 1.
    EXPECT_TRUE(editor.rightPress(0, 0));
    EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(1, 1));
    // Row 5 lies past the grid's last row, 2, so the press is refused.
    EXPECT_FALSE(editor.rightPress(5, 2));
}

class ResultFilterWindow : public ProgramFolderTest {
protected:
    ~ResultFilterWindow() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
    zzFrmFilter& w = Forms::get<zzFrmFilter>();
};

TEST_F(ResultFilterWindow, LoadsItsListsAndEditsCellsInPlace) {
    // The topic list shows the same 25 topics, with HitRate at index 11, and there are seven
    // operators. The on/off list stays hidden until a cell calls it.
    EXPECT_EQ(w.lstFilterItemBox->count(), 25);
    EXPECT_EQ(w.lstFilterItemBox->item(11)->text(), "HitRate");
    EXPECT_EQ(w.cmbOperators->count(), 7);
    EXPECT_FALSE(w.cmbOnOff->isVisible());

    w.show();
    w.lstFilterItemBox->setCurrentRow(11);
    // appendChosenTopic appends a row with the selected topic.
    w.appendChosenTopic();
    w.gridLeftClick(1, 1);
    EXPECT_TRUE(w.cmbOnOff->isVisible());
    w.chooseOnOff("On");
    EXPECT_FALSE(w.cmbOnOff->isVisible());
    w.gridLeftClick(1, 2);
    EXPECT_TRUE(w.cmbOperators->isVisible());
    w.chooseOperator(">=");
    w.gridLeftClick(1, 3);
    // Two fives and Return write "55" into the value cell and move on to the remarks column.
    w.gridKey(Qt::Key_5, "5");
    w.gridKey(Qt::Key_5, "5");
    w.gridKey(Qt::Key_Return, "\r");
    EXPECT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"HitRate|On|>=|55|"}));
    EXPECT_EQ(std::pair(w.MSFGFilter.row(), w.MSFGFilter.col()), std::pair(1, 4));

    // Del Row beeps on a row it may not remove (the only filter row).
    const uint64_t beeps = platform::beepCount();
    // Clicking column 0 of the only row makes it the clicked row, which Del Row refuses.
    w.gridLeftClick(1, 0);
    w.cmdDelRow->click();
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    // Cancel brings back the rows the window had when it was shown, and keeps the window loaded
    // so that the evaluation goes on reading them.
    w.cmdHide->click();
    w.show();
    // Clearing leaves only the header row.
    w.cmdClearFilterGrid->click();
    EXPECT_EQ(w.MSFGFilter.rows(), 1);
    w.cmdCancelThisModule->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Forms::isLoaded<zzFrmFilter>());
    EXPECT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"HitRate|On|>=|55|"}));
}

// A pick list placed over a cell shows what the cell holds: an empty cell shows empty, a listed
// item that item, any other text that text, whatever the list showed before.
TEST_F(ResultFilterWindow, APickListShowsTheCellsOwnText) {
    w.show();
    const std::pair<int, QComboBox*> lists[] = {{1, w.cmbOnOff}, {2, w.cmbOperators}};
    // Rows 1 and 3 are empty, row 2 holds listed items, and row 4 holds texts that are not in the
    // lists ("on", "=>").
    const std::array<Row, 4> rows = {Row{"HitRate", "", "", "", ""}, Row{"HitRate", "Off", "<=", "", ""},
                                     Row{"HitRate", "", "", "", ""}, Row{"HitRate", "on", "=>", "", ""}};
    for (const Row& r : rows) {
        const int row = w.MSFGFilter.addRow();
        for (int c = 0; c < 5; ++c)
            w.MSFGFilter.setText(row, c, QString::fromLatin1(r[static_cast<size_t>(c)]));
    }
    for (const auto& [col, box] : lists) {
        for (int row = 1; row <= 4; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
            w.gridLeftClick(row, col);
            ASSERT_TRUE(box->isVisible());
            // With no item selected (index -1) the box shows its placeholder, so an empty or
            // unlisted cell text has to appear there.
            const QString shownText = box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
            EXPECT_EQ(shownText.toStdString(), w.MSFGFilter.text(row, col).toStdString());
        }
    }
    // Choosing from the list of an empty cell writes the item.
    w.gridLeftClick(3, 1);
    w.chooseOnOff("On");
    EXPECT_EQ(w.MSFGFilter.text(3, 1), "On");
}

// A pick list left open over its cell shows what the keys make of the cell: emptied by Delete,
// typed into, shortened by Backspace, put back by Escape; a move to the next cell closes it.
TEST_F(ResultFilterWindow, AnOpenPickListFollowsItsCellThroughTheKeys) {
    for (const Row& r : {Row{"HitRate", "Off", ">=", "", ""}, Row{"TradeCounter", "On", "<", "", ""}}) {
        const int row = w.MSFGFilter.addRow();
        for (int c = 0; c < 5; ++c)
            w.MSFGFilter.setText(row, c, QString::fromLatin1(r[static_cast<size_t>(c)]));
    }
    w.show();
    // Lets the shown window lay out before the view's cell rectangles are read.
    QApplication::processEvents();
    FlexGridView* view = w.MSFGFilterView;
    const auto shown = [](const QComboBox* box) {
        return (box->currentIndex() >= 0 ? box->currentText() : box->placeholderText()).toStdString();
    };
    struct Step {
        const char* what;
        int key;
        const char* text;
        const char* cell; // the cell's text after the key, and the list's
    };
    const std::pair<int, QComboBox*> lists[] = {{1, w.cmbOnOff}, {2, w.cmbOperators}};
    for (const auto& [col, box] : lists) {
        const QString before = w.MSFGFilter.text(1, col);
        // This Latin-1 copy outlives the steps vector, whose Escape step points into it.
        const QByteArray original = before.toLatin1();
        const std::vector<Step> steps = {
            {"Delete", Qt::Key_Delete, "", ""},
            {"m", Qt::Key_M, "m", "m"},
            {"a", Qt::Key_A, "a", "ma"},
            {"y", Qt::Key_Y, "y", "may"},
            {"Backspace", Qt::Key_Backspace, "", "ma"},
            {"Escape", Qt::Key_Escape, "", original.constData()},
        };
        SCOPED_TRACE(box->objectName().toStdString());
        // A real click at the cell's centre goes through the view's own mouse handling, which must
        // open the list.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, col)).center());
        QApplication::processEvents();
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(shown(box), before.toStdString());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Keys go to the view while the list stays open over the cell.
            QTest::keyClick(view, static_cast<Qt::Key>(step.key));
            QApplication::processEvents();
            EXPECT_EQ(w.MSFGFilter.text(1, col).toStdString(), step.cell);
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(shown(box), step.cell);
        }
        // After Escape the cell holds its listed text again, so the box selects that item instead
        // of showing a placeholder.
        EXPECT_EQ(box->currentText(), before) << "a listed text shows as the list's item";
        // Enter moves on to the next cell: the list, which would write into no cell, closes.
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.MSFGFilter.col(), col + 1);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(ResultFilterWindow, SavesAndLoadsThroughTheDialogs) {
    // Topic 7 is TradeCounter, as the row loaded back below shows.
    w.lstFilterItemBox->setCurrentRow(7);
    w.appendChosenTopic();
    // This remark holds a comma, so the file must quote it.
    w.MSFGFilter.setText(1, 4, "a, b");
    dialogs.answer(file("saved.csv"));
    w.cmdSave->click();
    ASSERT_TRUE(QFile::exists(file("saved.csv")));
    // The save dialog's title is what the last scripted dialog recorded.
    EXPECT_EQ(lastDialog(dialogs).text, "Export Log, select file to save data");

    w.cmdClearFilterGrid->click();
    // A cancelled open dialog loads nothing.
    dialogs.cancel();
    {
        const BeepWatch beeps([this] { return w.lblFilterUserMessage->text(); });
        w.cmdLoad->click();
        EXPECT_EQ(beeps.seen, QStringList{"Could not load data"}); // the reason, then one beep
    }
    // The grid stays as cleared.
    EXPECT_EQ(w.MSFGFilter.rows(), 1);
    EXPECT_EQ(w.lblFilterUserMessage->text(), "Could not load data");
    dialogs.answer(file("saved.csv"));
    w.cmdLoad->click();
    // The loaded row gives back TradeCounter with empty on/off, operator and value cells, and the
    // remark.
    EXPECT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"TradeCounter||||a, b"}));
}

TEST_F(ResultFilterWindow, AGridNoFilterFileCanHoldIsNotSavedAndNoFileIsAskedFor) {
    w.lstFilterItemBox->setCurrentRow(7);
    w.appendChosenTopic();
    // A quote together with a comma makes a cell no filter file can hold.
    w.MSFGFilter.setText(1, 4, "a, \"b\"");
    // The count starts from zero, so any beep from the save shows.
    platform::resetBeepCount();
    w.cmdSave->click();
    // The save is refused before any file dialog is opened.
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(w.lblFilterUserMessage->text().startsWith("Not Saved. The cell in row 1, column 4"))
        << w.lblFilterUserMessage->text().toStdString();
    EXPECT_GT(platform::beepCount(), 0u);
}

TEST_F(ResultFilterWindow, TheProfilesFilterFileReplacesTheRowsOrClearsThem) {
    const QString path = file("profile_filter.csv");
    ASSERT_TRUE(evaluation::saveFilterProfile(path, filterGrid({{"HitRate", "On", ">", "40", ""}})));
    // An existing file replaces the grid's rows.
    w.LoadFilterProfileAutomaticCalc(path);
    EXPECT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"HitRate|On|>|40|"}));

    // A missing file clears the rows and names the path in the message.
    w.LoadFilterProfileAutomaticCalc(file("missing.csv"));
    EXPECT_EQ(w.MSFGFilter.rows(), 1);
    EXPECT_EQ(w.lblFilterUserMessage->text(), "File not found : " + file("missing.csv"));

    w.LoadFilterProfileAutomaticCalc(path);
    // "Specify" as the file name means the profile has no filter file, and the rows are cleared.
    w.LoadFilterProfileAutomaticCalc("Specify");
    EXPECT_EQ(w.MSFGFilter.rows(), 1);
    EXPECT_EQ(w.lblFilterUserMessage->text(), "No filter file in the setting profile. Filter rows cleared");

    ASSERT_TRUE(evaluation::saveFilterProfile(path, filterGrid({{"SystemName", "On", "=", "X", ""}})));
    // After a load, the note on rows that filter nothing becomes the message.
    w.LoadFilterProfileAutomaticCalc(path);
    EXPECT_EQ(w.lblFilterUserMessage->text(), "Filter row 1 (SystemName) filters nothing");
}

TEST_F(ResultFilterWindow, CancelAfterAProfileLoadKeepsTheProfilesFilter) {
    // The window is open with filter A; a setting profile naming filter B is loaded meanwhile.
    const QString filterB = file("filter_b.csv");
    ASSERT_TRUE(evaluation::saveFilterProfile(filterB, filterGrid({{"HitRate", "On", ">", "40", ""}})));
    QuintaroAnalysis& mf = QuintaroAnalysis::programAnalysis();
    // The filter file name is written into a saved profile and then reset to "Specify", so only
    // reading the profile can bring it back.
    mf.BeforSignalEvaluatorFilterProfile = filterB;
    const QString profile = file("profile.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, profile));
    mf.BeforSignalEvaluatorFilterProfile = "Specify";

    w.lstFilterItemBox->setCurrentRow(7);
    w.appendChosenTopic();
    // The window shows with the TradeCounter row as filter A, and showing takes the snapshot
    // Cancel would return to.
    w.show();
    // Reading the profile loads filter B into the open window's grid.
    ReadSettingsQuintaroMainControl(mf, profile);
    ASSERT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"HitRate|On|>|40|"}));

    // An edit after the load is undone; the profile's filter stays.
    w.cmdClearFilterGrid->click();
    // Cancel returns to filter B, so the profile load replaced the rows Cancel restores and not
    // only the grid.
    w.cmdCancelThisModule->click();
    EXPECT_EQ(texts(w.MSFGFilter).mid(1), QStringList({"HitRate|On|>|40|"}));
}
