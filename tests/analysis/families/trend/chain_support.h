#pragma once
// What the "GO ... for all" tests of the trend families share: price files and the expected rows.
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QDir>
#include <QByteArray>
#include <QStringList>
#include <cmath>

// A price file of `days` weekdays whose closes swing around a slow rise; `phase` varies the files.
inline QByteArray wavyPriceFile(int days, double phase) {
    QByteArray out;
    vb::DateSerial date = vb::dateSerial(2010, 1, 4);
    for (int i = 1; i <= days; ++i) {
        const double close = 100 + 8 * std::sin(i / 6.0 + phase) + 3 * std::sin(i / 2.3) + 0.02 * i;
        const double open = close - 0.4 * std::sin(i * 1.7);
        out += "SYM,D," + vb::formatDate(date, "yyyymmdd").toLatin1();
        for (double v : {open, close + 1, close - 1, close, 1000.0 + i})
            out += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        out += ",0\r\n";
        do
            date += 1;
        while (vb::weekday(date) == 1 || vb::weekday(date) == 7);
    }
    return out;
}

// The SystemNames of a systems table's dispatched rows, in order.
template <class Table> void appendDispatched(QStringList& names, Table table) {
    for (const auto& row : table)
        if (row.dispatched) names << row.SystemName;
}

// Writes `files` (400 days each) into `data` and points the analysis at that folder as a GO for
// all expects it: the file list, the analysis window's click handler that picks the selected file,
// and the pool log on.
inline void preparePriceFolder(QuintaroAnalysis& mf, const QString& data, const QStringList& files) {
    QDir().mkpath(data);
    for (int f = 0; f < files.size(); ++f)
        writeAll(data + "/" + files[f], wavyPriceFile(400, f));
    mf.HistoricDataFolderVSQT = data + "/";
    mf.fileListerBox.setPath(data);
    mf.fileListerBox.onClick = [&mf] { mf.aFileName = mf.fileListerBox.fileName(); };
    mf.WritePoolLogOnOff = 1;
}
