#pragma once
// How the input-data window points the analysis window's file list at a folder.
#include <QString>

class QuintaroAnalysis;

namespace settings {
void showFolderInFileList(QuintaroAnalysis& mf, const QString& folder);
}
