/*
 * Decides which setting profile ReadSettingsQuintaroMainControl reads. Load Settings reads one the
 * user picks from the profile folder, the start-up path reads the one named in the auto-load file,
 * and Select Auto Load Profile rewrites that file for the next start-up. setAutoLoadProfile keeps
 * the window's box and the object's AutoLoadProfile field showing the same text.
 */
#include "analysis/profile/profile_load_commands.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QDir>
#include <QFile>

namespace {

const QString kSelectAutoLoadProfile = QStringLiteral("Select Auto Load Profile");

void setAutoLoadProfile(QuintaroAnalysis& mf, const QString& text) {
    const auto& box = profile::profileActivation().txtAutoLoadProfile;
    // The box step is empty without a window; the object's field is set either way.
    if (box) box(text);
    mf.AutoLoadProfile = text;
}

} // namespace

QString autoLoadProfileFilePath() {
    return platform::programPath("\\AutoLoadProfileVSQT.csv");
}

QString settingProfileFolder() {
    const QString folder = platform::programPath("D:\\Pelmora\\Quintaro\\QTSettingProfiles\\");
    QDir().mkpath(folder);
    return folder + "/";
}

void LoadSettings(QuintaroAnalysis& mf) {
    mf.Message("Load settings ...");
    QString fileName;
    mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "No Settings Loaded", "Load Setting Profile",
                               settingProfileFolder(), "Select Setting Profile File|*.csv", 1, fileName);
    // A cancelled dialog leaves an empty name: nothing is read and RWFTModelName keeps its value.
    if (fileName.isEmpty()) return;
    ReadSettingsQuintaroMainControl(mf, fileName);
    mf.RWFTModelName = fileName;
    mf.Message("Load settings, completed");
}

void AutoLoadProfileMainControl(QuintaroAnalysis& mf, int16_t LoadOnStartUpProfileOnOff) {
    if (LoadOnStartUpProfileOnOff == 0) return;
    mf.Message("Auto Load Profile Main Control calculation ...");
    CentralCalculation& cc = mf.calculation();
    const QString autoLoadFile = autoLoadProfileFilePath();
    int16_t exists = 0;
    cc.FileExister(autoLoadFile, exists);
    if (exists == 0) {
        // A missing auto-load file is created holding only the placeholder text, which is also
        // shown; no profile is read on this start-up.
        rewriteLinesOrReport(autoLoadFile, {kSelectAutoLoadProfile});
        setAutoLoadProfile(mf, kSelectAutoLoadProfile);
        return;
    }
    const QString profilePath = lastItemOfFile(autoLoadFile);
    setAutoLoadProfile(mf, profilePath);
    cc.FileExister(profilePath, exists);
    // A named profile that does not exist is still shown but is skipped without a message, and the
    // completed message is not written.
    if (exists == 0) return;
    ReadSettingsQuintaroMainControl(mf, profilePath);
    mf.Message("Auto Load Profile Main Control calculation, completed");
}

void SelectAutoLoadProfileMainControl(QuintaroAnalysis& mf) {
    QString fileName;
    mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "No Auto Load Profile Selected",
                               "Select Auto Load Profile", platform::programFolder() + "/",
                               "Select Auto Load Profile|*.csv", 1, fileName);
    if (fileName.isEmpty()) {
        return refuse(mf, "No Auto Load Profile Selected");
    }
    setAutoLoadProfile(mf, fileName);
    const QString autoLoadFile = autoLoadProfileFilePath();
    // The file is rewritten to hold only this profile's line; the choice takes effect at the next
    // start-up, and nothing is read now.
    rewriteLinesOrReport(autoLoadFile, {autoLoadProfileLine(fileName)});
    mf.Message("Auto Load Profile Selected :" + fileName);
}
