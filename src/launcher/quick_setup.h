#pragma once
// The quick set-up: one main data folder receives the download and historic folders, the demo
// price files and the demo symbol list; the launcher points its settings at them, and demo
// profiles and auto-load files let the converter, the market viewer, the price-file editor, the
// analysis module, the quick chart and the trading journal find the new folders at their start.
#include "platform/vbtext.h"
#include <QString>

struct LauncherContext;
struct LauncherSettings;
struct LauncherState;

// "Stock Data" in the program folder: the demo price files the folder step copies.
QString demoStockDataFolder();
// The files the wizard writes in the program folder.
QString demoLauncherProfilePath();     // "DemoSavedSettingsPLM.csv"
QString demoConverterProfilePath();    // "DemoSavedSettingsCON.csv"
QString demoMarketViewerProfilePath(); // "DemoSavedSettingsVMV.csv"
QString demoAnalysisProfilePath();     // "DemoSavedSettingsVSQT.csv"

class QuickSetup {
public:
    QuickSetup(LauncherContext& ctx, LauncherSettings& settings, LauncherState& state)
        : ctx_(ctx), settings_(settings), state_(state) {}

    // The wizard. False when the user declined the terms in the about box: the program is ending
    // and nothing was written. A cancelled folder choice ends it without writing anything.
    bool RunQuickSetupWizard(vb::DateSerial today);
    // The folder step (also the "Select Path" button): the chosen folder, ending with a separator,
    // or an empty text when the choice was cancelled (then nothing is created or changed).
    QString SetUpQuickSetupFolder(vb::DateSerial today);
    // Copies every file of `sourceFolder` into `destinationFolder`; a file of the same name there
    // is replaced only with `overwrite`. The number of files copied.
    int CopyMultipleFiles(const QString& sourceFolder, const QString& destinationFolder, bool overwrite);

private:
    void writeSettingsFile(const QString& path, const QStringList& lines);
    void writeAutoLoadFile(const QString& autoLoadName, const QString& profilePath);

    LauncherContext& ctx_;
    LauncherSettings& settings_;
    LauncherState& state_;
};
