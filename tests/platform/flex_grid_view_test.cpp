// The grid view: the user widens or narrows a column by dragging the right edge of its cell in the
// fixed row, and the chosen width stays when the grid is refilled. A hidden view follows the grid's
// column widths without laying out its header anew at every refill.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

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
        int edgeX; // where the press grabs, near column 0's right edge at 50
        int toX;
        int width; // column 0 afterwards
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

class HiddenGridView : public ::testing::Test {
protected:
    HiddenGridView() {
        setWidths({40, 50, 60});
        flush();
    }
    void setWidths(std::initializer_list<int> widths) {
        int c = 0;
        for (int width : widths)
            grid.setColWidth(c++, width);
    }
    // The grid's notices reach the view, and the view's own timers run.
    void flush() {
        QCoreApplication::sendPostedEvents(view.flexModel());
        QCoreApplication::processEvents();
    }
    std::vector<int> viewWidths() {
        std::vector<int> out;
        for (int c = 0; c < view.model()->columnCount(); ++c)
            out.push_back(view.columnWidth(c));
        return out;
    }

    FlexGrid grid{4, 3};
    FlexGridView view{grid};
};

// A run refills its grids with the widths they had: the header keeps its layout for when it is shown,
// instead of laying out at every refill and starting a new layout timer at the next.
TEST_F(HiddenGridView, ARefillWithTheSameWidthsLeavesTheHeadersLayoutWaiting) {
    ASSERT_FALSE(view.isVisible());
    grid.setRows(6); // the first refill after the widths were given lays out once
    flush();
    // Called after the view and its headers have heard of the new shape.
    int timersStarted = 0;
    QObject::connect(view.flexModel(), &QAbstractItemModel::modelReset, [&] {
        timersStarted += static_cast<int>(
            QAbstractEventDispatcher::instance()->registeredTimers(view.horizontalHeader()).size());
    });
    for (int rows : {9, 12, 30, 31}) {
        grid.setRows(rows);
        setWidths({40, 50, 60});
        flush();
    }
    EXPECT_EQ(timersStarted, 0);
    EXPECT_EQ(viewWidths(), std::vector<int>({40, 50, 60}));
    EXPECT_EQ(view.model()->rowCount(), 31);
}

// A run empties its grids and fills them again: a hidden view told of fewer rows and then of more keeps
// its rows' layout waiting too; shown, it lays out the rows the grid has then.
TEST_F(HiddenGridView, FewerRowsThenMoreLeaveTheRowsLayoutWaitingUntilShown) {
    grid.setRows(40);
    flush();
    int timersStarted = 0;
    QObject::connect(view.flexModel(), &QAbstractItemModel::modelReset, [&] {
        timersStarted += static_cast<int>(
            QAbstractEventDispatcher::instance()->registeredTimers(view.verticalHeader()).size());
    });
    for (int rows : {3, 40, 1, 12, 1, 25}) {
        grid.setRows(rows);
        flush();
    }
    EXPECT_EQ(timersStarted, 0);

    grid.setRows(7);
    flush();
    view.resize(400, 600);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalHeader()->count(), 7);
    const QRect last = view.visualRect(view.model()->index(6, 0));
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(view.indexAt(last.center()).row(), 6);
    EXPECT_FALSE(view.indexAt(last.center() + QPoint(0, last.height())).isValid()) << "no eighth row";
    EXPECT_EQ(view.rowAt(last.center().y()), 6);

    // Shown, fewer rows are laid out as ever.
    grid.setRows(3);
    flush();
    EXPECT_EQ(view.verticalHeader()->count(), 3);
    EXPECT_FALSE(view.indexAt(last.center()).isValid());
    view.hide();
}

TEST_F(HiddenGridView, FollowsEveryChangeOfTheGridsWidths) {
    struct Step {
        const char* what;
        std::function<void(FlexGrid&)> change;
        std::vector<int> widths; // the view's afterwards
    };
    const int defaultWidth = view.horizontalHeader()->defaultSectionSize();
    const Step steps[] = {
        {"one width changed", [](FlexGrid& g) { g.setColWidth(1, 75); }, {40, 75, 60}},
        {"left to the view: the width stays", [](FlexGrid& g) { g.setColWidth(2, -1); }, {40, 75, 60}},
        {"columns cut", [](FlexGrid& g) { g.setCols(1); }, {40}},
        {"the same columns again: the grid's widths, not the header's defaults",
         [](FlexGrid& g) {
             g.setCols(3);
             g.setColWidth(1, 75);
             g.setColWidth(2, 60);
         },
         {40, 75, 60}},
        {"a new column left to the view", [](FlexGrid& g) { g.setCols(4); }, {40, 75, 60, defaultWidth}},
        {"no columns, then some",
         [](FlexGrid& g) {
             g.setCols(0);
             QCoreApplication::sendPostedEvents();
             g.setCols(2);
             g.setColWidth(0, 40);
             g.setColWidth(1, 75);
         },
         {40, 75}},
    };
    for (const Step& step : steps) {
        step.change(grid);
        flush();
        EXPECT_EQ(viewWidths(), step.widths) << step.what;
    }
}

} // namespace
