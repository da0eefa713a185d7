#pragma once
// A grid of text cells with a fixed header row, cell colours and sorting: plain data that a
// FlexGridView shows. Cell colours are QBColor indexes (-1 = the grid's default).
//
// A grid filled anew for every run keeps its memory: a text is copied into the cell's own memory
// when that holds it, emptied cells and the cells of rows taken away keep theirs, and rows added
// later take those cells again (emptied only then).
//
// A row can also be appended as the values it is made from (appendRowOfValues): its cell texts are
// made from them only when something first reads or changes that row, so that rows dropped unread
// (a grid set back to its header row for every run) never have their texts made. Reading such a
// row writes its cells, so even the reading members of one grid are not for two threads at once.
//
// A result row of the evaluation (src/analysis/evaluation/result_rows.cpp) therefore reaches a grid
// in one of two ways, and each is worth keeping:
// - as values, for a grid whose header stands in the result table's order (the pool and the signal
//   evaluator, set back to their header row for every file and mostly read after the last): every
//   back-tested system appends a row to both, and nearly all of them are dropped unread. Keeping
//   them as values cut the time per file of "GO ... for all" with everything on by about 7 %
//   (bench/everything_on_bench) against formatting every row;
// - as texts (appendRow), for a grid whose header is not in the table's order (columns in another
//   order, other columns, any width): the row's texts are placed by that header. Rows go this way
//   only while a header differs from the table's, which no ordinary run has: keeping them as values
//   as well would keep a column map with every row and save nothing.
// The values belong to the writer, which the grid cannot name: RowValues is the writer's type behind
// an interface, and the writer finds its own again with one dynamic_cast per row appended (nothing
// against formatting a row).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class FlexGrid {
public:
    enum class SortOrder { Ascending, Descending };

    explicit FlexGrid(int rows = 2, int cols = 2, int fixedRows = 1, int fixedCols = 0);
    // A copy takes the cells, not the listener: the view listening belongs to the original. An
    // assignment keeps the target's listener and tells it of the new content.
    FlexGrid(const FlexGrid& other);
    FlexGrid(FlexGrid&& other) noexcept;
    FlexGrid& operator=(const FlexGrid& other);
    FlexGrid& operator=(FlexGrid&& other);
    ~FlexGrid();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Rows = n: grows with empty cells, or cuts the rows from n on.
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    // Cell access; reading outside the grid gives an empty text, writing outside is ignored
    // and answers false, as does a colour index outside -1..15.
    const QString& text(int row, int col) const;
    bool setText(int row, int col, const QString& text);
    bool setText(int row, int col, QLatin1StringView text);
    int foreColor(int row, int col) const;
    int backColor(int row, int col) const;
    bool setForeColor(int row, int col, int qbIndex);
    bool setBackColor(int row, int col, int qbIndex);
    // The cell's fore colour, back colour and text at once, as those three calls in that order give
    // them (a colour index outside -1..15 is left out); false outside the grid.
    bool setCell(int row, int col, const QString& text, int foreQb, int backQb);
    bool setCell(int row, int col, QLatin1StringView text, int foreQb, int backQb);
    // The text of one cell of a row appended whole: none (the cell stays empty), a string, or Latin-1
    // characters.
    struct CellText {
        const QString* string = nullptr;
        QLatin1StringView latin1;
        bool given = false;
    };
    // Appends a row and writes it in one go, as setRows(rows() + 1) and then setCell(row, c, text,
    // foreQb, backQb) for every column c whose texts[c] is given would (columns beyond texts stay
    // empty); the view hears of it once. Answers the new row's index. The current cell is left as
    // setRows leaves it.
    int appendRow(std::span<const CellText> texts, int foreQb, int backQb);
    // The values rows appended by appendRowOfValues are made from, kept by slot by whoever appends
    // them; the grid owns them from setRowValues on.
    class RowValues {
    public:
        virtual ~RowValues() = default;
        // The texts of the row kept at `slot`, as appendRow takes them; valid until the next call.
        virtual std::span<const CellText> rowTexts(std::size_t slot) = 0;
    };
    RowValues* rowValues() const { return rowValues_.get(); }
    // Takes `values` in place of the ones held; the rows of the old ones are made first.
    void setRowValues(std::unique_ptr<RowValues> values);
    // The slot whose values the next appendRowOfValues row is made from: the caller keeps the row's
    // values there before appending it. Slots are used again once no row waits to be made.
    std::size_t nextValuesSlot() const { return nextSlot_; }
    // Appends a row as appendRow(rowValues()->rowTexts(nextValuesSlot()), foreQb, backQb) would,
    // but makes its texts (and colours) only when the row is first read or changed; every reader
    // sees the row as appendRow would have written it. Rows cut away drop their values unmade.
    // Answers the new row's index.
    int appendRowOfValues(int foreQb, int backQb);
    // Whether a row waits to be made from its values (for tests).
    bool rowWaits(int row) const;
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }

    // The current cell, as the grid's Row and Col properties.
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int row) { row_ = row; }
    void setCol(int col) { col_ = col; }

    // Column width in pixels; -1 leaves it to the view.
    int colWidth(int col) const;
    void setColWidth(int col, int width);

    // Empties every cell's text and colour, keeping the shape.
    void clear();
    // Appends a row at the end and answers its index.
    int addRow();
    void removeRow(int row);

    // Sorts the rows below the fixed rows by one column: as numbers when both texts are numeric,
    // else as text (case-sensitive). Equal rows keep their order, in both directions.
    void sort(int col, SortOrder order);
    // The column whose header cell (row 0) holds exactly `header`; -1 when none does.
    int findColumnByHeader(const QString& header) const;
    // A number that is new whenever the header row's texts or the column count may have changed, and
    // that no other grid's header ever has: what is worked out from a header (where its columns
    // stand) holds while the stamp stays.
    uint64_t headerStamp() const { return headerStamp_; }

    // Tells a view what changed. Bulk work can be batched with beginUpdate()/endUpdate().
    using Listener = std::function<void(bool shapeChanged)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Called when the grid is destroyed, so that a view outliving it lets go of it. Like the
    // listener, it stays with this grid through copies and moves of content.
    void setGoneListener(std::function<void()> gone) { gone_ = std::move(gone); }
    void beginUpdate() { ++updateDepth_; }
    void endUpdate();

