#include "analysis/settings/file_list_link.h"
#include "analysis/window/frm_zz_mainframe.h"

namespace settings {

void showFolderInFileList(frmZZMainframe& mf, const QString& folder) {
    mf.fileListerBox.setPath(folder);
}

} // namespace settings
