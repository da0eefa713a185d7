/*
 * Tests FlexGrid, a table of text cells with per-cell palette colours, column widths, a current
 * cell, fixed header rows, a sort and a header stamp. It also tests FlexGridModel and
 * FlexGridView, which show the grid through Qt's model/view classes. The grid tells one listener
 * of each change, with a flag marking a change of shape, and beginUpdate/endUpdate batch those
 * notices into one. The model does not follow a notice at once; it posts itself a refresh, so
 * tests call sendPostedEvents before checking what a view sees. Several tests compare constData
 * pointers to show that cells keep and reuse their string memory across cuts, clears and rewrites.
 */
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "platform/qb_color.h"
#include <QCoreApplication>
#include <QFont>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

namespace {

// A grid whose every cell holds "r,c", so any moved or lost cell shows.
FlexGrid labelledGrid(int rows, int cols, int fixedRows = 1) {
    FlexGrid g(rows, cols, fixedRows, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setText(r, c, QString("%1,%2").arg(r).arg(c));
    return g;
}

// Reads one column from fromRow down as a list, so whole columns can be compared at once; a
// fromRow of 1 skips the header.
QStringList column(const FlexGrid& g, int col, int fromRow = 0) {
    QStringList out;
    for (int r = fromRow; r < g.rows(); ++r)
        out << g.text(r, col);
    return out;
}

} // namespace

// ---- shape -----------------------------------------------------------------------------------

struct RowsCase {
    const char* name;
    std::vector<int> steps; // Rows = n, in order, on a 3 x 2 labelled grid
    int rows;
    QStringList column0; // expected texts of column 0 afterwards
};

class FlexGridRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(FlexGridRows, GrowsWithEmptyCellsAndCuts) {
    const RowsCase& c = GetParam();
    FlexGrid g = labelledGrid(3, 2);
    for (int n : c.steps)
        g.setRows(n);
    EXPECT_EQ(g.rows(), c.rows);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(column(g, 0), c.column0);
    // Every cell of the grid's rows is checked, including rows added after the original three.
    for (int r = 0; r < g.rows(); ++r) {
        // A column 1 cell keeps its label only where column 0 kept its label. Rows past the
        // original three, and rows cut and grown back, must read empty and carry no colour (-1).
        const bool kept = r < 3 && !c.column0[r].isEmpty();
        EXPECT_EQ(g.text(r, 1), kept ? QString("%1,1").arg(r) : QString()) << "row " << r;
        EXPECT_EQ(g.foreColor(r, 1), -1);
    }
}

// CutThenGrow shows that a cut is final: rows 1 and 2 come back empty and are not restored. A
// negative count clamps to zero rows.
INSTANTIATE_TEST_SUITE_P(Cases, FlexGridRows,
                         ::testing::Values(RowsCase{"Same", {3}, 3, {"0,0", "1,0", "2,0"}},
                                           RowsCase{"Grow", {5}, 5, {"0,0", "1,0", "2,0", "", ""}},
                                           RowsCase{"CutToHeader", {1}, 1, {"0,0"}},
                                           RowsCase{"CutThenGrowLosesTheCutRows", {1, 3}, 3, {"0,0", "", ""}},
                                           RowsCase{"Zero", {0}, 0, {}},
                                           RowsCase{"NegativeIsZero", {-4}, 0, {}},
                                           RowsCase{"CutMiddle", {2, 4}, 4, {"0,0", "1,0", "", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changing the column count keeps the text, colours and widths of the surviving columns. New
// columns read empty with width -1, and a cut column returns empty when the grid grows again.
TEST(FlexGridShape, ColsKeepCellsInPlace) {
    FlexGrid g = labelledGrid(3, 3);
    g.setColWidth(1, 80);
    g.setForeColor(2, 1, 12);
    g.setCols(5);
    EXPECT_EQ(g.text(2, 1), "2,1");
    EXPECT_EQ(g.text(2, 2), "2,2");
    EXPECT_EQ(g.text(2, 3), "");
    EXPECT_EQ(g.foreColor(2, 1), 12);
    EXPECT_EQ(g.colWidth(1), 80);
    EXPECT_EQ(g.colWidth(4), -1);
    g.setCols(2);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(column(g, 1), QStringList({"0,1", "1,1", "2,1"}));
    EXPECT_EQ(g.text(0, 2), "");
    g.setCols(3);
    EXPECT_EQ(g.text(0, 2), "") << "a cut column comes back empty";
}

// With the current cell at (5,3), cutting to 2 rows and 2 columns clamps it to the last remaining
// row and column, (1,1).
TEST(FlexGridShape, CurrentCellStaysInsideAfterCut) {
    FlexGrid g = labelledGrid(6, 4);
    g.setRow(5);
    g.setCol(3);
    g.setRows(2);
    g.setCols(2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
}

// addRow returns the new row's index, here 3, which was the old row count. removeRow shifts later
// rows up together with their colours, so old row 2's back colour 7 ends up at row 1. Indexes
// outside the rows (3 after the removal, and -1) are ignored.
TEST(FlexGridShape, AddAndRemoveRows) {
    FlexGrid g = labelledGrid(3, 2);
    g.setBackColor(2, 0, 7);
    EXPECT_EQ(g.addRow(), 3);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(3, 0), "");
    g.removeRow(1);
    EXPECT_EQ(column(g, 0), QStringList({"0,0", "2,0", ""}));
    EXPECT_EQ(g.backColor(1, 0), 7) << "colours move with their row";
    g.removeRow(3);
    g.removeRow(-1);
    EXPECT_EQ(g.rows(), 3);
}

// clear resets text and colours in every cell, the header included, but keeps the shape and the
// column widths.
TEST(FlexGridShape, ClearEmptiesTextAndColourKeepsShape) {
    FlexGrid g = labelledGrid(3, 2);
    g.setForeColor(1, 1, 4);
    g.setBackColor(0, 0, 7);
    g.setColWidth(0, 50);
    g.clear();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(g.text(r, c), "");
            EXPECT_EQ(g.foreColor(r, c), -1);
            EXPECT_EQ(g.backColor(r, c), -1);
        }
    EXPECT_EQ(g.colWidth(0), 50);
}

// A grid filled anew for every run keeps its cells' memory: rows cut, emptied or removed leave their
// cells behind, and the rows added again take them back, empty and without colours; a text written
// into such a cell, as a string or as Latin-1 characters, lands in the memory the cell has.
TEST(FlexGridShape, RowsFilledAgainReuseTheirCellsMemory) {
    struct Case {
        const char* what;
        std::function<void(FlexGrid&)> emptyAndRefill;
    };
    const Case cases[] = {
        {"cut and grown",
         [](FlexGrid& g) {
             g.setRows(1);
             g.setRows(4);
         }},
        {"cleared", [](FlexGrid& g) { g.clear(); }},
        {"rows removed and added",
         [](FlexGrid& g) {
             for (int i = 0; i < 3; ++i)
                 g.removeRow(1);
             for (int i = 0; i < 3; ++i)
                 g.addRow();
         }},
    };
    for (const Case& c : cases) {
        // Rows 1 to 3 get long first texts and a colour, and each cell's buffer address is
        // recorded.
        FlexGrid g(4, 2);
        std::vector<const QChar*> memory;
        for (int r = 1; r < 4; ++r)
            for (int col = 0; col < 2; ++col) {
                g.setText(r, col, QString("a first text of some length %1").arg(r * 10 + col));
                g.setForeColor(r, col, 4);
                memory.push_back(g.text(r, col).constData());
            }
        // Every way of emptying ends with four rows again, so the same cells can be written over.
        c.emptyAndRefill(g);
        ASSERT_EQ(g.rows(), 4) << c.what;
        std::vector<const QChar*> again;
        for (int r = 1; r < 4; ++r)
            for (int col = 0; col < 2; ++col) {
                EXPECT_EQ(g.text(r, col), "") << c.what;
                EXPECT_EQ(g.foreColor(r, col), -1) << c.what;
                if (col == 0)
                    g.setText(r, col, QString("again %1").arg(r));
                else
                    g.setText(r, col, QLatin1StringView(" 1.5"));
                again.push_back(g.text(r, col).constData());
                // Each rewritten cell must keep the capacity of its first, longer text, which is
                // at least 30 characters.
                EXPECT_GE(g.text(r, col).capacity(), 30) << c.what;
            }
        // Sorting both pointer lists compares them as sets: a buffer may come back in a different
        // cell, but no buffer is new and none is lost.
        std::sort(memory.begin(), memory.end());
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, memory) << c.what;
        EXPECT_EQ(g.text(2, 0), "again 2") << c.what;
        EXPECT_EQ(g.text(3, 1), " 1.5") << c.what;
    }
}

// A row appended whole is the row setRows and one setCell per given text make, whatever the grid
// held before: cells of rows cut behind it (emptied where no text is given), cells whose string is
// shared elsewhere, no rows at all (the header row is written), colours outside -1..15, fewer texts
// than columns. The view hears of it once, as of a change of shape.
TEST(FlexGridShape, RowAppendedWholeIsTheRowWrittenCellByCell) {
    // The caller's string must be unchanged after the grid writes into cells that once shared its
    // buffer.
    const QString shared = QStringLiteral("a text shared with the caller");
    struct Case {
        const char* what;
        int rows;
        std::function<void(FlexGrid&)> before;
        int fore, back;
        int texts;
    };
    // Each case sets the starting row count of a four-column grid, a preparing step, the fore and
    // back colours for the new row, and how many of the four entries are passed.
    const Case cases[] = {
        {"fresh rows", 2, [](FlexGrid&) {}, 0, 7, 4},
        {"rows cut behind the grid", 3,
         [](FlexGrid& g) {
             for (int c = 0; c < g.cols(); ++c)
                 g.setCell(2, c, QString("stale text %1").arg(c), 3, 5);
             g.setRows(2);
         },
         0, 7, 4},
        {"cells shared elsewhere", 3,
         [&shared](FlexGrid& g) {
             for (int c = 0; c < g.cols(); ++c)
                 g.setText(2, c, shared);
             g.removeRow(2);
         },
         2, 12, 4},
        {"no rows", 0, [](FlexGrid&) {}, 0, 7, 4},
        {"colours outside", 2, [](FlexGrid&) {}, 16, -2, 4},
        {"fewer texts than columns", 2, [](FlexGrid&) {}, 1, 1, 2},
    };
    const QString longText = QStringLiteral("a string longer than any cell held before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both made alike (a copy would not take the cells behind the grid).
        FlexGrid expected(c.rows, 4), actual(c.rows, 4);
        for (FlexGrid* g : {&expected, &actual}) {
            c.before(*g);
            // The current cell is set alike in both grids, so any difference appendRow makes to it
            // shows in the final comparison.
            g->setRow(0);
            g->setCol(0);
        }
        const int rowsBefore = actual.rows();
        // Column 1 gets no text: it stays empty.
        const FlexGrid::CellText all[] = {{&longText, {}, true},
                                          {},
                                          {nullptr, QLatin1StringView(" -12.5"), true},
                                          {nullptr, QLatin1StringView(""), true}};
        // The span takes the first c.texts entries; with 2, only the long string and the empty
        // entry are passed, and columns 2 and 3 get nothing.
        const std::span<const FlexGrid::CellText> texts(all, static_cast<size_t>(c.texts));
        std::vector<bool> heard;
        actual.setListener([&](bool shape) { heard.push_back(shape); });
        const uint64_t stamp = actual.headerStamp();
        // The expected grid grows by one row and then takes one setCell per given entry: a string
        // entry through the QString overload, the others through the Latin-1 one.
        const int row = actual.appendRow(texts, c.fore, c.back);
        expected.setRows(expected.rows() + 1);
        for (size_t col = 0; col < texts.size(); ++col) {
            // An entry not given, as the default CellText is, writes nothing, so its cell stays as
            // the new row left it.
            if (!texts[col].given) continue;
            if (texts[col].string)
                expected.setCell(row, static_cast<int>(col), *texts[col].string, c.fore, c.back);
            else
                expected.setCell(row, static_cast<int>(col), texts[col].latin1, c.fore, c.back);
        }
        EXPECT_EQ(row, rowsBefore);
        // However many cells are written, the listener hears exactly one notice, flagged as a
        // change of shape.
        EXPECT_EQ(heard, std::vector<bool>({true}));
        EXPECT_EQ(actual.headerStamp() != stamp, c.rows == 0) << "only a new header row changes the stamp";
        ASSERT_EQ(actual.rows(), expected.rows());
        for (int r = 0; r < expected.rows(); ++r)
            for (int col = 0; col < expected.cols(); ++col) {
                EXPECT_EQ(actual.text(r, col), expected.text(r, col)) << r << "," << col;
                EXPECT_EQ(actual.foreColor(r, col), expected.foreColor(r, col)) << r << "," << col;
                EXPECT_EQ(actual.backColor(r, col), expected.backColor(r, col)) << r << "," << col;
            }
        EXPECT_EQ(actual.row(), expected.row());
        EXPECT_EQ(actual.col(), expected.col());
        EXPECT_EQ(shared, QStringLiteral("a text shared with the caller"));
    }
}

// A cell keeps what was written into it, whatever happens to the string it came from, and a copy
// of the grid has the same cells and no more.
TEST(FlexGridShape, CellsHoldTheirOwnTexts) {
    // Three rows and one column, written in rows 1 and 2.
    FlexGrid g(3, 1);
    g.setText(1, 0, "a text long enough");
    QString source = "short";
    g.setText(1, 0, source);
    // Changing the source after the write must not reach the cell, so the cell cannot depend on
    // the source's buffer.
    source[0] = QLatin1Char('S');
    source.append(" and longer");
    EXPECT_EQ(g.text(1, 0), "short");
    // Writing a cell's own text back into it must leave that text intact.
    g.setText(1, 0, g.text(1, 0));
    EXPECT_EQ(g.text(1, 0), "short");
    // Latin-1 bytes are widened one character per byte, which gives the same text as the UTF-8
    // form of those characters.
    g.setText(2, 0, QLatin1StringView("\xe9t\xe9"));
    EXPECT_EQ(g.text(2, 0), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    g.setRows(2);
    // Row 2 was cut before the copy, so the copy does not bring back cut cells: grown to three
    // rows, it reads row 2 empty.
    const FlexGrid copy = g;
    EXPECT_EQ(copy.rows(), 2);
    EXPECT_EQ(copy.text(1, 0), "short");
    FlexGrid grown = copy;
    grown.setRows(3);
    EXPECT_EQ(grown.text(2, 0), "");
}

// A text written over a cell, one cell at a time or in a row appended whole, is that text whatever
// the cell held: nothing, an empty text that keeps its memory, a text longer, as long or shorter,
// a text shared with a string outside the grid (which keeps its own text), the very text given, or
// characters of the same memory, more of them or others. A cell of its own memory keeps that memory
// for any text that fits in it, and for an empty one.
TEST(FlexGridCells, TextWrittenOverEveryKindOfCellIsTheTextGiven) {
    const QString outside = QStringLiteral(" 77.5");
    const QString made = QString::fromLatin1("Hold");
    static const QChar raw[] = {u'S', u'e', u'l', u'l', u's'};
    // fromRawData wraps the static array without copying, so any cell that took this string would
    // point into memory the grid does not own.
    const QString rawFive = QString::fromRawData(raw, 5);
    struct Before {
        const char* what;
        std::function<void(FlexGrid&, int row)> make;
        // ownMemory marks the states in which the cell holds a buffer of its own, whose address
        // must survive any write that fits in it.
        bool ownMemory;
    };
    const Before befores[] = {
        {"never written", [](FlexGrid&, int) {}, false},
        {"emptied",
         [](FlexGrid& g, int r) {
             g.setText(r, 0, QStringLiteral("a text of some length")), g.setText(r, 0, QString());
         },
         true},
        {"longer", [](FlexGrid& g, int r) { g.setText(r, 0, QLatin1StringView(" 123456.789")); }, true},
        {"as long", [](FlexGrid& g, int r) { g.setText(r, 0, QLatin1StringView(" 99.9")); }, true},
        {"shorter", [](FlexGrid& g, int r) { g.setText(r, 0, QLatin1StringView("-1")); }, true},
        {"shared outside", [&outside](FlexGrid& g, int r) { g.setText(r, 0, outside); }, false},
        {"shared with a made string", [&made](FlexGrid& g, int r) { g.setText(r, 0, made); }, false},
        {"shared raw characters", [&rawFive](FlexGrid& g, int r) { g.setText(r, 0, rawFive); }, false},
    };
    const QString null;
    const QString empty = QStringLiteral("");
    const QString word = QStringLiteral("Buy");
    const QString rawThree = QString::fromRawData(raw, 3);
    // Three characters starting one place into the array: raw data that does not start where the
    // array does.
    const QString rawLater = QString::fromRawData(raw + 1, 3);
    struct Text {
        const char* what;
        FlexGrid::CellText text;
        QString expected;
    };
    // A string entry points at a QString, a Latin-1 entry has no pointer, and the default entry
    // gives nothing. Null and empty inputs alike read back as an empty QString.
    const Text texts[] = {
        {"null string", {&null, {}, true}, QString()},
        {"empty string", {&empty, {}, true}, QString()},
        {"string", {&word, {}, true}, QStringLiteral("Buy")},
        {"made string", {&made, {}, true}, QStringLiteral("Hold")},
        {"raw characters", {&rawFive, {}, true}, QStringLiteral("Sells")},
        {"fewer raw characters", {&rawThree, {}, true}, QStringLiteral("Sel")},
        {"raw characters further on", {&rawLater, {}, true}, QStringLiteral("ell")},
        {"no characters", {nullptr, QLatin1StringView(""), true}, QString()},
        {"as many characters", {nullptr, QLatin1StringView(" 12.5"), true}, QStringLiteral(" 12.5")},
        {"fewer characters", {nullptr, QLatin1StringView(" 7"), true}, QStringLiteral(" 7")},
        {"more characters", {nullptr, QLatin1StringView("-1234.5678"), true}, QStringLiteral("-1234.5678")},
        {"no text", {}, QString()},
    };
    for (const Before& before : befores)
        for (const Text& t : texts)
            for (bool whole : {false, true}) {
                SCOPED_TRACE(std::string(before.what) + ", " + t.what +
                             (whole ? ", row appended" : ", one cell"));
                FlexGrid g(1, 1);
                // The cell is the one a row cut behind the grid left, taken again by the row added.
                g.setRows(2);
                before.make(g, 1);
                // The capacity and buffer are recorded before the cut, to check afterwards that a
                // text that fits landed in the same memory.
                const qsizetype capacity = g.text(1, 0).capacity();
                const QChar* memory = g.text(1, 0).constData();
                g.setRows(1);
                if (whole) {
                    g.appendRow(std::span(&t.text, 1), 2, 3);
                } else {
                    g.setRows(2);
                    if (t.text.string)
                        g.setText(1, 0, *t.text.string);
                    else if (t.text.given)
                        g.setText(1, 0, t.text.latin1);
                }
                EXPECT_EQ(g.text(1, 0), t.expected);
                EXPECT_EQ(g.text(1, 0).size(), t.expected.size());
                // The pointer check applies only where the cell had its own memory and the new
                // text fits its capacity; shared or never-written cells may get new memory.
                if (before.ownMemory && t.expected.size() <= capacity) {
                    EXPECT_EQ(g.text(1, 0).constData(), memory);
                }
                // None of the strings the grid wrote from, or once shared memory with, may have
                // changed.
                EXPECT_EQ(outside, QStringLiteral(" 77.5"));
                EXPECT_EQ(word, QStringLiteral("Buy"));
                EXPECT_EQ(made, QStringLiteral("Hold"));
                EXPECT_EQ(rawFive, QStringLiteral("Sells"));
            }
}

// Latin-1 characters copied into a cell's own memory are widened in groups: a text of every length
// from none to well past the groups, of characters low and high, written over a cell that
// held a longer, an as long or a shorter text in memory of its own, one cell at a time or in a row
// appended whole, is the text the plain conversion gives, and the characters before the cell's end
// that the text does not reach are gone.
TEST(FlexGridCells, Latin1TextsOfEveryLengthAreThePlainConversion) {
    std::string bytes;
    for (int i = 0; i < 48; ++i)
        bytes.push_back(static_cast<char>(i * 37 + 11)); // bytes of both halves, 0x80 and above too
    // Each length from 0 to 40 is written over a cell holding 0, half as many, as many, one more
    // or 44 characters. The new text therefore both overruns and falls short of the old contents.
    for (qsizetype length = 0; length <= 40; ++length)
        for (qsizetype before : {qsizetype(0), length / 2, length, length + 1, qsizetype(44)})
            for (bool whole : {false, true}) {
                SCOPED_TRACE(std::to_string(length) + " over " + std::to_string(before) +
                             (whole ? ", row appended" : ", one cell"));
                const QLatin1StringView text(bytes.data() + 3, length);
                FlexGrid g(2, 1);
                // A cell of memory of its own for 48 characters, holding `before` of them.
                g.setText(1, 0, QLatin1StringView(bytes.data(), 48));
                g.setText(1, 0, QLatin1StringView(bytes.data() + 1, before));
                const QChar* memory = g.text(1, 0).constData();
                if (whole) {
                    g.setRows(1);
                    const FlexGrid::CellText cell{nullptr, text, true};
                    g.appendRow(std::span(&cell, 1), -1, -1);
                } else {
                    g.setText(1, 0, text);
                }
                // Comparing the whole string and its size shows that no characters of the earlier,
                // longer text remain past the new length.
                ASSERT_EQ(g.text(1, 0), QString::fromLatin1(text.data(), length));
                ASSERT_EQ(g.text(1, 0).size(), length);
                // Both write paths must reuse the cell's buffer, since at most 40 characters
                // always fit in its 48.
                EXPECT_EQ(g.text(1, 0).constData(), memory);
            }
}

// ---- cell access -----------------------------------------------------------------------------

struct Cell {
    int row, col;
};

class FlexGridOutside : public ::testing::TestWithParam<Cell> {};

// On a 3 x 2 grid, any cell outside the rows and columns reads as empty text with colour -1.
// Writes there return false and change neither the shape nor the contents.
TEST_P(FlexGridOutside, ReadsEmptyAndIgnoresWrites) {
    const Cell c = GetParam();
    FlexGrid g = labelledGrid(3, 2);
    EXPECT_FALSE(g.contains(c.row, c.col));
    EXPECT_EQ(g.text(c.row, c.col), "");
    EXPECT_FALSE(g.setText(c.row, c.col, "x"));
    EXPECT_FALSE(g.setForeColor(c.row, c.col, 1));
    EXPECT_FALSE(g.setBackColor(c.row, c.col, 1));
    EXPECT_EQ(g.foreColor(c.row, c.col), -1);
    EXPECT_EQ(g.backColor(c.row, c.col), -1);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 2);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(column(g, 0)[r], QString("%1,0").arg(r));
}

// The cases cover row 3, column 2, negative indexes, a cell far outside and the corner just past
// both ends.
INSTANTIATE_TEST_SUITE_P(Cells, FlexGridOutside,
                         ::testing::Values(Cell{3, 0}, Cell{0, 2}, Cell{-1, 0}, Cell{0, -1}, Cell{100, 100},
                                           Cell{3, 2}));

// Colours are palette indexes 0 to 15, and -1 means the default. A value outside that range is
// refused with false and leaves the earlier colour, 0, in place.
TEST(FlexGridCells, TextAndColoursPerCell) {
    FlexGrid g(3, 3);
    EXPECT_TRUE(g.setText(2, 1, "abc"));
    EXPECT_TRUE(g.setForeColor(2, 1, 0));
    EXPECT_TRUE(g.setBackColor(2, 1, 7));
    EXPECT_EQ(g.text(2, 1), "abc");
    EXPECT_EQ(g.foreColor(2, 1), 0);
    EXPECT_EQ(g.backColor(2, 1), 7);
    EXPECT_EQ(g.foreColor(2, 2), -1);
    EXPECT_EQ(g.backColor(1, 1), -1);
    // Palette indexes only; -1 returns the cell to the default.
    EXPECT_FALSE(g.setForeColor(2, 1, 16));
    EXPECT_FALSE(g.setBackColor(2, 1, -2));
    EXPECT_EQ(g.foreColor(2, 1), 0);
    EXPECT_TRUE(g.setBackColor(2, 1, -1));
    EXPECT_EQ(g.backColor(2, 1), -1);
}

// A cell's colours and text at once give what the three calls give one after the other: colours
// outside the palette left out, nothing outside the grid, the same change notices and header stamp.
TEST(FlexGridCells, ColoursAndTextAtOnceAsTheThreeCalls) {
    struct Case {
        int row, col, fore, back;
    };
    // The cases cover colours outside the palette (16 and -2), a header-row cell (row 0, which
    // renews the stamp), a row outside the grid (3) and a negative column.
    const Case cases[] = {{2, 1, 0, 7}, {1, 2, 16, 3}, {2, 0, 4, -2},
                          {0, 1, 5, 6}, {3, 0, 1, 1},  {1, -1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " " << c.fore << "/" << c.back);
        // Form 0 writes a QString and form 1 a Latin-1 view, so both setCell overloads are
        // checked.
        for (int form = 0; form < 2; ++form) {
            FlexGrid apart = labelledGrid(3, 3);
            // Fore colour 9 is set first, so a fore colour outside the palette given later must
            // leave 9 in place rather than reset it.
            apart.setForeColor(c.row, c.col, 9);
            // atOnce is copied before any listener is set, so each grid counts only the notices of
            // its own writes.
            FlexGrid atOnce = apart;
            int toldApart = 0, toldAtOnce = 0;
            apart.setListener([&](bool) { ++toldApart; });
            atOnce.setListener([&](bool) { ++toldAtOnce; });
            const uint64_t stamp = atOnce.headerStamp();
            // Both sides batch their writes, so the counts compare the notices that endUpdate
            // sends.
            apart.beginUpdate();
            apart.setForeColor(c.row, c.col, c.fore);
            apart.setBackColor(c.row, c.col, c.back);
            const bool wrote = form == 0 ? apart.setText(c.row, c.col, QString("new"))
                                         : apart.setText(c.row, c.col, QLatin1StringView("new"));
            apart.endUpdate();
            atOnce.beginUpdate();
            EXPECT_EQ(form == 0 ? atOnce.setCell(c.row, c.col, QString("new"), c.fore, c.back)
                                : atOnce.setCell(c.row, c.col, QLatin1StringView("new"), c.fore, c.back),
                      wrote);
            atOnce.endUpdate();
            EXPECT_EQ(toldAtOnce, toldApart);
            // The stamp changes only when a header cell was actually written: row 0 inside the
            // grid.
            EXPECT_EQ(atOnce.headerStamp() != stamp, c.row == 0 && wrote);
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col) {
                    EXPECT_EQ(atOnce.text(r, col), apart.text(r, col));
                    EXPECT_EQ(atOnce.foreColor(r, col), apart.foreColor(r, col));
                    EXPECT_EQ(atOnce.backColor(r, col), apart.backColor(r, col));
                }
        }
    }
}

// ---- sort ------------------------------------------------------------------------------------

struct SortCase {
    const char* name;
    QStringList keys; // column 0 of the data rows, top to bottom
    FlexGrid::SortOrder order;
    QStringList sorted;
};

class FlexGridSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(FlexGridSort, OrdersDataRowsAndMovesWholeRows) {
    const SortCase& c = GetParam();
    // Each data row's tag in column 1 records its key and its original index, and column 2 carries
    // a colour derived from that index.
    const int n = static_cast<int>(c.keys.size());
    // n data rows sit under one fixed header row, so the sort must leave row 0 alone.
    FlexGrid g(n + 1, 3, 1, 0);
    g.setText(0, 0, "Key");
    g.setText(0, 1, "Tag");
    for (int i = 0; i < n; ++i) {
        g.setText(i + 1, 0, c.keys[i]);
        g.setText(i + 1, 1, c.keys[i] + "#" + QString::number(i));
        g.setForeColor(i + 1, 2, i % 16);
    }
    g.sort(0, c.order);
    EXPECT_EQ(column(g, 0, 1), c.sorted);
    EXPECT_EQ(g.text(0, 0), "Key");
    // Every row moved as a whole: its tag and colour still belong to its key.
    for (int r = 1; r <= n; ++r) {
        const QString tag = g.text(r, 1);
        ASSERT_TRUE(tag.startsWith(g.text(r, 0) + "#")) << tag.toStdString();
        // The colour is worked out again from the index after '#', which shows that column 2 moved
        // with columns 0 and 1.
        EXPECT_EQ(g.foreColor(r, 2), tag.section('#', -1).toInt() % 16);
    }
}

using SO = FlexGrid::SortOrder;
// The cases show the comparison. Texts that read as numbers compare as numbers, including the
// forms " 12" and " .5". Other texts compare with case, capitals first. Here 9 and 10 come before
// the words. Empty cells count as text and sort first. Equal keys keep their top-to-bottom order
// in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlexGridSort,
    ::testing::Values(
        SortCase{"NumbersAsNumbers",
                 {"10", "9", "100", "-1.5", "2"},
                 SO::Ascending,
                 {"-1.5", "2", "9", "10", "100"}},
        SortCase{"NumbersDescending",
                 {"10", "9", "100", "-1.5", "2"},
                 SO::Descending,
                 {"100", "10", "9", "2", "-1.5"}},
        SortCase{
            "NumbersInRuntimeForm", {" 12", "-3", " .5", " 5"}, SO::Ascending, {"-3", " .5", " 5", " 12"}},
        SortCase{"TextCaseSensitive", {"b", "a", "B", "A"}, SO::Ascending, {"A", "B", "a", "b"}},
        SortCase{"TextDescending", {"pear", "apple", "fig"}, SO::Descending, {"pear", "fig", "apple"}},
        SortCase{"NumbersBeforeTextWhenTheyCompareSo",
                 {"Zed", "10", "9", "Alpha"},
                 SO::Ascending,
                 {"9", "10", "Alpha", "Zed"}},
        SortCase{"EmptyCellsAsText", {"5", "", "1"}, SO::Ascending, {"", "1", "5"}},
        SortCase{"EqualKeysKeepOrderAscending",
                 {"2", "1", "2", "1", "2"},
                 SO::Ascending,
                 {"1", "1", "2", "2", "2"}},
        SortCase{"EqualKeysKeepOrderDescending",
                 {"2", "1", "2", "1", "2"},
                 SO::Descending,
                 {"2", "2", "2", "1", "1"}},
        SortCase{"OneRow", {"x"}, SO::Descending, {"x"}}, SortCase{"NoRows", {}, SO::Ascending, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlexGridSortStability, EqualKeysKeepTheirTopToBottomOrderInBothDirections) {
    for (SO order : {SO::Ascending, SO::Descending}) {
        FlexGrid g(7, 2);
        // Four keys are equal as numbers in different text forms, and there are two 3s. The sort
        // must treat equal keys as equal and keep their original order.
        const QStringList keys = {"1", "1.0", "3", " 1", "3", "01"};
        for (int i = 0; i < 6; ++i) {
            g.setText(i + 1, 0, keys[i]);
            g.setText(i + 1, 1, QString::number(i));
        }
        g.sort(0, order);
        const QStringList ones = {"0", "1", "3", "5"}; // 1, 1.0, " 1" and 01 are all the number 1
        const QStringList threes = {"2", "4"};
        EXPECT_EQ(column(g, 1, 1), order == SO::Ascending ? ones + threes : threes + ones);
    }
}

TEST(FlexGridSortFixedRows, FixedRowsStayAndOnlyDataRowsMove) {
    // With two fixed rows, rows 0 and 1 ("zz" and "0") stay in place and only rows 2 to 5 are
    // sorted.
    FlexGrid g(6, 1, 2, 0);
    const QStringList texts = {"zz", "0", "5", "3", "4", "1"};
    for (int r = 0; r < 6; ++r)
        g.setText(r, 0, texts[r]);
    g.sort(0, SO::Ascending);
    EXPECT_EQ(column(g, 0), QStringList({"zz", "0", "1", "3", "4", "5"}));
    g.sort(0, SO::Descending);
    EXPECT_EQ(column(g, 0), QStringList({"zz", "0", "5", "4", "3", "1"}));
}

// A column index outside the grid, past the end or negative, makes sort change nothing.
TEST(FlexGridSortFixedRows, ColumnOutsideLeavesGridAlone) {
    FlexGrid g = labelledGrid(4, 2);
    g.sort(2, SO::Descending);
    g.sort(-1, SO::Descending);
    EXPECT_EQ(column(g, 0), QStringList({"0,0", "1,0", "2,0", "3,0"}));
}

// A mix whose pairwise comparisons form a cycle (9 < 10 as numbers, "10" < "1x" and "1x" < "9" as
// text) has no true order; the sort must still end with the same rows, none lost or doubled.
TEST(FlexGridSortMixed, CyclicMixKeepsEveryRow) {
    // Both lists are sorted as plain strings and must then match. This shows the sort only
    // reordered the rows, even though its comparison is not consistent.
    const QStringList keys = {"10", "1x", "9", "10", "abc", "9", "1x", "-2", "", "Zed"};
    for (SO order : {SO::Ascending, SO::Descending}) {
        FlexGrid g(static_cast<int>(keys.size()) + 1, 1);
        for (int i = 0; i < keys.size(); ++i)
            g.setText(i + 1, 0, keys[i]);
        g.sort(0, order);
        QStringList after = column(g, 0, 1);
        QStringList before = keys;
        after.sort();
        before.sort();
        EXPECT_EQ(after, before);
    }
}

// ---- header lookup ---------------------------------------------------------------------------

struct HeaderCase {
    const char* wanted;
    int col;
};

class FlexGridHeader : public ::testing::TestWithParam<HeaderCase> {};

// The lookup matches the whole header text exactly and with case, in row 0 only. "Rank" finds
// column 3, not the padded "Rank   " in column 2. "System" is no prefix match, and "Hidden" in row
// 1 is never found.
TEST_P(FlexGridHeader, WholeTextOfRowZeroOnly) {
    FlexGrid g(3, 5);
    const QStringList headers = {"Ticker", "SystemName", "Rank   ", "Rank", "Date"};
    for (int c = 0; c < 5; ++c)
        g.setText(0, c, headers[c]);
    g.setText(1, 0, "Hidden");
    EXPECT_EQ(g.findColumnByHeader(QString::fromLatin1(GetParam().wanted)), GetParam().col);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlexGridHeader,
                         ::testing::Values(HeaderCase{"Ticker", 0}, HeaderCase{"SystemName", 1},
                                           HeaderCase{"Rank", 3}, HeaderCase{"Rank   ", 2},
                                           HeaderCase{"System", -1}, HeaderCase{"ticker", -1},
                                           HeaderCase{" Date", -1}, HeaderCase{"Hidden", -1}));

TEST(FlexGridHeaderEmpty, NoRowsFindsNothing) {
    FlexGrid g(0, 3);
    // With no rows there is no header, so even an empty name gives -1.
    EXPECT_EQ(g.findColumnByHeader(""), -1);
}

// Whatever may change the header row or the column count gives a new stamp; rows and colours below
// the header, and colours anywhere, keep it.
struct StampCase {
    const char* name;
    int fixedRows;
    std::function<void(FlexGrid&)> step;
    bool newStamp;
};

// With no fixed rows, a sort can move row 0, so it renews the stamp; with one fixed row it keeps
// the stamp. Assigning the same content or moving the grid out also renews it.
TEST(FlexGridHeaderStamp, NewWhereTheHeaderMayChange) {
    const StampCase cases[] = {
        {"header text", 1, [](FlexGrid& g) { g.setText(0, 1, QString("X")); }, true},
        {"header text, single-byte form", 1, [](FlexGrid& g) { g.setText(0, 2, QLatin1String("X")); }, true},
        {"header text outside the grid", 1, [](FlexGrid& g) { g.setText(0, 9, QString("X")); }, false},
        {"data row text", 1, [](FlexGrid& g) { g.setText(1, 0, QString("X")); }, false},
        {"colours of the header", 1, [](FlexGrid& g) { g.setForeColor(0, 0, 3), g.setBackColor(0, 0, 4); },
         false},
        {"rows added", 1, [](FlexGrid& g) { g.setRows(6), g.addRow(); }, false},
        {"rows cut to the header", 1, [](FlexGrid& g) { g.setRows(1); }, false},
        {"every row cut", 1, [](FlexGrid& g) { g.setRows(0); }, true},
        {"data row removed", 1, [](FlexGrid& g) { g.removeRow(2); }, false},
        {"header row removed", 1, [](FlexGrid& g) { g.removeRow(0); }, true},
        {"a column added", 1, [](FlexGrid& g) { g.setCols(4); }, true},
        {"cleared", 1, [](FlexGrid& g) { g.clear(); }, true},
        {"data rows sorted", 1, [](FlexGrid& g) { g.sort(0, FlexGrid::SortOrder::Descending); }, false},
        {"sorted without fixed rows", 0, [](FlexGrid& g) { g.sort(0, FlexGrid::SortOrder::Descending); },
         true},
        {"same content assigned", 1, [](FlexGrid& g) { g = FlexGrid(g); }, true},
        {"moved from", 1, [](FlexGrid& g) { FlexGrid taken(std::move(g)); }, true},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Four labelled rows of three columns, with the case's number of fixed rows.
        FlexGrid g = labelledGrid(4, 3, c.fixedRows);
        const uint64_t before = g.headerStamp();
        c.step(g);
        EXPECT_EQ(g.headerStamp() != before, c.newStamp);
    }
}

// A copy and a separate grid each get a stamp of their own, and writing the same header text back
// still gives a new stamp. The stamp therefore tracks changes, not content.
TEST(FlexGridHeaderStamp, NoTwoGridsShareOne) {
    FlexGrid a = labelledGrid(2, 3);
    const FlexGrid copy = a;
    const FlexGrid other(2, 3);
    EXPECT_NE(copy.headerStamp(), a.headerStamp());
    EXPECT_NE(other.headerStamp(), a.headerStamp());
    // Back to the same texts is still a new header.
    const uint64_t before = a.headerStamp();
    a.setText(0, 0, QString("X"));
    a.setText(0, 0, QString("0,0"));
    EXPECT_NE(a.headerStamp(), before);
}

// ---- change notices --------------------------------------------------------------------------

TEST(FlexGridListener, EveryChangeTellsUnlessBatched) {
    // Outside a batch each change notifies at once: a text write with shape false, a change of row
    // count with shape true.
    FlexGrid g(3, 3);
    std::vector<bool> calls;
    g.setListener([&](bool shape) { calls.push_back(shape); });
    g.setText(1, 1, "a");
    g.setRows(4);
    EXPECT_EQ(calls, std::vector<bool>({false, true}));

    calls.clear();
    // Nested batches count their depth. Only the outermost endUpdate sends, and it sends one
    // notice for everything inside.
    g.beginUpdate();
    for (int i = 0; i < 100; ++i)
        g.setText(1, 1, QString::number(i));
    g.beginUpdate();
    g.setForeColor(1, 1, 3);
    g.endUpdate();
    EXPECT_TRUE(calls.empty()) << "the inner end of a nested batch tells nothing";
    g.endUpdate();
    EXPECT_EQ(calls, std::vector<bool>({false}));

    calls.clear();
    g.beginUpdate();
    g.setText(0, 0, "x");
    g.addRow();
    g.endUpdate();
    // A batch containing a shape change reports a single notice with shape true.
    EXPECT_EQ(calls, std::vector<bool>({true}));

    calls.clear();
    // An empty batch sends nothing, and an extra endUpdate must not leave later changes batched,
    // as the next write shows.
    g.beginUpdate();
    g.endUpdate();
    g.endUpdate(); // unbalanced: ignored
    EXPECT_TRUE(calls.empty());
    g.setText(0, 0, "y");
    EXPECT_EQ(calls.size(), 1u);
}

// Copies and moved-to grids start without the original's listener, and changes in them leave the
// original's content alone.
TEST(FlexGridListener, CopiesDoNotTellTheOriginalsListener) {
    FlexGrid original = labelledGrid(3, 2);
    int calls = 0;
    original.setListener([&](bool) { ++calls; });
    FlexGrid copy = original;
    FlexGrid moved = FlexGrid(original);
    copy.setText(1, 1, "x");
    moved.setRows(9);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.text(2, 1), "2,1");
    EXPECT_EQ(moved.text(2, 0), "2,0");
    EXPECT_EQ(original.text(1, 1), "1,1");

    std::vector<bool> shapes;
    original.setListener([&](bool shape) { shapes.push_back(shape); });
    original = copy; // the target keeps its listener and hears of its new content
    original = FlexGrid(1, 1);
    // Both assignments, from a copy and from a temporary, tell the target's own listener with a
    // shape change.
    EXPECT_EQ(shapes, std::vector<bool>({true, true}));
    EXPECT_EQ(original.rows(), 1);
}

// ---- model and view --------------------------------------------------------------------------

TEST(FlexGridModelTest, ShowsTextColoursAndHeaderLook) {
    FlexGrid g = labelledGrid(3, 2);
    g.setForeColor(2, 1, 12);
    g.setBackColor(2, 1, 14);
    // The model shows the display text and, for cells with colours set, the palette colours
    // through qbColor. Data rows at the default background give nothing, while the fixed row gets
    // a header look: a background and a bold font.
    FlexGridModel m(g);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(2, 1), Qt::DisplayRole).toString(), "2,1");
    EXPECT_EQ(m.data(m.index(2, 1), Qt::ForegroundRole).value<QColor>(), qbColor(12));
    EXPECT_EQ(m.data(m.index(2, 1), Qt::BackgroundRole).value<QColor>(), qbColor(14));
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::BackgroundRole).isValid()) << "fixed row looks like a header";
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::FontRole).isValid());
}

