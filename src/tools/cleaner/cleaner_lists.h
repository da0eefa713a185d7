#pragma once
// The cleaner's lists: tick lists whose entries are selected by their tick, not by the current
// entry, and the list files they are saved to (one entry per line, read item by item).
#include "platform/files.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CentralCalculation;

struct TickList {
    QStringList entries;
    std::vector<bool> ticks;
    int current = -1;

    int count() const { return static_cast<int>(entries.size()); }
    bool ticked(int i) const { return i >= 0 && i < count() && ticks[static_cast<size_t>(i)]; }
    void setTick(int i, bool on) {
        if (i >= 0 && i < count()) ticks[static_cast<size_t>(i)] = on;
    }
    void append(const QString& text) {
        entries.append(text);
        ticks.push_back(false);
    }
    void clear() {
        entries.clear();
        ticks.clear();
        current = -1;
    }
    void removeAt(int i);
    void tickAll(bool on) { std::fill(ticks.begin(), ticks.end(), on); }
};

// The entries of a list file read item by item; false when the file cannot be read or is larger
// than a list can be.
platform::FileRead readListBoxFile(const QString& path, QStringList& entries);
// The lines of a list file: the non-empty entries, each written so that it reads back whole (in
// quotes, its quotes doubled, when it holds a comma or a quote or has blanks at either end).
QStringList listBoxFileLines(const TickList& list);

// The messages of a list load, in the order they are shown.
struct ListLoadTexts {
    QString start, missing, inProcess, loadOk, loadNotOk, error;
};
// Fills the list from the file (unticked); a missing file leaves the list as it was. `message`
// is told each text the load shows; false when the file is missing or unreadable.
bool ReadDateFromFileIntoListBoxMainControl(CentralCalculation& cc, const QString& path, TickList& list,
                                            const ListLoadTexts& texts,
                                            const std::function<void(const QString&)>& message);
