/*
 * Saves and loads the launcher's settings profile, and finds the profile to load at start-up
 * through the auto-load file. launcherProfileLines expands the launcher_settings.def table into
 * alternating key and value lines, which writeLauncherProfile writes in one atomic step and
 * SaveSettingProfileTo reports to the user. ReadSettingProfile reads AutoEndDay first, then every
 * row marked Read, then checks the period and copies the settings to the controls.
 * LoadAutoLoadProfile either creates the auto-load file holding the placeholder text or reads the
 * profile that file names, and returns the text for the profile box.
 */
#include "launcher/launcher_profile.h"
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "common/sequential_input.h"
#include "launcher/launcher_host.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>

namespace {
// DisplayText values are run through vb::val and then vb::str, so the file holds their number form
// and not the text as typed; every other text kind is written unchanged.
QString profileValue(LauncherSettingKind kind, const QString& text) {
    return kind == LauncherSettingKind::DisplayText ? vb::str(vb::val(text)) : text;
}
// Overload resolution picks the writer from the field's type: Switch and Integer fields are
// int16_t, Real fields are double.
QString profileValue(LauncherSettingKind, int16_t value) {
    return vb::str(value);
}
QString profileValue(LauncherSettingKind, double value) {
    return vb::str(value);
}
} // namespace

QString autoLoadProfilePath() {
    return platform::programPath(QStringLiteral("\\AutoLoadProfilePLM.csv"));
}

QStringList launcherProfileLines(const LauncherSettings& settings) {
    QStringList lines;
    const auto add = [&lines](const QString& key, const QString& value) {
        // A pasted value with a line break would add a key of its own (the beeps, the proxy password).
        lines << key << (key == kProxyPasswordKey ? QString() : platform::singleLineText(value));
    };
// The macro expands once per table row, so the lines follow table order: 54 rows give 108 lines.
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    add(QStringLiteral(#name), profileValue(LauncherSettingKind::kind, settings.name));
#include "launcher/launcher_settings.def"
    return lines;
}

bool writeLauncherProfile(const QString& path, const LauncherSettings& settings) {
    // An empty path is refused before anything is written, and false is returned.
    return !path.isEmpty() && platform::writeLinesAtomic(path, launcherProfileLines(settings));
}

bool SaveSettingProfileTo(const QString& path, const LauncherSettings& settings, LauncherContext& ctx) {
    // On failure the user sees the error box with the path, and nothing goes to the status line.
    if (!writeLauncherProfile(path, settings)) {
        dialogs().messageBox(platform::writeFailureText(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            path));
        return false;
    }
    ctx.services.UM(QStringLiteral("Settings SAVED To File"));
    return true;
}

void ReadSettingProfile(const QString& path, LauncherSettings& settings, LauncherContext& ctx,
                        vb::DateSerial today) {
    // The file is read into a snapshot once, and every key below is looked up in that snapshot.
    SettingsFileSnapshot profile(path);
    // AutoEndDay is read ahead of the loop so that setAutoEndDay on the next line works from the
    // profile's value and not the default.
    ctx.cc.ReadSettingsFromFile(QStringLiteral("AutoEndDay"), settings.AutoEndDay, profile);
    settings.setAutoEndDay(today);
    // The period is kept here so that an unusable value read from the file can be undone below.
    const int16_t periodBefore = settings.HistoricPeriodeLenght;
// `if constexpr` leaves out, at compile time, the rows whose read kind is First or Never;
// AutoEndDay is handled above.
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    if constexpr (LauncherProfileRead::read == LauncherProfileRead::Read)                                    \
        ctx.cc.ReadSettingsFromFile(QStringLiteral(#name), settings.name, profile);
#include "launcher/launcher_settings.def"
    // A period of no days or fewer would put the start of the history into the future: such a
    // value is refused as the period box refuses it, and the period stays as it was.
    if (settings.HistoricPeriodeLenght < 1) settings.HistoricPeriodeLenght = periodBefore;
    // The controls are filled only after every read and after the period check, so they never show
    // a refused period.
    ctx.window.ApplySettingsToControls();
    ctx.services.UM(QStringLiteral("Settings Loaded - System Ready"));
}

QString LoadAutoLoadProfile(LauncherSettings& settings, LauncherContext& ctx, vb::DateSerial today) {
    const QString autoLoadFile = autoLoadProfilePath();
    int16_t exists = 0;
    // FileExister sets `exists` to a non-zero value when the file is there.
    ctx.cc.FileExister(autoLoadFile, exists);
    if (exists == 0) {
        ctx.cc.CCMessage("Creating file : " + autoLoadFile + " ...", 0, 0);
        // A missing auto-load file gets the placeholder as its only line; no profile is read, so
        // the settings keep their defaults.
        rewriteLinesOrReport(autoLoadFile, {kSelectAutoLoadProfile});
        ctx.window.showSettingProfilePath(kSelectAutoLoadProfile);
        return kSelectAutoLoadProfile;
    }
    // The last item of the file is taken as the profile path. A named profile that does not exist
    // is still shown in the box, but the settings are left untouched.
    const QString profile = lastItemOfFile(autoLoadFile);
    ctx.window.showSettingProfilePath(profile);
    ctx.cc.FileExister(profile, exists);
    if (exists != 0) ReadSettingProfile(profile, settings, ctx, today);
    return profile;
}