TEST(FlexGridModelTest, ManyChangesMakeOneRefresh) {
    // One row of 33 columns is grown to 1001 rows and filled cell by cell, which makes 1000 shape
    // changes and 33,000 text writes.
    FlexGrid g(1, 33);
    FlexGridModel m(g);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
    for (int r = 1; r <= 1000; ++r) {
        const int row = g.addRow();
        for (int c = 0; c < 33; ++c)
            g.setText(row, c, QString::number(r * c));
    }
    EXPECT_EQ(m.rowCount(), 1) << "the view hears of the new shape only with the refresh";
    // sendPostedEvents delivers the model's pending refresh: all those changes give one modelReset
    // and no dataChanged.
    QCoreApplication::sendPostedEvents(&m);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m.rowCount(), 1001);
    EXPECT_EQ(m.data(m.index(1000, 32), Qt::DisplayRole).toString(), QString::number(1000 * 32));

    // Changes of text only, after the reset, give one dataChanged rather than a reset.
    for (int c = 0; c < 33; ++c)
        g.setText(5, c, "x");
    QCoreApplication::sendPostedEvents(&m);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 1);
}

// Every model has its own notice waiting, whether the notices fit the store kept for them or not:
// each refresh reaches its own model, a model destroyed with its notice waiting gives the notice
// back, and the store serves the next round again.
TEST(FlexGridModelTest, EveryModelsNoticeReachesItThroughManyRounds) {
    constexpr int kModels = 600; // more than the notices kept in store
    std::vector<std::unique_ptr<FlexGrid>> grids;
    std::vector<std::unique_ptr<FlexGridModel>> models;
    for (int i = 0; i < kModels; ++i) {
        grids.push_back(std::make_unique<FlexGrid>(1, 1));
        models.push_back(std::make_unique<FlexGridModel>(*grids.back()));
    }
    // Each round the grids grow to 1 + round rows. Even-indexed models are then replaced and read
    // the new count at once, while odd-indexed ones still show the previous count until their
    // refresh arrives.
    for (int round = 1; round <= 3; ++round) {
        for (auto& g : grids)
            g->setRows(1 + round);
        // Every other model goes with its notice waiting; a new one takes its place.
        for (int i = 0; i < kModels; i += 2) {
            models[i].reset();
            models[i] = std::make_unique<FlexGridModel>(*grids[i]);
            grids[i]->setText(0, 0, QString::number(round));
        }
        for (int i = 0; i < kModels; ++i)
            EXPECT_EQ(models[i]->rowCount(), i % 2 == 0 ? 1 + round : round)
                << "round " << round << ", model " << i;
        for (int i = 0; i < kModels; ++i) {
            // Each model's own posted refresh must bring it to its grid's row count, including
            // models made after the change and models that replaced destroyed ones.
            QCoreApplication::sendPostedEvents(models[i].get());
            ASSERT_EQ(models[i]->rowCount(), 1 + round) << "round " << round << ", model " << i;
        }
    }
}

