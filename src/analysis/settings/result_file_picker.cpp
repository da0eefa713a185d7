/*
 * Lets a settings window choose the file a study writes its results to, then starts that file with
 * its header. chooseResultFile asks through the launcher's common dialog and asks for consent
 * before reusing a file that already has bytes. pickResultFile puts the answer into the window's
 * path box and its variable, then hands the path to CentralCalculation's FileCreater and appends
 * the header line through the launcher. A refusal leaves the box, the variable and the file
 * untouched.
 */
#include "analysis/settings/result_file_picker.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_dialog.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include <QFileInfo>

namespace settings {

std::optional<QString> chooseResultFile(QuintaroAnalysis& mf, const QString& current,
                                        const QString& noFileMessage) {
    LauncherServices& launcher = launcherServices();
    QString picked;
    launcher.CommonDialogMainControl(
        launcher.dlgCommonDialog1, true, "Select file to save results and click open",
        "Select file to save results", current, "", dialog_kind::SelectOrName, picked);
    // An empty answer means the dialog was left without a choice; it counts as a refusal before
    // the file is looked at.
    bool agreed = !picked.isEmpty();
    const QFileInfo file(picked);
    // Only an existing file with a size above zero asks for consent; a new name or an empty
    // existing file goes straight through. The answer replaces agreed, so No ends in the refusal
    // below.
    if (agreed && file.exists() && file.size() > 0)
        agreed =
            dialogs().messageBox(picked + " already holds data. Empty it and start it with the header line?",
                                 MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
    if (!agreed) {
        refuse(mf, noFileMessage);
        return std::nullopt;
    }
    return picked;
}

void startResultFile(const QString& path, const QStringList& names, const QString& delimiter) {
    CentralCalculation::instance().FileCreater(path);
    launcherServices().FileOpenForAppend(path, names.join(delimiter));
}

void pickResultFile(SettingsDialog& window, const QString& pathBox, QString& variable,
                    const QString& noFileMessage, const QStringList& names, const QString& delimiter) {
    const std::optional<QString> path = chooseResultFile(window.mainframe(), variable, noFileMessage);
    // A refusal returns here before the box or the variable changes, so the earlier file stays
    // chosen and is not started again.
    if (!path) return;
    window.setText(pathBox, *path);
    window.control(pathBox)->setToolTip(*path);
    variable = *path;
    startResultFile(*path, names, delimiter);
}

QStringList delimiterWords() {
    return {"COMMA", "SEMICOLONE", "BLANKSPACE"};
}

} // namespace settings
