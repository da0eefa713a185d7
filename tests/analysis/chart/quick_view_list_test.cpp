/*
 * Checks QuickViewList and its line formatter quickViewLineText. The bars helper builds a
 * synthetic PriceSeriesSet, and the list is filled from it. The list's lines, model rows, current
 * row, selection and scroll position are then compared with text built by the formatter or with a
 * second list. The last test drives refill step by step beside a reference built from fill and
 * setCurrentRow. After each step it checks that the two agree and that currentChanged fires
 * exactly when a new current line is expected.
 */
#include "analysis/window/quick_view_list.h"
#include "platform/vbtext.h"
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Bars 1..n with open i, high i + 1, low i - 1, close i + 0.5, volume 100 i, one day apart.
PriceSeriesSet bars(int n) {
    PriceSeriesSet s;
    for (int i = 1; i <= n; ++i) {
        // Bar i lies i days after a fixed base date, so every date differs.
        s.DatumK[i] = vb::dateSerial(2020, 1, 1) + i;
        s.OpenK[i] = i;
        s.HighK[i] = i + 1;
        s.LowK[i] = i - 1;
        s.CloseK[i] = i + 0.5;
        s.VolumeK[i] = 100 * i;
    }
    return s;
}

// Builds the expected text for bar index bar, which starts at 1. List rows start at 0, so row r
// shows bar r + 1.
QString expectedLine(const PriceSeriesSet& s, int bar, const QString& format) {
    return quickViewLineText(s.DatumK[bar], s.OpenK[bar], s.HighK[bar], s.LowK[bar], s.CloseK[bar],
                             s.VolumeK[bar], format);
}

} // namespace

TEST(QuickViewLineText, WritesDateFormattedPricesAndVolume) {
    const vb::DateSerial d = vb::dateSerial(2020, 1, 6);
    // Values round to the pattern's places and drop trailing zeros (12.5, 11, 13). Each value, the
    // volume too, follows a space and a sign place that is blank when the value is not negative.
    EXPECT_EQ(quickViewLineText(d, 12.5, 13.456, 11, 12.999, 1500, "#.00"),
              vb::dateText(d) + "  12.5  13.46  11  13  1500");
    // A negative value fills its sign place, so only one space comes before -1.2.
    EXPECT_EQ(quickViewLineText(d, -1.25, 0, 2, 3, 0, "#.0"), vb::dateText(d) + " -1.2  0  2  3  0");
}

TEST(QuickViewList, TheViewShowsTheSameLinesAsLine) {
    QuickViewList list;
    const PriceSeriesSet s = bars(30);
    list.fill(s, 30, "#.00");
    ASSERT_EQ(list.count(), 30);
    ASSERT_EQ(list.model()->rowCount(), 30);
    for (int row = 0; row < 30; ++row) {
        EXPECT_EQ(list.line(row), expectedLine(s, row + 1, "#.00")) << row;
        EXPECT_EQ(list.model()->data(list.model()->index(row, 0)).toString(), list.line(row)) << row;
    }
    // Rows outside 0..count-1 give an empty string.
    EXPECT_EQ(list.line(-1), QString());
    EXPECT_EQ(list.line(30), QString());
}

// Every case first fills 40 bars and sets a current row. This shows that a refill of any length
// drops the current row to -1.
TEST(QuickViewList, ARefillReplacesTheLinesAndItsLengthIsKeptInsideTheArrays) {
    struct Case {
        const char* what;
        int last;
        int count;
    };
    const Case cases[] = {
        {"fewer bars", 5, 5},
        {"more bars than the arrays hold", kPriceSeriesUpperBound + 10, kPriceSeriesUpperBound},
        {"no bars", 0, 0},
        {"a negative count", -3, 0},
    };
    QuickViewList list;
    const PriceSeriesSet first = bars(40);
    // The second set fills the arrays to their bound, so the clamped case can check its last line
    // against a real bar.
    const PriceSeriesSet second = bars(kPriceSeriesUpperBound);
    for (const Case& c : cases) {
        list.fill(first, 40, "#.00");
        list.setCurrentRow(20);
        list.fill(second, c.last, "#.0");
        EXPECT_EQ(list.count(), c.count) << c.what;
        EXPECT_EQ(list.currentRow(), -1) << c.what;
        if (c.count > 0) {
            EXPECT_EQ(list.line(0), expectedLine(second, 1, "#.0")) << c.what;
            EXPECT_EQ(list.line(c.count - 1), expectedLine(second, c.count, "#.0")) << c.what;
        }
    }
}

