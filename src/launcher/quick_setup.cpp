/*
 * The first-start setup wizard. After the about box is accepted it resets the settings to their
 * defaults and asks for a main data folder. It creates the folder's subfolders, seeds the demo
 * price files and symbol list, and points the settings at that folder. Only then does it save the
 * demo launcher profile and its auto-load entry, and write the profiles and settings files of the
 * other modules so they all point at the same historic folder. It returns false only when the
 * terms are declined; a cancelled folder choice returns true with nothing written.
 */
#include "launcher/quick_setup.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/about/about_boxes.h"
#include "launcher/demo_price_data.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include <QDir>
#include <QFileInfo>

namespace {
// The number of demo days written when the demo data is created; they end on the day before today.
constexpr int kDemoDays = 750;

const QString kFileWriteError =
    QStringLiteral("Error in FileCreator. Could not write. Check for open file or other and try again.");

QString inProgramFolder(const char* name) {
    return platform::programPath(QStringLiteral("\\") + QString::fromLatin1(name));
}

// Only files count; a folder holding just subfolders counts as empty.
bool holdsAnyFile(const QString& folder) {
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

// The last word of the set-up: where everything went.
QString mainDataFolderNote(const QString& folder) {
    return QStringLiteral("Main Data Folder : ") + folder;
}
} // namespace

QString demoStockDataFolder() {
    // The trailing '/' lets a file name be joined straight on.
    return inProgramFolder("Stock Data") + QLatin1Char('/');
}
QString demoLauncherProfilePath() {
    return inProgramFolder("DemoSavedSettingsPLM.csv");
}
QString demoConverterProfilePath() {
    return inProgramFolder("DemoSavedSettingsCON.csv");
}
QString demoMarketViewerProfilePath() {
    return inProgramFolder("DemoSavedSettingsVMV.csv");
}
QString demoAnalysisProfilePath() {
    return inProgramFolder("DemoSavedSettingsVSQT.csv");
}

bool QuickSetup::RunQuickSetupWizard(vb::DateSerial today) {
    // False here is passed on by RunFirstStartCheck, and it ends start-up.
    if (showAboutPelmora() == AboutAnswer::Declined) return false;
    // The folder paths set by SetUpQuickSetupFolder land on fresh defaults, not on any earlier
    // profile.
    settings_.setDefaults(today);
    ctx_.window.ApplySettingsToControls();

    const QString folder = SetUpQuickSetupFolder(today);
    if (folder.isEmpty()) {
        // Without a main data folder there is nothing to point the modules at: nothing is written.
        refuse(ctx_.services, QStringLiteral("Quick Setup Cancelled - No Folder Selected, Nothing Written"),
               ctx_.services.ErrorBeepOnOff);
        return true;
    }

    const QString launcherProfile = demoLauncherProfilePath();
    // The profile is saved only after SetUpQuickSetupFolder has filled in the folder settings, so
    // it holds them. A failed save has already shown its error box, and the wizard goes on.
    SaveSettingProfileTo(launcherProfile, settings_, ctx_);
    QString autoLoadFile = autoLoadProfilePath();
    QString profile = launcherProfile;
    state_.settingProfileText = launcherProfile;
    // The auto-load file here is the one LoadAutoLoadProfile reads at start-up.
    ctx_.services.SelectAutoLoadProfileSaving(autoLoadFile, profile, state_.settingProfileText);
    ctx_.window.showSettingProfilePath(state_.settingProfileText);

    // HistoricDataFolder was set by SetUpQuickSetupFolder and ends with '/'.
    const QString historic = settings_.HistoricDataFolder;
    writeAutoLoadFile("AutoLoadProfileCON.csv", demoConverterProfilePath());
    const QString converterOutput = folder + QStringLiteral("ConverterOutputData");
    ctx_.services.MakeDirectory(converterOutput);
    writeSettingsFile(demoConverterProfilePath(),
                      {QStringLiteral("InputDataFolderCON"), historic, QStringLiteral("OutputDataFolder"),
                       converterOutput + '/'});

    writeAutoLoadFile("AutoLoadProfileVMV.csv", demoMarketViewerProfilePath());
    writeSettingsFile(demoMarketViewerProfilePath(),
                      {QStringLiteral("PelmoraMarketViewerHistoricDataFolder"), historic});

    // The editor's settings file is a single line: the historic folder.
    writeSettingsFile(inProgramFolder("PelmoraEditorSettings.txt"), {historic});

    writeSettingsFile(demoAnalysisProfilePath(), {QStringLiteral("HistoricDataFolderVSQT"), historic});
    writeAutoLoadFile("AutoLoadProfileVSQT.csv", demoAnalysisProfilePath());

    const QString portfolios = folder + QStringLiteral("Portfolios");
    ctx_.services.MakeDirectory(portfolios);
    // The portfolio path is written with a trailing '/', like the converter's output folder above.
    writeSettingsFile(inProgramFolder("PelmoraPortfolioSettings.txt"),
                      {QStringLiteral("PortfoliosSavingPath"), portfolios + '/'});

    dialogs().messageBox(
        QStringLiteral("Click The 'Download' Button To Download Data with the Pelmora Module or "
                       "use any other Module for your purpose ...") +
            QStringLiteral("\r\n\r\n") + mainDataFolderNote(folder),
        MsgButtons::OkOnly, MsgIcon::None, QStringLiteral("Setup Wizard Completed :)"));
    return true;
}

// Returns an empty text when the folder dialog is cancelled, before anything has been created or
// changed.
QString QuickSetup::SetUpQuickSetupFolder(vb::DateSerial today) {
    LauncherServices& services = ctx_.services;
    const QString folder = services.BrowseFolder(
        QStringLiteral("Select Main Stock Data Folder; Will Save All Data Into This Folder"));
    if (folder.isEmpty()) return {};
    state_.quickSetupPath = folder;
    ctx_.window.showQuickSetupPath(folder);

    services.MakeDirectory(folder);
    for (const char* sub : {"OriginalDownLoadData", "ModifedDownLoadData", "HistoricData"})
        services.MakeDirectory(folder + QString::fromLatin1(sub));

    // The demo price files come with the program: a program folder without them gets them now.
    const QString stockData = demoStockDataFolder();
    // QDir lists nothing for a missing folder, so a missing folder is created and filled here as
    // well.
    if (!holdsAnyFile(stockData)) {
        QDir().mkpath(stockData);
        // The demo data ends on the day before today and covers kDemoDays days.
        writeDemoPriceFiles(stockData, today - 1, kDemoDays);
    }
    // History the user already has in the folder is never replaced by a demo file.
    CopyMultipleFiles(stockData, folder + QStringLiteral("HistoricData/"), false);

    const QString listFile = folder + QStringLiteral("DemoSymbole.csv");
    // The list is written and then read back, so the list shown is the file the settings will
    // name.
    writeSettingsFile(listFile, demoSymbols());
    state_.symbols.ReadSymbolList(listFile, ctx_);
    ctx_.window.symbolListChanged();

    settings_.SymboleListFileName = listFile;
    // Every path ends with '/', because downloadFilePath joins folder, symbol and extension with
    // nothing between them.
    settings_.OriginalDownLoadPath = folder + QStringLiteral("OriginalDownLoadData/");
    settings_.ModifedOriginalDownloadPath = folder + QStringLiteral("ModifedDownLoadData/");
    settings_.HistoricDataFolder = folder + QStringLiteral("HistoricData/");
    ctx_.window.ApplySettingsToControls();
    services.UM(
        QStringLiteral("Quick Setup Completed - Save or Change Settings for Pelmora and Converter - ") +
        mainDataFolderNote(folder));
    return folder;
}

// Files are taken in name order. Without overwrite, names already in the destination are skipped.
// The count holds only the copies CopySingleFile reports as done.
int QuickSetup::CopyMultipleFiles(const QString& sourceFolder, const QString& destinationFolder,
                                  bool overwrite) {
    int copied = 0;
    const QDir source(sourceFolder);
    for (const QString& name : source.entryList(QDir::Files, QDir::Name)) {
        if (!overwrite && QFileInfo::exists(destinationFolder + name)) continue;
        if (ctx_.services.CopySingleFile(source.filePath(name), destinationFolder, overwrite)) ++copied;
    }
    return copied;
}

// A failed write shows the error box with the path and returns nothing, so the wizard carries on.
void QuickSetup::writeSettingsFile(const QString& path, const QStringList& lines) {
    if (!platform::writeLinesAtomic(path, lines))
        dialogs().messageBox(platform::writeFailureText(kFileWriteError, path));
}

void QuickSetup::writeAutoLoadFile(const QString& autoLoadName, const QString& profilePath) {
    QString file = platform::programPath(QStringLiteral("\\") + autoLoadName);
    QString profile = profilePath;
    // The auto-load files of the other modules have no box in the launcher, so the third argument
    // is a throwaway text.
    QString noControl;
    ctx_.services.SelectAutoLoadProfileSaving(file, profile, noControl);
}
