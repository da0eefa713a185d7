// The market viewer's settings, its setting profile and the auto-load profile.
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "viewers/market_viewer/market_viewer.h"

namespace {

// PriceFolder marks the rows that marketViewerPriceFolderKeys and marketViewerPriceFolders pick
// out; Text rows are only read and written.
enum class SettingKind { Text, PriceFolder };

// One profile entry: a pointer to the QString member it fills, the key text used in the profile
// file, and its kind.
struct SettingRow {
    QString MarketViewerSettings::*member;
    const char* key;
    SettingKind kind;
};

// Expanded from the .def list with its default argument ignored here, so row order is the order
// keys are written to and read from a profile.
const SettingRow kSettingRows[] = {
#define MARKET_VIEWER_SETTING(member, key, kind, def) {&MarketViewerSettings::member, key, SettingKind::kind},
#include "viewers/market_viewer/market_viewer_settings.def"
};

const QString kAutoLoadFile = QStringLiteral("\\AutoLoadProfileVMV.csv");
// Written into a new auto-load file and shown as the profile path when no auto-load file exists.
const QString kNoAutoLoadProfile = QStringLiteral("Select Auto Load Profile");

// The window's own common-dialog object: it proposes the file chosen last time.
CommonDialog& dlgCommonDialog1() {
    // A single static object is shared by askProfilePath and chooseFile, so every dialog opened
    // from this window starts from the same state.
    static CommonDialog dialog;
    return dialog;
}

// A profile path from the open (1) or save (2) dialog, starting at the active profile's folder;
// empty when cancelled.
QString askProfilePath(const QString& activeProfile, const char* cancelled, const char* title,
                       const char* filter, int mode) {
    QString path;
    launcherServices().CommonDialogMainControl(dlgCommonDialog1(), true, QString::fromLatin1(cancelled),
                                               QString::fromLatin1(title), activeProfile,
                                               QString::fromLatin1(filter), mode, path);
    return path;
}

} // namespace

QString marketViewerAutoLoadFile() {
    return platform::programPath(kAutoLoadFile);
}

const QStringList& marketViewerSettingKeys() {
    // Built once on first call, in table order.
    static const QStringList keys = [] {
        QStringList k;
        for (const SettingRow& row : kSettingRows)
            k << QString::fromLatin1(row.key);
        return k;
    }();
    return keys;
}

QStringList marketViewerPriceFolderKeys() {
    // Built anew on each call, in table order.
    QStringList keys;
    for (const SettingRow& row : kSettingRows)
        if (row.kind == SettingKind::PriceFolder) keys << QString::fromLatin1(row.key);
    return keys;
}

QStringList marketViewerPriceFolders(const MarketViewerSettings& settings) {
    // Values come in the same order as marketViewerPriceFolderKeys, so entry i of both lists
    // belongs to the same setting.
    QStringList folders;
    for (const SettingRow& row : kSettingRows)
        if (row.kind == SettingKind::PriceFolder) folders << settings.*row.member;
    return folders;
}

void MarketViewer::StartUp() {
    // Defaults are loaded first so the auto-load profile, read after them, lays its values over
    // them; without a readable profile the defaults stay.
    HeaderMarketViewer();
    LoadMarketViewerDefaults();
    LoadMarketViewerAutoLoadProfile();
    MarketViewerMessage(QStringLiteral("Tip: Double Click on grid to start pelmoraQuickChart"));
}

void MarketViewer::LoadMarketViewerDefaults() {
    // Every setting goes back to its default member value before the new values are applied.
    settings = MarketViewerSettings{};
    ApplyMarketViewerSettings();
    controls.stopProcess = false;
    changed(Change::Controls);
}

void MarketViewer::ApplyMarketViewerSettings() {
    changed(Change::Settings);
    // The pattern follows the combo box even when the folder test fails.
    fileList.setPattern(settings.fileExtension);
    bool exists = false;
    launcherServices().FolderExister(settings.historicDataFolder, exists);
    // When the folder test fails, the file list keeps its previous path while the pattern has
    // already changed.
    if (exists) fileList.setPath(settings.historicDataFolder);
    changed(Change::FileList);
}

void MarketViewer::ReadMarketViewerSettings(const QString& profilePath) {
    CentralCalculation& cc = centralCalculation();
    // Each key is looked up in the profile and read into its member; the settings are then applied
    // so the file list follows the loaded folder and pattern.
    for (const SettingRow& row : kSettingRows)
        cc.ReadSettingsFromFile(QString::fromLatin1(row.key), settings.*row.member, profilePath);
    ApplyMarketViewerSettings();
    MarketViewerMessage(QStringLiteral("Settings Loaded for pelmoraMarketViewer - System Ready"));
}

bool MarketViewer::WriteMarketViewerSettings(const QString& profilePath) {
    QStringList lines;
    for (const SettingRow& row : kSettingRows)
        lines << QString::fromLatin1(row.key) << settings.*row.member;
    return platform::writeLinesAtomic(profilePath, lines);
}

