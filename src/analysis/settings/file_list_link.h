#pragma once
// How the input-data window points the analysis window's file list at a folder.
#include <QString>

class frmZZMainframe;

namespace settings {
void showFolderInFileList(frmZZMainframe& mf, const QString& folder);
}
