#pragma once
#include "platform/flex_grid.h"
#include <QAbstractTableModel>
#include <QTableView>
#include <map>
#include <vector>

// Table model over a FlexGrid; the grid tells it of changes, coalesced into one refresh.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid& grid, QObject* parent = nullptr);
    ~FlexGridModel() override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The grid shown; an empty grid of the model's own once the shown one was destroyed.
    FlexGrid& grid() { return *grid_; }

signals:
    void layoutRefreshed(); // after a change of shape or column widths reached the view

protected:
    bool event(QEvent* e) override;

private:
    void scheduleRefresh(bool shape);
    void refresh();
    void letGo();
    FlexGrid* grid_;
    FlexGrid detached_{0, 0, 0, 0};
    // The shape the view was last told of; the grid may already differ until the refresh runs.
    int rows_ = 0;
    int cols_ = 0;
    bool refreshPending_ = false;
    bool shapePending_ = false;
};

// Shows a FlexGrid: its fixed rows as the header look, colours, column widths. A click on a
// cell sets the grid's current Row and Col and emits cellClicked(row, col) in grid coordinates.
// The user widens or narrows a column by dragging the right edge of its cell in a fixed row; the
// width chosen so stays while the view lives, whatever the grid is given later.
class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid& grid, QWidget* parent = nullptr);
    FlexGrid& grid() { return model_->grid(); }
    FlexGridModel* flexModel() const { return model_; }

    // How close to a column's right edge (in pixels) a press in a fixed row grabs the edge.
    static constexpr int kEdgeGrip = 4;
    // The narrowest a dragged column becomes.
    static constexpr int kMinimumColumnWidth = 8;

signals:
    void cellClicked(int row, int col);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void applyColumnWidths();
    // Keeps sectionWidths_ as the header's sections are: resized, or new ones of unknown width.
    void sectionResized(int column, int width);
    void sectionCountChanged(int before, int now);
    // The column whose right edge lies under a viewport point of a fixed row; -1 elsewhere.
    int columnEdgeAt(const QPoint& point) const;

    FlexGridModel* model_;
    std::map<int, int> userWidths_;
    // Each column's width as its header section has it (-1: not known). Asking the header or giving it
    // a width makes it lay out a change of shape it would otherwise leave until it is shown, and every
    // such layout costs the next change a new layout timer: a width it has already is not given again.
    std::vector<int> sectionWidths_;
    // Between the model's notices that it is about to reset and that it has.
    bool rowsResetting_ = false;
    int dragColumn_ = -1;
    int dragStartX_ = 0;
    int dragStartWidth_ = 0;
};