void MarketViewer::SaveMarketViewerSettings() {
    MarketViewerMessage(QStringLiteral("Save Settings To File For pelmoraMarketViewer"));
    // Mode 2 opens the save dialog; a cancelled dialog returns silently, leaving only the opening
    // message shown.
    const QString name = askProfilePath(settingProfileText, "Settings Not Saved",
                                        "Save Setting Profile for pelmoraMarketViewer Module",
                                        "Select Setting Save File|*.csv", 2);
    if (name.isEmpty()) return;
    if (!WriteMarketViewerSettings(name)) {
        dialogs().messageBox(platform::writeFailureText(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            name));
        MarketViewerMessage(QStringLiteral("Settings Not Saved"));
        return;
    }
    MarketViewerMessage(QStringLiteral("Settings SAVED To File for pelmoraMarketViewer"));
}

void MarketViewer::LoadSettings() {
    MarketViewerMessage(QStringLiteral("Load Settings From File For pelmoraMarketViewer"));
    // Mode 1 opens the open dialog; nothing is read when it is cancelled.
    const QString name = askProfilePath(settingProfileText, "No Settings Loaded",
                                        "Load Setting Profile for pelmoraMarketViewer Module",
                                        "Select Setting Profile File|*.csv", 1);
    if (!name.isEmpty()) ReadMarketViewerSettings(name);
}

void MarketViewer::SelectMarketViewerAutoLoadProfile() {
    LauncherServices& launcher = launcherServices();
    const QString path = askProfilePath(settingProfileText, "No Auto Load Profile Selected",
                                        "Select Auto Load Profile for pelmoraMarketViewer Module",
                                        "Select Auto Load Profile|*.csv", 1);
    if (path.isEmpty())
        return refuse(*this, &MarketViewer::MarketViewerMessage,
                      QStringLiteral("No Auto Load Profile Selected"), launcher.ErrorBeepOnOff);
    settingProfileText = path;
    // file and line are passed as local copies, so the service receives its own variables rather
    // than the constant path.
    QString file = platform::programPath(kAutoLoadFile);
    QString line = path;
    launcher.SelectAutoLoadProfileSaving(file, line, settingProfileText);
    changed(Change::ProfilePath);
    MarketViewerMessage(QStringLiteral("Auto Load Profile Selected and Saved :") + path);
}

void MarketViewer::LoadMarketViewerAutoLoadProfile() {
    CentralCalculation& cc = centralCalculation();
    const QString file = platform::programPath(kAutoLoadFile);
    int16_t exists = 0;
    cc.FileExister(file, exists);
    if (exists == 0) {
        // A missing auto-load file is created holding the placeholder, and no settings are read,
        // so the defaults stay in force.
        rewriteLinesOrReport(file, {kNoAutoLoadProfile});
        settingProfileText = kNoAutoLoadProfile;
        changed(Change::ProfilePath);
        return;
    }
    // The last item of the auto-load file names the profile; its settings are read only when a
    // file of that name exists, so the placeholder leads to no read.
    settingProfileText = lastItemOfFile(file);
    changed(Change::ProfilePath);
    int16_t profileExists = 0;
    cc.FileExister(settingProfileText, profileExists);
    if (profileExists != 0) ReadMarketViewerSettings(settingProfileText);
}

void MarketViewer::SelectPath() {
    const QString folder =
        launcherServices().BrowseFolder(QStringLiteral("Select Folder For The Historic Datas"));
    // A cancelled browse changes nothing; a chosen folder is used without the existence test
    // ApplyMarketViewerSettings makes.
    if (folder.isEmpty()) return;
    settings.historicDataFolder = folder;
    fileList.setPath(folder);
    changed(Change::Settings);
    changed(Change::FileList);
}

void MarketViewer::setFileExtension(const QString& pattern) {
    settings.fileExtension = pattern;
    fileList.setPattern(pattern);
    changed(Change::FileList);
}

namespace {
// `value` is offered as the starting file name; on cancel it keeps its old text and the
// missing-file message is shown.
void chooseFile(MarketViewer& viewer, QString& value, const QString& prompt, const QString& title,
                const QString& missing, int dialogKind) {
    LauncherServices& launcher = launcherServices();
    QString name;
    launcher.CommonDialogMainControl(dlgCommonDialog1(), true, prompt, title, value, QString(), dialogKind,
                                     name);
    if (name.isEmpty())
        return refuse(viewer, &MarketViewer::MarketViewerMessage, missing, launcher.ErrorBeepOnOff);
    value = name;
}
} // namespace

void MarketViewer::SetExportFileName() {
    chooseFile(*this, settings.exportFileName,
               QStringLiteral("Select Export Path And File Name or Create New File. Click Open"),
               QStringLiteral("Select Export File Name"), QStringLiteral("No Export File Name Selected"),
               dialog_kind::SelectOrCreate);
    // Settings are marked changed even when the dialog was cancelled.
    changed(Change::Settings);
}

void MarketViewer::SetImportFileName() {
    chooseFile(*this, settings.importFileName,
               QStringLiteral("Select Import Path And File Name or Create New File. Click Open"),
               QStringLiteral("Select Import File Name"), QStringLiteral("No Import File Name Selected"),
               dialog_kind::SelectOrName);
    changed(Change::Settings);
}
