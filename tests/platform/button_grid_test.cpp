/*
 * Checks the three layout helpers. buttonGrid places widgets into a grid layout starting at a
 * given cell and fills perLine columns before moving down a row. buttonRow and buttonColumn append
 * widgets in the given order, either to a new box layout or to one passed in, which is then
 * returned. Each case inspects the layout's items afterwards for position, span, order and parent.
 */
#include "platform/button_grid.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One grid placement: the starting row and column, the buttons per line, how many buttons there
// are, and the (row, column) each button is expected at, in order.
struct GridCase {
    const char* name;
    int row, column, perLine, count;
    std::vector<std::pair<int, int>> cells;
};

TEST(ButtonGrid, LaysButtonsLeftToRightAndWrapsAfterTheLineIsFull) {
    // The offset case traces the wrap. Starting at column 2 with four per line, buttons 0 to 3
    // take columns 2 to 5 of row 7, and buttons 4 and 5 return to column 2 on row 8. A count of
    // zero adds nothing at all.
    const GridCase cases[] = {
        {"one line", 4, 0, 4, 4, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
        {"a column", 1, 2, 1, 3, {{1, 2}, {2, 2}, {3, 2}}},
        {"wraps from an offset", 7, 2, 4, 6, {{7, 2}, {7, 3}, {7, 4}, {7, 5}, {8, 2}, {8, 3}}},
        {"none", 0, 0, 3, 0, {}},
    };
    for (const GridCase& c : cases) {
        QWidget window;
        auto* grid = new QGridLayout(&window);
        std::vector<QWidget*> buttons;
        for (int i = 0; i < c.count; ++i)
            buttons.push_back(new QPushButton(QString::number(i)));
        platform::buttonGrid(grid, c.row, c.column, c.perLine, buttons);
        ASSERT_EQ(grid->count(), c.count) << c.name;
        for (int i = 0; i < c.count; ++i) {
            const int index = grid->indexOf(buttons[i]);
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(std::make_pair(row, column), c.cells[i]) << c.name << ", button " << i;
            EXPECT_EQ(rowSpan, 1);
            EXPECT_EQ(columnSpan, 1);
            // Adding to a layout installed on the window reparents each button to that window, so
            // the window deletes them when it goes at the end of each iteration.
            EXPECT_EQ(buttons[i]->parentWidget(), &window);
        }
    }
}

TEST(ButtonGrid, ARowTakesTheButtonsInOrderIntoANewRowOrTheOneGiven) {
    QPushButton a("a"), b("b"), c("c");
    std::unique_ptr<QHBoxLayout> fresh(platform::buttonRow({&a, &b}));
    ASSERT_EQ(fresh->count(), 2);
    EXPECT_EQ(fresh->itemAt(0)->widget(), &a);
    EXPECT_EQ(fresh->itemAt(1)->widget(), &b);

    QHBoxLayout existing;
    existing.addStretch(1);
    // Passing an existing layout returns that same layout and appends after what it holds, so the
    // two buttons land at indexes 1 and 2 behind the stretch.
    EXPECT_EQ(platform::buttonRow({&c, &a}, &existing), &existing);
    ASSERT_EQ(existing.count(), 3);
    EXPECT_EQ(existing.itemAt(1)->widget(), &c);
    EXPECT_EQ(existing.itemAt(2)->widget(), &a);
    // The buttons are the stack's: the layouts let go of them first.
    fresh.reset();
    // Each layout item is taken out and deleted while its widget is left alone, so the stack
    // buttons are destroyed only by their own scope.
    while (QLayoutItem* item = existing.takeAt(0))
        delete item;
}

TEST(ButtonGrid, AColumnStacksTheButtonsInOrderAfterWhatTheColumnHolds) {
    QPushButton a("a"), b("b"), c("c");
    std::unique_ptr<QVBoxLayout> fresh(platform::buttonColumn({&b, &a, &c}));
    ASSERT_EQ(fresh->count(), 3);
    EXPECT_EQ(fresh->itemAt(0)->widget(), &b);
    EXPECT_EQ(fresh->itemAt(1)->widget(), &a);
    EXPECT_EQ(fresh->itemAt(2)->widget(), &c);

    QVBoxLayout existing;
    existing.addWidget(&c);
    // The existing column already holds c, so a lands after it at index 1.
    EXPECT_EQ(platform::buttonColumn({&a}, &existing), &existing);
    ASSERT_EQ(existing.count(), 2);
    EXPECT_EQ(existing.itemAt(0)->widget(), &c);
    EXPECT_EQ(existing.itemAt(1)->widget(), &a);
    fresh.reset();
    while (QLayoutItem* item = existing.takeAt(0))
        delete item;
}

} // namespace
