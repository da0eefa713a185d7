/*
 * Points the analysis window's file list box at the given folder.
 */
#include "analysis/settings/file_list_link.h"
#include "analysis/run/quintaro_analysis.h"

namespace settings {

void showFolderInFileList(QuintaroAnalysis& mf, const QString& folder) {
    mf.fileListerBox.setPath(folder);
}

} // namespace settings
