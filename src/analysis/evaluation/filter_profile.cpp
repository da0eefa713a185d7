/*
 * Builds the filter grid's fixed texts and moves its rows to and from a profile file. The topic
 * list is built once from filterStatistics, with the topics that are no statistic inserted around
 * them. inertFilterRowsNote checks rows against both lists. Saving asks filterProfileRefusal
 * first, so a grid with any cell itemForText cannot write produces no file.
 */
#include "analysis/evaluation/filter_profile.h"
#include "analysis/evaluation/result_filter.h"
#include "common/central_calculation.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <QFileInfo>

namespace evaluation {

QString filterHeaderDefinition() {
    // The trailing blanks only widen each column, because the header's width is measured over the
    // whole segment.
    return "<Filter Topic " + QString(30, ' ') + "|" + "<On Off       |" + "<Operator     |" +
           "<Value        " + QString(10, ' ') + "|" + "<Remarks      " + QString(70, ' ');
}

const QStringList& filterTopics() {
    // The statistics in the order the test reads them, with the four topics that filter nothing
    // standing where the list has always had them (filter files rely on the names, not the order).
    static const QStringList topics = [] {
        QStringList list{QStringLiteral("UserMasterFilterSwitchOnOff")};
        const std::span<const FilterStatistic> statistics = filterStatistics();
        for (size_t i = 0; i < statistics.size(); ++i) {
            // "SystemName" goes before the second-to-last statistic, so the last two statistics
            // follow it.
            if (i == statistics.size() - 2) list << QStringLiteral("SystemName");
            list << QLatin1String(statistics[i].filterName);
        }
        list << QStringLiteral("LongArray") << QStringLiteral("OpenLongOrShortSignalArray");
        return list;
    }();
    return topics;
}

const QStringList& filterOnOffItems() {
    static const QStringList items = {"On", "Off", "Random"};
    return items;
}

const QStringList& filterOperatorItems() {
    static const QStringList items = {">", ">=", "=", "<", "<=", "Random", "Empty"};
    return items;
}

const QStringList& filterValueItems() {
    static const QStringList items = {"Random", "Empty"};
    return items;
}

QString filterProfileLine(const FlexGrid& grid, int row) {
    QString line;
    for (int col = 0; col < grid.cols(); ++col) {
        const QString& cell = grid.text(row, col);
        QString item;
        // A cell itemForText refuses goes in unchanged. saveFilterProfile does not get here with
        // one, because it checks the refusal first. Every cell, the last included, is followed by
        // a comma.
        line += itemForText(cell, item) ? item : cell;
        line += QLatin1Char(',');
    }
    return line + QLatin1String("<CR>");
}

QString filterProfileRefusal(const FlexGrid& grid) {
    QString item;
    // The header row is checked too. Rows are scanned top to bottom, each left to right, and only
    // the first refused cell is reported.
    for (int row = 0; row < grid.rows(); ++row)
        for (int col = 0; col < grid.cols(); ++col)
            if (!itemForText(grid.text(row, col), item))
                return "The cell in row" + vb::str(row) + ", column" + vb::str(col) +
                       " holds a double quote together with a comma, a line break, a blank at an end or a "
                       "quote at its start, which a filter file cannot hold";
    return {};
}

bool saveFilterProfile(const QString& path, const FlexGrid& grid) {
    // The refusal is checked before any line is built, so a refused grid leaves the file
    // untouched.
    if (!filterProfileRefusal(grid).isEmpty()) return false;
    QStringList lines;
    for (int row = 0; row < grid.rows(); ++row)
        lines << filterProfileLine(grid, row);
    return platform::writeLinesAtomic(path, lines);
}

bool loadFilterProfile(const QString& path, FlexGrid& grid) {
    if (!QFileInfo(path).isFile()) return false;
    // Only the file's existence is checked. Whatever the reader does with its lines, an existing
    // file gives true.
    centralCalculation().LoadFileDataToGridCalculation(grid, path);
    return true;
}

QString inertFilterRowsNote(const FlexGrid& grid) {
    QStringList notes;
    for (int row = 1; row < grid.rows(); ++row) {
        const QString& topic = grid.text(row, FilterTopicColumn);
        const QString& onOff = grid.text(row, FilterOnOffColumn);
        // Only rows whose On Off reads "on" in any case are examined; "Off", "Random" or an empty
        // cell is skipped.
        if (onOff.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0) continue;
        bool known = false;
        for (const FilterStatistic& s : filterStatistics())
            if (topic == QLatin1String(s.filterName)) known = true;
        // A listed topic with no statistic is noted under its topic. Otherwise, any spelling other
        // than exact "On" is noted under that spelling, so "ON" on row 3 gives "row 3 (ON)". A
        // topic outside the list with exact "On" is not noted.
        if (!known && filterTopics().contains(topic))
            notes << "row" + vb::str(row) + " (" + topic + ")";
        else if (onOff != QLatin1String("On"))
            notes << "row" + vb::str(row) + " (" + onOff + ")";
    }
    if (notes.isEmpty()) return {};
    return "Filter " + notes.join(QLatin1String(", ")) + " filters nothing";
}

} // namespace evaluation
