#pragma once
// A list box with a tick box before each entry: a ticked entry is selected, independently of the
// current (highlighted) entry. It shows a SymbolList and writes ticks and the current entry back.
#include <QListWidget>

class SymbolList;

class TickListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TickListBox(QWidget* parent = nullptr);

    // Shows the list's entries, ticks and current entry; the box then edits that list.
    void showList(SymbolList* list);
    SymbolList* list() const { return list_; }

private:
    SymbolList* list_ = nullptr;
    bool filling_ = false;
};
