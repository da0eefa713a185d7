#pragma once
// The analysis window's quick view list: one line per loaded bar, "date open high low close volume".
// A run hands it the bars once; it keeps its own copy of them and writes a line only when the view
// paints it or a caller asks for it, so a 25,000-bar run costs six array copies and one model reset
// instead of 25,000 texts and list items.
#include "common/price_series.h"
#include <QListView>

class QuickViewListModel;

class QuickViewList : public QListView {
    Q_OBJECT
public:
    explicit QuickViewList(QWidget* parent = nullptr);

    // Bars 1..last of `bars` become lines 0..last-1, the prices written with the number pattern
    // `format`; a last below 1 empties the list. The current line is lost.
    void fill(const PriceSeriesSet& bars, int last, const QString& format);
    // fill(), then setCurrentRow(currentRow) unless it is below 0. A run shows the same bars again
    // and again: when the lines would stay as they are and `currentRow` is already the current and
    // only selected line, nothing is made anew (the view's selection makes memory for every new
    // current line); the view scrolls to the line as after a fill.
    void refill(const PriceSeriesSet& bars, int last, const QString& format, int currentRow);
    void clear();

    int count() const;
    // Line `row` as shown; empty for a row the list does not hold.
    QString line(int row) const;
    // -1 while no line is current.
    int currentRow() const;
    // Makes `row` the current and only selected line.
    void setCurrentRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QuickViewListModel* model_;
    // The row setCurrentRow() made the current and only selected line while it still is; -1 once the
    // selection changed in any other way.
    int soleSelectedRow_ = -1;
    bool selecting_ = false;
    // A refill that kept its lines while the view was hidden: it scrolls to the current line when
    // shown, as after a fill.
    bool scrollToCurrentOnShow_ = false;
};

// A number as the read-out and the list show it: formatted with the pattern, then in the
// number-to-text form (" 12.5" for 12.5 with "#.00").
QString formattedNumberText(double value, const QString& pattern);

// One line of the list: the date text, then open, high, low and close as formattedNumberText()
// writes them with `format`, then the volume in the number-to-text form, separated by blanks.
QString quickViewLineText(double date, double open, double high, double low, double close, double volume,
                          const QString& format);
