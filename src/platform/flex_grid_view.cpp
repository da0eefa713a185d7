#include "platform/flex_grid_view.h"
#include "platform/qb_color.h"
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace {
const auto kRefreshEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The model's notice of a change. The event loop deletes a posted event once it is delivered, and a
// run posts a notice per grid at every turn of the loop: the notices take their memory from a store
// kept for the program's life (a model has at most one notice waiting), so posting one makes none.
class RefreshNotice final : public QEvent {
public:
    RefreshNotice() : QEvent(kRefreshEvent) {}
    ~RefreshNotice() override = default;
    RefreshNotice(const RefreshNotice&) = delete;
    RefreshNotice& operator=(const RefreshNotice&) = delete;

    static void* operator new(std::size_t size) {
        if (size == sizeof(RefreshNotice)) {
            const std::lock_guard lock(storeMutex());
            Store& s = store();
            if (s.freeCount > 0) return s.cells[s.free[--s.freeCount]].bytes;
        }
        return ::operator new(size);
    }
    static void operator delete(void* block) noexcept {
        Store& s = store();
        const auto* bytes = static_cast<const std::byte*>(block);
        const auto* first = s.cells[0].bytes;
        if (bytes >= first && bytes < first + sizeof(s.cells)) {
            const std::lock_guard lock(storeMutex());
            s.free[s.freeCount++] = static_cast<int>((bytes - first) / sizeof(Slot));
            return;
        }
        ::operator delete(block);
    }

private:
    // Notices beyond the store's (more grids with a notice waiting at once) come from the heap.
    static constexpr int kSlots = 256;
    struct Slot {
        alignas(std::max_align_t) std::byte bytes[sizeof(QEvent)];
    };
    struct Store {
        Slot cells[kSlots];
        int free[kSlots];
        int freeCount = kSlots;
        Store() {
            for (int i = 0; i < kSlots; ++i)
                free[i] = kSlots - 1 - i;
        }
    };
    static Store& store() {
        static Store s;
        return s;
    }
    static std::mutex& storeMutex() {
        static std::mutex m;
        return m;
    }
};
static_assert(sizeof(RefreshNotice) == sizeof(QEvent));

// A view sets its own headers' state (which Qt leaves to the view and its headers alone).
struct HeaderState : QHeaderView {
    static QAbstractItemView::State of(const QHeaderView& header) {
        const auto state = &HeaderState::state;
        return (header.*state)();
    }
    static void set(QHeaderView& header, QAbstractItemView::State to) {
        const auto setState = &HeaderState::setState;
        (header.*setState)(to);
    }
    // The header waits for a layout of its own again, as after a change of shape.
    static void scheduleLayout(QHeaderView& header) {
        const auto schedule = &HeaderState::scheduleDelayedItemsLayout;
        (header.*schedule)();
    }
};
} // namespace

FlexGridModel::FlexGridModel(FlexGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), rows_(grid.rows()), cols_(grid.cols()) {
    grid_->setListener([this](bool shape) { scheduleRefresh(shape); });
    grid_->setGoneListener([this] { letGo(); });
}

FlexGridModel::~FlexGridModel() {
    grid_->setListener({});
    grid_->setGoneListener({});
}

