#include "analysis/window/quick_view_list.h"
#include "platform/vbtext.h"
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <algorithm>

// The bars as they were when the list was filled: the window's arrays change with every run, the
// list's lines only with the next fill. The copies keep their capacity from fill to fill.
class QuickViewListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void fill(const PriceSeriesSet& bars, int last, const QString& format) {
        beginResetModel();
        const size_t size = std::min({bars.DatumK.size(), bars.OpenK.size(), bars.HighK.size(),
                                      bars.LowK.size(), bars.CloseK.size(), bars.VolumeK.size()});
        count_ = std::clamp(last, 0, size > 0 ? static_cast<int>(size) - 1 : 0);
        const auto copy = [this](const std::vector<double>& from, std::vector<double>& to) {
            to.assign(from.begin() + 1, from.begin() + 1 + count_);
        };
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

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return line(index.row());
    }

private:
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
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

QString formattedNumberText(double value, const QString& pattern) {
    QString text = vb::formatNumber(value, pattern);
    text.remove(QLatin1Char(','));
    return vb::str(vb::val(text));
}
