#pragma once
// What the "GO ... for all" tests of the trend families share: price files and the expected rows.
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <cmath>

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
