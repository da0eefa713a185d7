// Rows appended as their values: a grid filled that way must read, and change, exactly as a grid
// whose rows were appended as texts, through every member that reaches the cells.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace values_rows {

// One cell of a row as appendRow takes it: no text, a string, or Latin-1 characters.
struct SampleCell {
    // Kind defaults to None, so none() gives a cell that cellTexts leaves as a default CellText
    // and whose text is never read.
    enum class Kind { None, String, Latin1 } kind = Kind::None;
    QString text;
};
using SampleRow = std::vector<SampleCell>;

SampleCell str(const char* t) {
    return {SampleCell::Kind::String, QString::fromLatin1(t)};
}
// Like str, lat keeps its characters as a QString; they become Latin-1 bytes only when cellTexts
// builds the texts for the row.
SampleCell lat(const char* t) {
    return {SampleCell::Kind::Latin1, QString::fromLatin1(t)};
}
SampleCell none() {
    return {};
}

// The texts appendRow takes for a row; the Latin-1 characters live in `latin1`.
std::vector<FlexGrid::CellText> cellTexts(const SampleRow& row, std::vector<QByteArray>& latin1) {
    // Each Latin-1 view points into latin1.back(). Reserving one entry per cell up front means
    // later push_backs never reallocate and never leave earlier views dangling, so both `row` and
    // `latin1` must outlive the returned texts.
    latin1.clear();
    latin1.reserve(row.size());
    // Cells of kind None stay value-initialised here, the same as the empty `{}` entry in
    // plainRowAfter.
    std::vector<FlexGrid::CellText> texts(row.size());
    for (size_t c = 0; c < row.size(); ++c) {
        switch (row[c].kind) {
        case SampleCell::Kind::None:
            break;
        case SampleCell::Kind::String:
            // The String case points at the row's own QString rather than a copy, so the row must
            // stay alive while the grid uses these texts.
            texts[c] = {&row[c].text, {}, true};
            break;
        case SampleCell::Kind::Latin1:
            latin1.push_back(row[c].text.toLatin1());
            texts[c] = {nullptr, QLatin1StringView(latin1.back()), true};
            break;
        }
    }
    return texts;
}

// Values kept by slot; counts the rows it is asked to make.
class SpecValues final : public FlexGrid::RowValues {
public:
    explicit SpecValues(int* made) : made_(made) {}
    // Slots may arrive past the end; resizing to slot + 1 leaves any skipped slots as empty rows.
    void keep(size_t slot, SampleRow row) {
        if (slot >= rows_.size()) rows_.resize(slot + 1);
        rows_[slot] = std::move(row);
    }
    // Every request counts as one made row and rebuilds texts_ and latin1_. The returned span
    // therefore holds only until the next call, and rows_.at throws for a slot never kept.
    std::span<const FlexGrid::CellText> rowTexts(size_t slot) override {
        ++*made_;
        texts_ = cellTexts(rows_.at(slot), latin1_);
        return texts_;
    }

private:
    int* made_;
    std::vector<SampleRow> rows_;
    std::vector<QByteArray> latin1_;
    std::vector<FlexGrid::CellText> texts_;
};

// The same rows appended to two grids of one shape: as texts to `plain`, as values to `lazy`.
struct GridPair {
    FlexGrid plain;
    FlexGrid lazy;
    // Not owning: the lazy grid owns the values after setRowValues, and this pointer only lets
    // append keep rows in them.
    SpecValues* values = nullptr;
    int made = 0;

    // Both grids get the same fixed header texts h<row>.<col>. For example, column 3 of row 0
    // reads "h0.3", which the headerSearch path looks for.
    GridPair(int rows, int cols, int fixedRows)
        : plain(rows, cols, fixedRows, 0), lazy(rows, cols, fixedRows, 0) {
        for (FlexGrid* g : {&plain, &lazy})
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    g->setText(r, c, QString("h%1.%2").arg(r).arg(c));
        // The counter is passed by address, so it is tied to this GridPair object where it stands.
        auto held = std::make_unique<SpecValues>(&made);
        values = held.get();
        lazy.setRowValues(std::move(held));
    }
    void append(const SampleRow& row, int fore, int back) {
        std::vector<QByteArray> latin1;
        const auto texts = cellTexts(row, latin1);
        plain.appendRow(texts, fore, back);
        // The row must be kept at the slot lazy says comes next before appendRowOfValues.
        // Otherwise a later rowTexts for that slot would find no row.
        values->keep(lazy.nextValuesSlot(), row);
        lazy.appendRowOfValues(fore, back);
    }
};