private:
    void copyContent(const FlexGrid& other);
    void moveContent(FlexGrid& other);
    size_t index(int row, int col) const { return static_cast<size_t>(row) * cols_ + col; }
    void changed(bool shape);
    void reshape(int rows, int cols);
    // Empties the cells from `first` to `last` (excluded), keeping their memory.
    void emptyCells(size_t first, size_t last) const;
    static void emptyCell(QString& cell);
    void headerChanged();
    // A cell's new text, in the cell's own memory where that holds it.
    static void writeText(QString& cell, const QString& text);
    static void writeText(QString& cell, QLatin1StringView text);
    // Adds the places of a row at the end, as setRows(rows() + 1) does but leaving the cells' texts
    // and colours to the caller, and answers where its cells start.
    size_t addRowPlaces();
    // Writes a row's cells from `first` on as appendRow does.
    void writeRow(size_t first, std::span<const CellText> texts, int foreQb, int backQb) const;
    // A row appended as values is made into its texts before anything reads or changes it.
    void makeRow(int row) const {
        if (waitingRows_ != 0 && static_cast<size_t>(row) < waiting_.size() && waiting_[row].slot >= 0)
            makeWaitingRow(row);
    }
    void makeWaitingRow(int row) const;
    void makeRows() const;
    // Rows from `row` on drop their values unmade.
    void dropWaitingFrom(int row);
    void forgetWaiting();

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
    // The cells row by row; behind the rows_ x cols_ cells of the grid, the cells that rows taken
    // away left, with whatever they held (nothing reads them; a row added empties them).
    // Rows waiting to be made from their values are made by reading members too.
    mutable std::vector<QString> cells_;
    mutable std::vector<int8_t> fore_;
    mutable std::vector<int8_t> back_;
    // Per row from row 0, the slot of the values a row waits to be made from (-1: made) and the
    // colours it is appended in; rows from waiting_.size() on are made.
    struct WaitingRow {
        int32_t slot = -1;
        int fore = -1;
        int back = -1;
    };
    mutable std::vector<WaitingRow> waiting_;
    mutable int waitingRows_ = 0;
    mutable std::size_t nextSlot_ = 0;
    std::unique_ptr<RowValues> rowValues_;
    std::vector<int> colWidths_;
    Listener listener_;
    std::function<void()> gone_;
    uint64_t headerStamp_ = 0;
    int updateDepth_ = 0;
    bool pendingChange_ = false;
    bool pendingShape_ = false;
    // What sorting works in, kept from sort to sort.
    struct SortScratch;
    std::unique_ptr<SortScratch> sortScratch_;
};