// After a cut, the model keeps its old row count until the refresh, and reading a row that no
// longer exists gives empty text.
TEST(FlexGridModelTest, ShrunkGridReadsEmptyUntilRefresh) {
    FlexGrid g = labelledGrid(5, 2);
    FlexGridModel m(g);
    g.setRows(2);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.data(m.index(4, 1), Qt::DisplayRole).toString(), "");
    QCoreApplication::sendPostedEvents(&m);
    EXPECT_EQ(m.rowCount(), 2);
}

// Widths set before the view is made apply at once; a width set later applies after the model's
// refresh. A click on cell (3,1) emits cellClicked with that row and column and makes it the
// grid's current cell.
TEST(FlexGridViewTest, ColumnWidthsAndClickSetCurrentCell) {
    FlexGrid g = labelledGrid(6, 3);
    g.setColWidth(0, 40);
    g.setColWidth(1, 70);
    FlexGridView view(g);
    view.resize(400, 300);
    view.show();
    EXPECT_EQ(view.columnWidth(0), 40);
    EXPECT_EQ(view.columnWidth(1), 70);
    g.setColWidth(2, 55);
    QCoreApplication::sendPostedEvents(view.flexModel());
    EXPECT_EQ(view.columnWidth(2), 55);
    EXPECT_EQ(view.model()->data(view.model()->index(4, 2)).toString(), "4,2");

    QSignalSpy clicks(&view, &FlexGridView::cellClicked);
    const QRect cell = view.visualRect(view.model()->index(3, 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 1);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 1);
}

// The grid must still take a write after a view made on it has been destroyed.
TEST(FlexGridViewTest, ModelLetsGoOfTheGridWhenDestroyed) {
    FlexGrid g(2, 2);
    { FlexGridView view(g); }
    EXPECT_TRUE(g.setText(1, 1, "still fine"));
}

// When the grid goes first, the model reads zero rows and columns, and view.grid() gives a grid
// with no rows instead of the freed one.
TEST(FlexGridViewTest, ViewOutlivingItsGridShowsNothingAndTouchesNoFreedGrid) {
    auto g = std::make_unique<FlexGrid>(3, 2);
    g->setText(1, 1, "gone soon");
    FlexGridView view(*g);
    FlexGridModel* model = view.flexModel();
    ASSERT_EQ(model->rowCount(), 3);
    g.reset(); // the grid's owner ends first, as at shut-down
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    EXPECT_EQ(view.grid().rows(), 0);
}
