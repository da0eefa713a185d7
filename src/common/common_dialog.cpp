/*
 * Shows the dialogs of a CommonDialog through dialogs(): a request is built from its properties,
 * and the answer is written back into FileName or Color, while a cancel becomes a result through
 * CancelError. Also derives a dialog's initial folder from a path text.
 */
#include "common/common_dialog.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include <QFileInfo>

namespace {
FileDialogRequest requestOf(const CommonDialog& d) {
    // The dialog proposes the name of the file chosen last, inside the initial folder.
    return {d.DialogTitle, d.Filter, d.InitDir,
            d.FileName.isEmpty() ? QString() : QFileInfo(d.FileName).fileName()};
}

bool takeAnswer(CommonDialog& d, const std::optional<QString>& answer) {
    if (!answer) return !d.CancelError;
    d.FileName = *answer;
    return true;
}
} // namespace

bool CommonDialog::ShowOpen() {
    return takeAnswer(*this, dialogs().openFile(requestOf(*this)));
}

bool CommonDialog::ShowSave() {
    return takeAnswer(*this, dialogs().saveFile(requestOf(*this)));
}

bool CommonDialog::ShowSelectOrCreate(bool askBeforeReplacing) {
    return takeAnswer(*this, dialogs().selectOrCreateFile(requestOf(*this), askBeforeReplacing));
}

bool CommonDialog::ShowColor() {
    const std::optional<int> c = dialogs().chooseColor(Color);
    if (!c) return !CancelError;
    Color = *c;
    return true;
}

QString initialFolderForPath(const QString& pathText) {
    // Either separator counts: "a/b\c.txt" gives "a/b\", and "c.txt" gives the program folder
    // followed by "/".
    const qsizetype cut = std::max(pathText.lastIndexOf('/'), pathText.lastIndexOf('\\'));
    if (pathText.isEmpty() || cut < 0) return platform::programFolder() + "/";
    return pathText.left(cut + 1);
}
