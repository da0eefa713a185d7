/*
 * Keeps the list's bars in a model that copies the six series once per fill and writes a line only
 * when asked, through the view's data() call or line(). QuickViewList wraps the model and tracks
 * whether the row it made current is still the only selection. That lets refill() skip a fill that
 * would change nothing. A model reset, or any selection change from outside, forgets that row. A
 * refill skipped while the view was hidden leaves its scroll to showEvent().
 */
#include "analysis/window/quick_view_list.h"
#include "platform/vbtext.h"
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <algorithm>
#include <cstring>
#include <utility>

// The bars as they were when the list was filled: the window's arrays change with every run, the
// list's lines only with the next fill. The copies keep their capacity from fill to fill.
class QuickViewListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void fill(const PriceSeriesSet& bars, int last, const QString& format) {
        beginResetModel();
        count_ = countOf(bars, last);
        const auto copy = [this](const std::vector<double>& from, std::vector<double>& to) {
            // Bar 0 is not copied: bar i lands at index i-1, and countOf() keeps
            // from.begin()+1+count_ inside the shortest series.
            to.assign(from.begin() + 1, from.begin() + 1 + count_);
        };
        // With no lines the old copies stay but go unread under count_ 0, and their capacity
        // serves the next fill.
        if (count_ > 0) {
            copy(bars.DatumK, date_);
            copy(bars.OpenK, open_);
            copy(bars.HighK, high_);
            copy(bars.LowK, low_);
            copy(bars.CloseK, close_);
            copy(bars.VolumeK, volume_);
        }
        format_ = format;
        endResetModel();
    }

    // True when fill() would write the lines the list holds, bit for bit.
    bool holds(const PriceSeriesSet& bars, int last, const QString& format) const {
        const int lines = countOf(bars, last);
        if (lines != count_ || format != format_) return false;
        const auto same = [lines](const std::vector<double>& from, const std::vector<double>& held) {
            return lines == 0 ||
                   std::memcmp(from.data() + 1, held.data(), sizeof(double) * size_t(lines)) == 0;
        };
        return same(bars.DatumK, date_) && same(bars.OpenK, open_) && same(bars.HighK, high_) &&
               same(bars.LowK, low_) && same(bars.CloseK, close_) && same(bars.VolumeK, volume_);
    }

    void clear() {
        beginResetModel();
        count_ = 0;
        endResetModel();
    }

    int count() const { return count_; }

    QString line(int row) const {
        if (row < 0 || row >= count_) return {};
        const auto i = static_cast<size_t>(row);
        return quickViewLineText(date_[i], open_[i], high_[i], low_[i], close_[i], volume_[i], format_);
    }

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return line(index.row());
    }

private:
    static int countOf(const PriceSeriesSet& bars, int last) {
        const size_t size = std::min({bars.DatumK.size(), bars.OpenK.size(), bars.HighK.size(),
                                      bars.LowK.size(), bars.CloseK.size(), bars.VolumeK.size()});
        // last is clamped to 0..(shortest size - 1). Series of 11 entries with last 25 give 10
        // lines, last -3 gives 0, and empty series give 0.
        return std::clamp(last, 0, size > 0 ? static_cast<int>(size) - 1 : 0);
    }

    int count_ = 0;
    std::vector<double> date_, open_, high_, low_, close_, volume_;
    QString format_;
};

QString quickViewLineText(double date, double open, double high, double low, double close, double volume,
                          const QString& format) {
    return vb::dateText(date) + " " + formattedNumberText(open, format) + " " +
           formattedNumberText(high, format) + " " + formattedNumberText(low, format) + " " +
           formattedNumberText(close, format) + " " + vb::str(volume);
}

QuickViewList::QuickViewList(QWidget* parent) : QListView(parent), model_(new QuickViewListModel(this)) {
    // Every line has the height of the first: the view never measures the others.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(model_);
    // Any change of the selection but setCurrentRow()'s own, and every fill, ends what it knows.
    const auto changed = [this] {
        if (!selecting_) soleSelectedRow_ = -1;
    };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        soleSelectedRow_ = -1;
        scrollToCurrentOnShow_ = false;
    });
}

void QuickViewList::refill(const PriceSeriesSet& bars, int last, const QString& format, int currentRow) {
    // All four tests must pass: a current row of -1 never matches, and holds(), which compares all
    // six series, runs last.
    if (currentRow >= 0 && currentRow == soleSelectedRow_ && currentIndex().row() == currentRow &&
        model_->holds(bars, last, format)) {
        // A fill would have emptied the selection and made the line current anew, which scrolls a
        // shown view to it and a hidden one once it is shown.
        if (hasAutoScroll()) {
            if (isVisible())
                scrollTo(currentIndex());
            else
                scrollToCurrentOnShow_ = true;
        }
        return;
    }
    fill(bars, last, format);
    if (currentRow >= 0) setCurrentRow(currentRow);
}

void QuickViewList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    // std::exchange clears the flag whether or not a line is current, so a deferred scroll runs on
    // one show at most.
    if (!std::exchange(scrollToCurrentOnShow_, false)) return;
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void QuickViewList::fill(const PriceSeriesSet& bars, int last, const QString& format) {
    model_->fill(bars, last, format);
}

void QuickViewList::clear() {
    model_->clear();
}

int QuickViewList::count() const {
    return model_->count();
}

QString QuickViewList::line(int row) const {
    return model_->line(row);
}

int QuickViewList::currentRow() const {
    return currentIndex().row();
}

void QuickViewList::setCurrentRow(int row) {
    selecting_ = true;
    // ClearAndSelect leaves row as the only selected line; the selection signals this raises see
    // selecting_ and leave soleSelectedRow_ alone.
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
    selecting_ = false;
    // A row the model lacks gives an invalid index, currentIndex().row() is -1, and no row is
    // remembered.
    soleSelectedRow_ = row >= 0 && currentIndex().row() == row ? row : -1;
}

QString formattedNumberText(double value, const QString& pattern) {
    QString text = vb::formatNumber(value, pattern);
    // The formatted text goes back through val() and str(), so the pattern sets the rounding while
    // the result is in number-to-text form; commas are taken out first.
    text.remove(QLatin1Char(','));
    return vb::str(vb::val(text));
}