// Everything a reader can see of a grid: shape, current cell, widths, every cell's text and colours.
QStringList everything(const FlexGrid& g) {
    QStringList out;
    // Current row and column are included, so paths that move or reset them are compared too.
    out << QString("shape %1x%2 fixed %3/%4 at %5,%6")
               .arg(g.rows())
               .arg(g.cols())
               .arg(g.fixedRows())
               .arg(g.fixedCols())
               .arg(g.row())
               .arg(g.col());
    for (int c = 0; c < g.cols(); ++c)
        out << QString("width %1 %2").arg(c).arg(g.colWidth(c));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            out << QString("%1,%2 [%3] %4/%5")
                       .arg(r)
                       .arg(c)
                       .arg(g.text(r, c))
                       .arg(g.foreColor(r, c))
                       .arg(g.backColor(r, c));
    return out;
}

// Rows of every kind a grid takes: texts and Latin-1 of many lengths, cells left without text,
// rows shorter and longer than the grid, colours in and out of range.
struct AppendedRow {
    SampleRow cells;
    int fore;
    int back;
};
// Seven rows, which become grid rows 1 to 7 after the one header row. The fourth has only two
// cells, and the fifth has six cells with colours 99 and -5.
std::vector<AppendedRow> sampleRows() {
    return {
        {{str("AAA"), lat(" 9.98"), lat("-3"), str("sys one"), none()}, 0, 7},
        {{str("BBB"), lat(" 12.5"), none(), str(""), lat("")}, 0, 7},
        {{lat("a much longer latin text than most"), lat(" 1"), lat("-0.25"), str("x"), str("y")}, 12, 14},
        {{str("CCC"), lat(" 3")}, 0, 7}, // shorter
        {{str("DDD"), lat(" 9.98"), lat("-7"), str("q"), str("r"), str("beyond")},
         99,
         -5}, // longer; colours out of range
        {{none(), none(), none(), none(), none()}, 3, 4},
        {{str("AAA"), lat(" 10"), lat(" 2"), str("sys two"), lat("Buy")}, -1, 7},
    };
}

struct PathCase {
    const char* name;
    // Reads or changes both grids alike and answers what it read.
    std::function<QString(FlexGrid&)> run;
};

class FlexGridValueRows : public ::testing::TestWithParam<PathCase> {};

// With one header row and seven appends, the grids end with eight rows. Row 0 was filled by
// setText, so only rows 1 to 7 can be waiting.
TEST_P(FlexGridValueRows, ReadAndChangedAsRowsAppendedAsTexts) {
    GridPair pair(1, 5, 1);
    for (const AppendedRow& row : sampleRows())
        pair.append(row.cells, row.fore, row.back);
    for (int r = 1; r < pair.lazy.rows(); ++r)
        ASSERT_TRUE(pair.lazy.rowWaits(r)) << "row " << r << " was made before anything read it";
    // Appending alone must not ask the values for any row.
    ASSERT_EQ(pair.made, 0);

    // Each grid gets its own run, so a path that changes its grid changes both alike before the
    // full comparison.
    const QString plainRead = GetParam().run(pair.plain);
    const QString lazyRead = GetParam().run(pair.lazy);
    EXPECT_EQ(lazyRead, plainRead);
    EXPECT_EQ(everything(pair.lazy), everything(pair.plain));
    // A row is made at most once however often it is read.
    EXPECT_LE(pair.made, static_cast<int>(sampleRows().size()));
}

QString cells(const FlexGrid& g, int row) {
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << QString("%1 %2/%3").arg(g.text(row, c)).arg(g.foreColor(row, c)).arg(g.backColor(row, c));
    return out.join('|');
}