void FlexGridModel::letGo() {
    beginResetModel();
    grid_ = &detached_;
    rows_ = cols_ = 0;
    refreshPending_ = shapePending_ = false;
    endResetModel();
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row();
    const int c = index.column();
    const bool fixed = r < grid_->fixedRows() || c < grid_->fixedCols();
    switch (role) {
    case Qt::DisplayRole:
        return grid_->text(r, c);
    case Qt::ForegroundRole: {
        const int qb = grid_->foreColor(r, c);
        if (qb >= 0) return qbColor(qb);
        return {};
    }
    case Qt::BackgroundRole: {
        const int qb = grid_->backColor(r, c);
        if (qb >= 0) return qbColor(qb);
        if (fixed) return QGuiApplication::palette().color(QPalette::Button);
        return {};
    }
    case Qt::FontRole:
        if (fixed) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

// Bulk writes (a grid filled row by row) would otherwise cost one view update per cell: every
// notice in one turn of the event loop becomes a single refresh.
void FlexGridModel::scheduleRefresh(bool shape) {
    shapePending_ = shapePending_ || shape;
    if (refreshPending_) return;
    refreshPending_ = true;
    QCoreApplication::postEvent(this, new RefreshNotice);
}

bool FlexGridModel::event(QEvent* e) {
    if (e->type() != kRefreshEvent) return QAbstractTableModel::event(e);
    refresh();
    return true;
}

void FlexGridModel::refresh() {
    const bool shape = shapePending_ || rows_ != grid_->rows() || cols_ != grid_->cols();
    refreshPending_ = false;
    shapePending_ = false;
    if (shape) {
        beginResetModel();
        rows_ = grid_->rows();
        cols_ = grid_->cols();
        endResetModel();
        emit layoutRefreshed();
    } else if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    }
}

FlexGridView::FlexGridView(FlexGrid& grid, QWidget* parent)
    : QTableView(parent), model_(new FlexGridModel(grid, this)) {
    // The fixed rows and columns are cells of the grid, so the view's own headers stay hidden and
    // view coordinates are grid coordinates. Hidden before the model comes, they are never measured.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(model_);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    viewport()->setMouseTracking(true);
    horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { sectionResized(column, width); });
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this,
            [this](int before, int now) { sectionCountChanged(before, now); });
    // Told of fewer rows, a header first lays out the change it holds back, to look for rows it hides
    // (a grid hides none), and its next change then needs a new layout timer: a hidden view refilled at
    // every run would start one per run. While the view is hidden, the rows' header leaves its layout
    // waiting through such a reset (a collapsing view lays out nothing until it is done), as its timer
    // would have left it: the view's first look at the header lays it out.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rowsResetting_ = true; });
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, [this](int before, int now) {
        QHeaderView& rows = *verticalHeader();
        if (rowsResetting_ && now < before && !isVisible() && HeaderState::of(rows) == NoState)
            HeaderState::set(rows, CollapsingState);
    });
    // After the view's and the headers' own handling of the reset.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        rowsResetting_ = false;
        QHeaderView& rows = *verticalHeader();
        if (HeaderState::of(rows) == CollapsingState) HeaderState::set(rows, NoState);
    });
    connect(model_, &FlexGridModel::layoutRefreshed, this, &FlexGridView::applyColumnWidths);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        this->grid().setRow(index.row());
        this->grid().setCol(index.column());
        emit cellClicked(index.row(), index.column());
    });
    applyColumnWidths();
}

void FlexGridView::applyColumnWidths() {
    const int cols = model_->columnCount();
    for (int c = 0; c < cols; ++c) {
        const auto user = userWidths_.find(c);
        const int width = user != userWidths_.end() ? user->second : grid().colWidth(c);
        const bool has = static_cast<size_t>(c) < sectionWidths_.size() && sectionWidths_[c] == width;
        if (width >= 0 && !has) setColumnWidth(c, width);
    }
}

void FlexGridView::timerEvent(QTimerEvent* event) {
    QTableView::timerEvent(event);
    // The view's handling of a column's new width lays out the changes its headers held back, and
    // the next change of shape would then start a new layout timer in each: a hidden view refilled
    // at every run would start them in the run after its widths came. The headers of a hidden view
    // wait for their layout again now, while the change makes memory anyway.
    if (isVisible()) return;
    HeaderState::scheduleLayout(*horizontalHeader());
    HeaderState::scheduleLayout(*verticalHeader());
}

void FlexGridView::sectionResized(int column, int width) {
    if (column < 0) return;
    if (static_cast<size_t>(column) >= sectionWidths_.size()) sectionWidths_.resize(column + 1, -1);
    sectionWidths_[column] = width;
}

void FlexGridView::sectionCountChanged(int before, int now) {
    // Sections added take the header's default width: only the ones kept are known.
    const auto kept = static_cast<size_t>(std::max(0, std::min(before, now)));
    if (sectionWidths_.size() > kept) sectionWidths_.resize(kept);
}

int FlexGridView::columnEdgeAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    if (row < 0 || row >= model_->grid().fixedRows()) return -1;
    const int cols = model_->columnCount();
    for (int c = 0; c < cols; ++c) {
        if (isColumnHidden(c)) continue;
        const int edge = columnViewportPosition(c) + columnWidth(c);
        if (std::abs(point.x() - edge) <= kEdgeGrip) return c;
    }
    return -1;
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
    const int column = event->button() == Qt::LeftButton ? columnEdgeAt(event->position().toPoint()) : -1;
    if (column < 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    dragColumn_ = column;
    dragStartX_ = event->position().toPoint().x();
    dragStartWidth_ = columnWidth(column);
    event->accept();
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragColumn_ >= 0) {
        const int width = std::max(kMinimumColumnWidth, dragStartWidth_ + at.x() - dragStartX_);
        userWidths_[dragColumn_] = width;
        setColumnWidth(dragColumn_, width);
        event->accept();
        return;
    }
    if (columnEdgeAt(at) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QTableView::mouseMoveEvent(event);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragColumn_ < 0) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    dragColumn_ = -1;
    event->accept();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on an edge is a grab, not a double click on the cell (which may sort).
    if (event->button() == Qt::LeftButton && columnEdgeAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
