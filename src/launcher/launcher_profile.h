#pragma once
// The launcher's setting profile: 54 pairs of a key line and a value line, in the order of the
// settings table, and the auto-load file that names the profile loaded at start-up.
#include "launcher/launcher_settings.h"
#include <QString>
#include <QStringList>

struct LauncherContext;

inline const QString kSelectAutoLoadProfile = QStringLiteral("Select Auto Load Profile");
// The one setting never written in the clear: its key is written with an empty value line.
inline const QString kProxyPasswordKey = QStringLiteral("InetProxyPassword");

// "\AutoLoadProfilePLM.csv" in the program folder.
QString autoLoadProfilePath();

// The 108 lines of a profile holding `settings`.
QStringList launcherProfileLines(const LauncherSettings& settings);
// Replaces the file at `path` with the profile of `settings` in one step: on failure the old file
// stays as it was and false is returned.
bool writeLauncherProfile(const QString& path, const LauncherSettings& settings);
// Saves the profile and reports it: "Settings SAVED To File" on the status line after a save that
// succeeded, the file-writing error box otherwise.
bool SaveSettingProfileTo(const QString& path, const LauncherSettings& settings, LauncherContext& ctx);

// ReadSettingProfile: AutoEndDay first (then the end day from today), then the other keys in table
// order except the start date; keys the file lacks leave their settings unchanged. Then the
// settings are applied to the controls.
void ReadSettingProfile(const QString& path, LauncherSettings& settings, LauncherContext& ctx,
                        vb::DateSerial today);

// LoadAutoLoadProfile: creates a missing auto-load file with "Select Auto Load Profile"; otherwise
// takes the last item of the file as the profile path and reads that profile when it exists.
// Returns the text for the setting profile box.
QString LoadAutoLoadProfile(LauncherSettings& settings, LauncherContext& ctx, vb::DateSerial today);
