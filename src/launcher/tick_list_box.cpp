/*
 * Shows a SymbolList in a checkable list widget and writes the user's tick and row changes back
 * into it. showList rebuilds all items with filling_ set, so the widget's own change signals
 * during the rebuild are not written back.
 */
#include "launcher/tick_list_box.h"
#include "launcher/symbol_list.h"
#include "platform/vbtext.h"

TickListBox::TickListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // While showList is adding items and setting their checks, itemChanged fires; this guard
        // stops those signals from overwriting the list.
        if (filling_ || !list_) return;
        list_->setTicked(row(item), item->checkState() == Qt::Checked);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int rowIndex) {
        if (!filling_ && list_) list_->setCurrentIndex(rowIndex);
    });
}

void TickListBox::showList(SymbolList* list) {
    list_ = list;
    filling_ = true;
    clear();
    if (list_) {
        for (const SymbolEntry& e : list_->entries()) {
            auto* item = new QListWidgetItem(e.text, this);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
        }
        // A current index of -1 leaves no row highlighted.
        setCurrentRow(list_->currentIndex());
    }
    filling_ = false;
}
