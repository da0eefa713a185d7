/*
 * Edits the filter grid through the grid's own current row and column. enterCell and leaveCell
 * bracket every move of that cell, and entered_ records whether a cell was painted for editing, so
 * its colour is settled once. The key methods then work on the whole text of the current cell, and
 * undo_ holds what the last Delete took since the cell was entered. Row 0, the header, is left
 * alone by every editing key and by both row removals.
 */
#include "analysis/evaluation/filter_grid_editor.h"
#include "analysis/evaluation/filter_profile.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"

namespace evaluation {

void FilterGridEditor::appendTopicRow(const QString& topic) {
    grid_.setRows(grid_.rows() + 1);
    const int row = grid_.rows() - 1;
    // The new row and its topic column become current without being entered: entered_ is
    // unchanged, so no edit colour is painted there.
    grid_.setRow(row);
    grid_.setCol(FilterTopicColumn);
    grid_.setForeColor(row, FilterTopicColumn, 0);
    grid_.setBackColor(row, FilterTopicColumn, 7);
    grid_.setText(row, FilterTopicColumn, topic);
}

void FilterGridEditor::AddFilterGridRow() {
    grid_.addRow();
}

bool FilterGridEditor::removeClickedRow() {
    const int filterRows = grid_.rows() - 1;
    // Rows below the header are filter rows. With rows() at 3 there are two, and one may go; with
    // one left, nothing is removed.
    if (clickedRow_ < 1 || clickedRow_ >= grid_.rows() || filterRows < 2) return false;
    // The entered cell's colour is settled while its row still stands, before removeRow shifts the
    // rows below it.
    leaveCell();
    grid_.removeRow(clickedRow_);
    // Removing the last row can leave the current row past the end, so it moves to the new last
    // row.
    if (grid_.row() >= grid_.rows()) grid_.setRow(grid_.rows() - 1);
    // Reset so that a second Del Row needs a new click.
    clickedRow_ = -1;
    return true;
}

QString FilterGridEditor::deleteQuestion(int row) {
    return "Data in Row" + vb::str(row) + ".  Delete anyway?";
}

void FilterGridEditor::DeleteFilterGridRow(const std::function<bool(const QString&)>& confirm) {
    if (grid_.rows() <= 2) return;
    const int r = grid_.row();
    if (r < 1 || r >= grid_.rows()) return;
    bool holdsData = false;
    // Only columns 1 to 4 count as data. A row holding just a topic is removed without asking.
    for (int col = 1; col < kFilterColumns; ++col)
        if (!grid_.text(r, col).isEmpty()) holdsData = true;
    // Without a confirm callback, a row holding data is kept.
    if (holdsData && !(confirm && confirm(deleteQuestion(r)))) return;
    // The current cell's contents are overwritten by the row below, so the coming leaveCell must
    // not repaint it.
    entered_ = false;
    grid_.beginUpdate();
    // Each row from r down takes the next row's texts and colours; dropping the last row then
    // removes row r's contents.
    for (int row = r; row < grid_.rows() - 1; ++row)
        for (int col = 0; col < grid_.cols(); ++col) {
            grid_.setText(row, col, grid_.text(row + 1, col));
            grid_.setForeColor(row, col, grid_.foreColor(row + 1, col));
            grid_.setBackColor(row, col, grid_.backColor(row + 1, col));
        }
    // When the last row goes, the current row moves up. Otherwise it stays at r, which now shows
    // the next row.
    if (r == grid_.rows() - 1) grid_.setRow(grid_.rows() - 2);
    grid_.setRows(grid_.rows() - 1);
    grid_.endUpdate();
}

bool FilterGridEditor::hasCurrent() const {
    return grid_.row() >= 1 && grid_.contains(grid_.row(), grid_.col());
}

void FilterGridEditor::enterCell(int row, int col) {
    leaveCell();
    grid_.setRow(row);
    grid_.setCol(col);
    // The undo text is emptied even when the cell does not exist.
    undo_.clear();
    if (!hasCurrent()) return;
    grid_.setBackColor(row, col, kEditColour);
    entered_ = true;
}

void FilterGridEditor::leaveCell() {
    if (!entered_) return;
    // entered_ is cleared first, so leaving a cell that no longer exists is not retried.
    entered_ = false;
    if (!hasCurrent()) return;
    if (grid_.text(grid_.row(), grid_.col()).isEmpty())
        grid_.setBackColor(grid_.row(), grid_.col(), kBackground);
}

void FilterGridEditor::keyDelete() {
    if (!hasCurrent()) return;
    // Each Delete replaces the undo text, even with an empty one. A second Delete therefore leaves
    // nothing for Escape to restore.
    undo_ = grid_.text(grid_.row(), grid_.col());
    grid_.setText(grid_.row(), grid_.col(), QString());
}

void FilterGridEditor::keyBackspace() {
    if (!hasCurrent()) return;
    QString text = grid_.text(grid_.row(), grid_.col());
    // On an empty cell this does nothing; it does not touch the undo text.
    text.chop(1);
    grid_.setText(grid_.row(), grid_.col(), text);
}

void FilterGridEditor::keyEscape() {
    // An empty undo text counts as none. The undo text stays, so Escape restores it again after
    // further typing.
    if (!hasCurrent() || undo_.isEmpty()) return;
    grid_.setText(grid_.row(), grid_.col(), undo_);
}

bool FilterGridEditor::typeChar(QChar c) {
    if (!hasCurrent()) return true; // nothing to type into, nothing refused
    const QString text = grid_.text(grid_.row(), grid_.col()) + c;
    // The test runs on the text after the character is added. "a,b" plus a quote is refused, and
    // so is a quote typed into an empty cell; "5" plus a quote is accepted.
    if (text.contains(QLatin1Char('"')) &&
        (text.contains(QLatin1Char(',')) || text.front() == QLatin1Char('"')))
        return false;
    grid_.setText(grid_.row(), grid_.col(), text);
    return true;
}

void FilterGridEditor::MoveToNextFilterCell() {
    int row = grid_.row();
    int col = grid_.col();
    if (col < kFilterColumns - 1) {
        ++col;
    } else {
        col = 1;
        // With five columns and rows() at 4, the current cell (3,4) moves to (1,1).
        row = row + 1 < grid_.rows() ? row + 1 : 1;
    }
    // This happens only when the grid holds just the header row.
    if (row >= grid_.rows()) return; // no filter row to move to
    enterCell(row, col);
}

void FilterGridEditor::choosePick(int column, const QString& item) {
    if (grid_.col() != column || !hasCurrent()) return;
    grid_.setText(grid_.row(), column, item);
}

bool FilterGridEditor::rightPress(int row, int col) {
    if (row < 1) row = 1;
    if (col < 1) col = 1;
    // Out-of-range rows enter no cell and leave the current cell as it was.
    if (row >= grid_.rows()) return false;
    enterCell(row, col);
    return true;
}

} // namespace evaluation
