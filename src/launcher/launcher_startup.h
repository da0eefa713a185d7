#pragma once
// The launcher's start-up: the numbered steps the program runs once when it starts, before the
// launcher window is shown.
#include "platform/vbtext.h"
#include <QString>

struct LauncherContext;
struct LauncherSettings;
struct LauncherState;

// The maker's addresses shown by the start-up message and the launcher's links.
inline const QString kContactAddress = QStringLiteral("support@pelmora.example");
inline const QString kSecondContactAddress = QStringLiteral("info@pelmora.example");
inline const QString kHomePage = QStringLiteral("https://www.pelmora.example");

QString firstStartMarkerPath(); // "\FirstStartLog.txt" in the program folder
QString quickUpdateListPath();  // "\QuickLastSuccesfullDLCheckList.txt" in the program folder
QString startUpMessageText();   // the text of the start-up message box

class LauncherStartup {
public:
    LauncherStartup(LauncherContext& ctx, LauncherSettings& settings, LauncherState& state)
        : ctx_(ctx), settings_(settings), state_(state) {}

    // The whole sequence, with `today` as the date of the defaults and the profile.
    void run(vb::DateSerial today);

    // False when the user declined the terms in the about box (the program is ending).
    bool RunFirstStartCheck(vb::DateSerial today);
    void LoadDefaultSettings(vb::DateSerial today);
    void CreateQuickUpdateList();
    void AutoStartDownload();

private:
    void log(int step);

    LauncherContext& ctx_;
    LauncherSettings& settings_;
    LauncherState& state_;
};

// cmdSupport_Click: the start-up message box, shown only while InfoMsgBoxAtStartUpOnOff is not 0.
void showStartUpMessage(const LauncherSettings& settings);
