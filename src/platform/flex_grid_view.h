#pragma once
#include "platform/flex_grid.h"
#include <QAbstractTableModel>
#include <QTableView>

// Table model over a FlexGrid; the grid tells it of changes, coalesced into one refresh.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid& grid, QObject* parent = nullptr);
    ~FlexGridModel() override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    FlexGrid& grid() { return grid_; }

private:
    void scheduleRefresh(bool shape);
    FlexGrid& grid_;
    bool refreshPending_ = false;
    bool shapePending_ = false;
};

// Shows a FlexGrid: its fixed rows as the header look, colours, column widths. A click on a
// cell sets the grid's current Row and Col and emits cellClicked(row, col) in grid coordinates.
class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid& grid, QWidget* parent = nullptr);
    FlexGrid& grid() { return model_->grid(); }
    FlexGridModel* flexModel() const { return model_; }

signals:
    void cellClicked(int row, int col);

private:
    FlexGridModel* model_;
};