TEST(QuickViewList, TheLinesStayAsFilledWhenTheBarsChange) {
    QuickViewList list;
    PriceSeriesSet s = bars(3);
    list.fill(s, 3, "#.00");
    const QString before = list.line(1);
    // The bars change after the fill, and line(1) must stay as it was. So the list keeps its own
    // text rather than reading the set on each call.
    s.CloseK[2] = 999;
    s.DatumK[2] = 0;
    EXPECT_EQ(list.line(1), before);
}

TEST(QuickViewList, TheCurrentRowIsTheOnlySelectedLine) {
    QuickViewList list;
    list.fill(bars(10), 10, "#.00");
    // Setting row 7 after row 3 must leave only row 7 selected, not both.
    list.setCurrentRow(3);
    list.setCurrentRow(7);
    EXPECT_EQ(list.currentRow(), 7);
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 7);

    // After clear there are no lines and no current row.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentRow(), -1);
}

// A run's refill ends as a fill and a new current line would, whatever happened to the list
// between two runs: the same lines, the same current and only selected line, the same scroll
// position, shown or hidden. Only a refill of the same lines with that line still current and alone
// selected leaves the selection as it stands.
TEST(QuickViewList, ARefillEndsAsAFillAndANewCurrentLine) {
    struct Step {
        const char* what;
        std::function<void(QuickViewList&)> between; // done to both lists before the refill
        int last;
        QString format;
        int current;
        bool quiet; // no new current line is reported: the selection stays, or there is no current line
    };
    // 400 bars give enough rows for the 120-pixel-high lists to scroll.
    PriceSeriesSet s = bars(400);
    const auto scrollTop = [](QuickViewList& l) { l.verticalScrollBar()->setValue(0); };
    // The steps run in order, and each step starts from the state the previous one left in both
    // lists. "the same bars" is quiet because the first fill already left row 399 current. The
    // step where a bar changes edits s, which both lists read, so the lines differ and a new
    // current line is reported.
    const std::vector<Step> steps = {
        {"the first fill", {}, 400, "#.00", 399, false},
        {"the same bars", {}, 400, "#.00", 399, true},
        {"the same bars, scrolled to the top", scrollTop, 400, "#.00", 399, true},
        {"another current line", {}, 400, "#.00", 200, false},
        {"the user chose a line", [](QuickViewList& l) { l.setCurrentRow(5); }, 400, "#.00", 200, false},
        {"a second line selected",
         [](QuickViewList& l) {
             // Adds row 7 without clearing, so two rows are selected before the refill.
             l.selectionModel()->select(l.model()->index(7, 0), QItemSelectionModel::Select);
         },
         400, "#.00", 200, false},
        {"the same bars again", {}, 400, "#.00", 200, true},
        {"another pattern", {}, 400, "#.0", 200, false},
        {"fewer bars", {}, 300, "#.0", 299, false},
        {"a bar changed", [&s](QuickViewList&) { s.CloseK[17] += 0.25; }, 300, "#.0", 299, false},
        {"hidden, scrolled to the top",
         [&](QuickViewList& l) {
             scrollTop(l);
             l.hide();
         },
         300, "#.0", 299, true},
        {"no current line", {}, 300, "#.0", -1, true},
    };
    QuickViewList list;
    QuickViewList reference;
    // Both lists get the same size and are shown, so their scroll bar values can be compared.
    for (QuickViewList* l : {&list, &reference}) {
        l->resize(300, 120);
        l->show();
    }
    for (const Step& step : steps) {
        if (step.between) {
            step.between(list);
            step.between(reference);
        }
        // A fresh spy on the tested list's selection model in each step counts only this step's
        // refill.
        QSignalSpy currents(list.selectionModel(), &QItemSelectionModel::currentChanged);
        list.refill(s, step.last, step.format, step.current);
        reference.fill(s, step.last, step.format);
        // For the step with current -1 the reference sets no current line, so both lists must end
        // with none.
        if (step.current >= 0) reference.setCurrentRow(step.current);
        // Shown after a refill while hidden, both scroll to their current line.
        list.show();
        reference.show();
        EXPECT_EQ(currents.isEmpty(), step.quiet) << step.what;
        ASSERT_EQ(list.count(), reference.count()) << step.what;
        // The first, middle and last lines stand for the whole list.
        for (int row : {0, list.count() / 2, list.count() - 1})
            EXPECT_EQ(list.line(row), reference.line(row)) << step.what;
        EXPECT_EQ(list.currentRow(), reference.currentRow()) << step.what;
        QList<int> rows, referenceRows;
        for (const QModelIndex& i : list.selectionModel()->selectedIndexes())
            rows << i.row();
        for (const QModelIndex& i : reference.selectionModel()->selectedIndexes())
            referenceRows << i.row();
        EXPECT_EQ(rows, referenceRows) << step.what;
        EXPECT_EQ(list.verticalScrollBar()->value(), reference.verticalScrollBar()->value()) << step.what;
    }
}
