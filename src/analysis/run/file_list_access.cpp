/*
 * Thin helpers over the window's file list: entry count, entry name and a range-checked selection,
 * plus the test that a name is a bare file name and the text reported when it is not.
 */
#include "analysis/run/file_list_access.h"
#include "analysis/run/frm_zz_mainframe.h"
#include <algorithm>

namespace mainframe {

int fileListCount(const frmZZMainframe& mf) {
    return mf.fileListerBox.listCount();
}

QString fileListName(const frmZZMainframe& mf, int index) {
    return mf.fileListerBox.list(index);
}

bool selectFileListEntry(frmZZMainframe& mf, int index) {
    // Any index outside 0..count-1 returns false without touching the list, so an empty list
    // refuses every index.
    if (index < 0 || index >= fileListCount(mf)) return false;
    return mf.fileListerBox.setListIndex(index);
}

bool isBareFileName(const QString& name) {
    const auto separatorLike = [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0;
    };
    // E.g. "ABC.csv" passes, while "", "a/b.csv", "C:x.csv" and "..csv" fail.
    return !name.isEmpty() && std::none_of(name.begin(), name.end(), separatorLike) &&
           !name.contains(QLatin1String(".."));
}

QString refusedFileNameText(const QString& name) {
    return "Not a file name of the price-file folder : " + name;
}

} // namespace mainframe
