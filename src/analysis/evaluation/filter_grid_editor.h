#pragma once
// Editing the result filter's grid in place, without a display: adding and removing rows, the
// current cell with its colour and undo text, and the keys that work on the whole text of the
// current cell (the grid has no caret).
#include <QString>
#include <functional>

class FlexGrid;

namespace evaluation {

class FilterGridEditor {
public:
    // Colour of the current cell and of a left cell that holds text (the palette's light yellow);
    // a cell left empty goes back to the grid's own background.
    static constexpr int kEditColour = 14;
    static constexpr int kBackground = -1;

    explicit FilterGridEditor(FlexGrid& grid) : grid_(grid) {}

    // A new last row whose topic is `topic` (black on light grey); the other cells stay empty.
    void appendTopicRow(const QString& topic);
    // A new last row with five empty cells.
    void AddFilterGridRow();

    // A left click on the grid: the row the Del Row button removes.
    void rememberClick(int row) { clickedRow_ = row; }
    // Del Row: removes the clicked row when it is a filter row and another filter row remains.
    // False (the caller beeps) when nothing was removed.
    bool removeClickedRow();
    // The menu's "Delete a Row" on the current row. With fewer than two filter rows nothing
    // happens; a row holding data is removed only when `confirm` answers yes to the question.
    void DeleteFilterGridRow(const std::function<bool(const QString& question)>& confirm);
    // The question asked before a row holding data is removed.
    static QString deleteQuestion(int row);

    // A cell becomes current: painted for editing, the undo text emptied. The cell that was current
    // is left first.
    void enterCell(int row, int col);
    // The current cell is left: painted back when it is empty.
    void leaveCell();

    void keyDelete();    // the text becomes the undo text; the cell is emptied
    void keyBackspace(); // the last character goes
    void keyEscape();    // the undo text comes back, when there is one
    // Adds the character to the current cell's text. False only when the character is refused: the
    // text would then hold a double quote together with a comma, or begin with one, which no filter
    // file can hold.
    bool typeChar(QChar c);
    // Enter: the next cell to the right, else column 1 of the next row (row 1 after the last).
    void MoveToNextFilterCell();
    // A pick list's item for the cell of `column`: written only while that column is current.
    void choosePick(int column, const QString& item);
    // A right mouse press: the pressed cell becomes current (column 0 counts as 1, the header row
    // as row 1). False when that row does not exist.
    bool rightPress(int row, int col);

    const QString& undoText() const { return undo_; }
    int clickedRow() const { return clickedRow_; }

private:
    bool hasCurrent() const;
    FlexGrid& grid_;
    QString undo_;
    int clickedRow_ = -1;
    bool entered_ = false;
};

} // namespace evaluation
