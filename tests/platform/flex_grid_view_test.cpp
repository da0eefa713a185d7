// The grid view: the user widens or narrows a column by dragging the right edge of its cell in the
// fixed row, and the chosen width stays when the grid is refilled.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class GridColumnDrag : public ::testing::Test {
protected:
    GridColumnDrag() {
        for (int c = 0; c < 3; ++c) {
            grid.setText(0, c, QStringLiteral("Header%1").arg(c));
            grid.setColWidth(c, 50);
        }
        view.resize(400, 200);
        view.show();
        QApplication::processEvents();
    }
    ~GridColumnDrag() override { view.hide(); }

    QPoint inRow(int row, int x) const { return {x, view.rowViewportPosition(row) + 2}; }
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void drag(const QPoint& from, const QPoint& to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    FlexGrid grid{4, 3};
    FlexGridView view{grid};
};

TEST_F(GridColumnDrag, DraggingAHeaderEdgeSetsTheColumnsWidth) {
    struct Case {
        const char* what;
        int edgeX;  // where the press grabs, near column 0's right edge at 50
        int toX;
        int width;  // column 0 afterwards
    };
    const Case cases[] = {
        {"wider, grabbed on the edge", 50, 130, 130},
        {"narrower, grabbed a little left of it", 127, 97, 100},
        {"never below the narrowest width", 98, 0, FlexGridView::kMinimumColumnWidth},
    };
    for (const Case& c : cases) {
        drag(inRow(0, c.edgeX), inRow(0, c.toX));
        EXPECT_EQ(view.columnWidth(0), c.width) << c.what;
        EXPECT_EQ(view.columnWidth(1), 50) << c.what;
    }
}

TEST_F(GridColumnDrag, OnlyTheFixedRowsEdgesAreGrabbedAndTheCellsStillClick) {
    drag(inRow(1, 50), inRow(1, 150));
    EXPECT_EQ(view.columnWidth(0), 50) << "a data row's edge is no header edge";
    drag(inRow(0, 25), inRow(0, 150));
    EXPECT_EQ(view.columnWidth(0), 50) << "the middle of a header cell is no edge";

    // Presses away from a header edge stay clicks on their cells.
    QSignalSpy clicks(&view, &FlexGridView::cellClicked);
    drag(inRow(2, 49), inRow(2, 49));
    drag(inRow(0, 25), inRow(0, 25));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks[0], QVariantList({2, 0}));
    EXPECT_EQ(clicks[1], QVariantList({0, 0}));

    // Hovering over an edge shows the split cursor.
    send(QEvent::MouseMove, inRow(0, 101), Qt::NoButton);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::SplitHCursor);
    send(QEvent::MouseMove, inRow(0, 75), Qt::NoButton);
    EXPECT_NE(view.viewport()->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(GridColumnDrag, TheChosenWidthOutlivesARefillAndADoubleClickOnTheEdgeIsNoCellDoubleClick) {
    drag(inRow(0, 100), inRow(0, 170)); // column 1's right edge
    ASSERT_EQ(view.columnWidth(1), 120);

    grid.setRows(6);
    grid.setColWidth(1, 50);
    QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(1), 120);
    EXPECT_EQ(grid.colWidth(1), 50) << "the grid's own width is not touched";

    QSignalSpy doubleClicks(&view, &QAbstractItemView::doubleClicked);
    const QPoint edge = inRow(0, 170);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, edge, view.viewport()->mapToGlobal(edge), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &dbl);
    EXPECT_EQ(doubleClicks.count(), 0);
}

} // namespace
