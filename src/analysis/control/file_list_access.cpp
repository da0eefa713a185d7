/*
 * Thin wrappers over the analysis object's file lister box and run-file fields: they count, name
 * and select listed entries, check a name before it is joined to the price-file folder, and name
 * the next run's file.
 */
#include "analysis/control/file_list_access.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/files.h"
#include <algorithm>

namespace mainframe {

int fileListCount(const QuintaroAnalysis& mf) {
    return mf.fileListerBox.listCount();
}

QString fileListName(const QuintaroAnalysis& mf, int index) {
    return mf.fileListerBox.list(index);
}

bool selectFileListEntry(QuintaroAnalysis& mf, int index) {
    // The range check stops setListIndex from ever seeing an index outside the list, and an empty
    // list refuses every index.
    if (index < 0 || index >= fileListCount(mf)) return false;
    return mf.fileListerBox.setListIndex(index);
}

bool isBareFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QChar(0)) && !platform::containsPathSyntax(name);
}

QString refusedFileNameText(const QString& name) {
    return "Not a file name of the price-file folder : " + name;
}

void setRunFile(QuintaroAnalysis& mf, const QString& fileName) {
    mf.aFileName = fileName;
    mf.CurrentPriceFilePath = mf.HistoricDataFolderVSQT + fileName;
}

} // namespace mainframe