// Rows are indexed with the header at 0 and sample rows from 1. For example, text(3,0) reads the
// long Latin-1 text of the third sample, text(2,4) reads the second sample's empty Latin-1 cell,
// and text(5,1) reads " 9.98" from the fifth sample.
const PathCase kPaths[] = {
    {"text", [](FlexGrid& g) { return g.text(3, 0) + g.text(2, 4) + g.text(5, 1); }},
    {"foreColour",
     [](FlexGrid& g) { return QString::number(g.foreColor(3, 2)) + QString::number(g.foreColor(5, 4)); }},
    {"backColour",
     [](FlexGrid& g) { return QString::number(g.backColor(5, 1)) + QString::number(g.backColor(4, 3)); }},
    {"headerSearch", [](FlexGrid& g) { return QString::number(g.findColumnByHeader("h0.3")); }},
    {"setTextThenRow",
     [](FlexGrid& g) {
         g.setText(2, 1, QString("new"));
         g.setText(4, 0, QLatin1StringView("lat"));
         return cells(g, 2) + cells(g, 4);
     }},
    {"setCellThenRow",
     [](FlexGrid& g) {
         g.setCell(3, 3, QString("cell"), 9, 10);
         g.setCell(6, 0, QLatin1StringView("c2"), -1, 2);
         return cells(g, 3) + cells(g, 6);
     }},
    {"coloursThenRow",
     [](FlexGrid& g) {
         g.setForeColor(1, 4, 11);
         g.setBackColor(5, 0, 13);
         return cells(g, 1) + cells(g, 5);
     }},
    {"sortAscending",
     [](FlexGrid& g) {
         g.sort(1, FlexGrid::SortOrder::Ascending);
         return QString();
     }},
    {"sortDescending",
     [](FlexGrid& g) {
         g.sort(0, FlexGrid::SortOrder::Descending);
         return QString();
     }},
    {"sortWithoutFixedRows",
     [](FlexGrid& g) {
         // With no fixed rows the header row takes part in the sort as well.
         g.setFixedRows(0);
         g.sort(3, FlexGrid::SortOrder::Ascending);
         return QString();
     }},
    {"cutThenGrow",
     [](FlexGrid& g) {
         // Cutting to four rows and growing back to eight makes rows 4 to 7 reappear; everything
         // then checks what those rows hold.
         g.setRows(4);
         g.setRows(8);
         return QString();
     }},
    {"cutToHeaderThenGrow",
     [](FlexGrid& g) {
         // Cutting to the header drops every appended row while all are still waiting.
         g.setRows(1);
         g.addRow();
         return QString();
     }},
    {"moreColumns",
     [](FlexGrid& g) {
         g.setCols(7);
         return QString();
     }},
    {"fewerColumns",
     [](FlexGrid& g) {
         g.setCols(3);
         return QString();
     }},
    {"removeWaitingRow",
     [](FlexGrid& g) {
         // Row 3 is still waiting when removed; the row read afterwards at index 3 must match the
         // plain grid.
         g.removeRow(3);
         return cells(g, 3);
     }},
    {"removeRowAbove",
     [](FlexGrid& g) {
         // Removing the header row first moves the row indices, so the second removal hits a
         // different sample row.
         g.removeRow(0);
         g.removeRow(1);
         return cells(g, 0);
     }},
    {"removeLastRow",
     [](FlexGrid& g) {
         g.removeRow(g.rows() - 1);
         return QString();
     }},
    {"clear",
     [](FlexGrid& g) {
         g.clear();
         return QString();
     }},
    {"addRowsThenRemove",
     [](FlexGrid& g) {
         g.addRow();
         g.addRow();
         g.removeRow(2);
         return cells(g, g.rows() - 1);
     }},
    {"plainRowAfter",
     [](FlexGrid& g) {
         const QString t = "plain";
         // The middle entry is a default CellText, which is how a cell without text is passed.
         const FlexGrid::CellText texts[] = {{&t, {}, true}, {}, {nullptr, QLatin1StringView("p2"), true}};
         g.appendRow(texts, 5, 6);
         return cells(g, g.rows() - 1);
     }},
    {"copy",
     [](FlexGrid& g) {
         // A copy taken while rows still wait must read the same texts as a copy of the plain
         // grid.
         const FlexGrid copy(g);
         return everything(copy).join('\n');
     }},
    {"copyAssigned",
     [](FlexGrid& g) {
         FlexGrid copy(2, 2, 1, 0);
         copy = g;
         // Shrinking the source after assignment checks that rows the copy still reads do not
         // depend on the source.
         g.setRows(1); // the copy keeps its own texts
         return everything(copy).join('\n');
     }},
    {"moved",
     [](FlexGrid& g) {
         // The grid is moved back, so the comparison after the path still reads a live grid.
         FlexGrid moved(std::move(g));
         const QString read = everything(moved).join('\n');
         g = std::move(moved);
         return read;
     }},
    {"currentCellAndWidths",
     [](FlexGrid& g) {
         g.setRow(4);
         g.setCol(2);
         g.setColWidth(1, 80);
         return QString("%1,%2 %3").arg(g.row()).arg(g.col()).arg(g.colWidth(1));
     }},
    {"model",
     [](FlexGrid& g) {
         // Reading through the model must give the same display text and colour names as reading
         // the grid.
         FlexGridModel m(g);
         QStringList out;
         for (int r = 0; r < m.rowCount(); ++r)
             for (int c = 0; c < m.columnCount(); ++c) {
                 const QModelIndex at = m.index(r, c);
                 out << m.data(at, Qt::DisplayRole).toString()
                     << m.data(at, Qt::ForegroundRole).value<QColor>().name()
                     << m.data(at, Qt::BackgroundRole).value<QColor>().name();
             }
         return out.join('|');
     }},
};

// Each instantiation is named after the path's name field.
INSTANTIATE_TEST_SUITE_P(EveryPath, FlexGridValueRows, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlexGridValueRowsRuns, RowsDroppedUnreadAreNeverMadeAndTheirSlotsComeAgain) {
    GridPair pair(1, 5, 1);
    const auto rows = sampleRows();
    // Cells behind the grid hold texts and colours of rows cut before: a row made later empties
    // what it does not write.
    for (FlexGrid* g : {&pair.plain, &pair.lazy}) {
        // Twelve rows filled with "left behind" at colours 3/4. Cutting back later leaves that
        // content in storage that the appended rows reuse.
        g->setRows(12);
        for (int r = 1; r < 12; ++r)
            for (int c = 0; c < 5; ++c)
                g->setCell(r, c, QString("left behind"), 3, 4);
    }
    // Three runs, each cut back to the header. Run 1 appends the cells of samples 1 to 6 then 0,
    // but with the colours of samples 0 to 6, so cells and colours are paired differently each
    // run.
    for (int run = 0; run < 3; ++run) {
        pair.plain.setRows(1);
        pair.lazy.setRows(1);
        EXPECT_EQ(pair.lazy.nextValuesSlot(), 0u) << "run " << run;
        for (size_t i = 0; i < rows.size(); ++i)
            pair.append(rows[(i + run) % rows.size()].cells, rows[i].fore, rows[i].back);
    }
    // Nothing was read across the runs, so the rows dropped by setRows(1) were never asked for.
    EXPECT_EQ(pair.made, 0) << "rows set back unread were made";
    EXPECT_EQ(everything(pair.lazy), everything(pair.plain));
    // Reading everything then makes each of the seven current rows exactly once.
    EXPECT_EQ(pair.made, static_cast<int>(rows.size()));
}

TEST(FlexGridValueRowsRuns, RowsAppendedWhileSomeAreMadeAndSomeWait) {
    GridPair pair(1, 5, 1);
    const auto rows = sampleRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        pair.append(rows[i].cells, rows[i].fore, rows[i].back);
        // Every other row is read at once: the slots of the rows still waiting stay theirs.
        if (i % 2 == 0) {
            EXPECT_EQ(pair.lazy.text(pair.lazy.rows() - 1, 0), pair.plain.text(pair.plain.rows() - 1, 0));
            EXPECT_FALSE(pair.lazy.rowWaits(pair.lazy.rows() - 1));
        }
    }
    EXPECT_EQ(everything(pair.lazy), everything(pair.plain));
}

TEST(FlexGridValueRowsRuns, ListenerReadingEachNewRowSeesItsTexts) {
    GridPair pair(1, 5, 1);
    QStringList heardPlain, heardLazy;
    // The listener runs during each append and reads the newest row, so the lazy grid must give
    // the new row's texts even from inside that call.
    pair.plain.setListener([&](bool) { heardPlain << cells(pair.plain, pair.plain.rows() - 1); });
    pair.lazy.setListener([&](bool) { heardLazy << cells(pair.lazy, pair.lazy.rows() - 1); });
    for (const AppendedRow& row : sampleRows())
        pair.append(row.cells, row.fore, row.back);
    EXPECT_EQ(heardLazy, heardPlain);
}

TEST(FlexGridValueRowsRuns, HeaderRowItselfAppendedAsValues) {
    // No rows but one fixed row, so the first appended row becomes row 0, the header.
    GridPair pair(0, 4, 1);
    const auto stampBefore = pair.lazy.headerStamp();
    pair.append({str("Ticker"), lat("Rank"), none(), str("Name")}, 0, 7);
    // The header stamp changes on the append itself, even though the header row is still waiting.
    EXPECT_NE(pair.lazy.headerStamp(), stampBefore);
    EXPECT_TRUE(pair.lazy.rowWaits(0));
    EXPECT_EQ(pair.lazy.findColumnByHeader("Name"), pair.plain.findColumnByHeader("Name"));
    // The header search finds the Latin-1 cell "Rank" at column 1, which makes the waiting header
    // row.
    EXPECT_EQ(pair.lazy.findColumnByHeader("Rank"), 1);
    EXPECT_EQ(everything(pair.lazy), everything(pair.plain));
}

TEST(FlexGridValueRowsRuns, NewValuesTakeOverOnlyAfterTheWaitingRowsAreMade) {
    GridPair pair(1, 5, 1);
    for (const AppendedRow& row : sampleRows())
        pair.append(row.cells, row.fore, row.back);
    int otherMade = 0;
    // Replacing the values first makes all seven waiting rows from the old ones, so the new values
    // are asked for none.
    pair.lazy.setRowValues(std::make_unique<SpecValues>(&otherMade));
    EXPECT_EQ(pair.made, static_cast<int>(sampleRows().size()));
    EXPECT_EQ(otherMade, 0);
    EXPECT_EQ(everything(pair.lazy), everything(pair.plain));
}

} // namespace values_rows
