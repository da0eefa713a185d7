#include "launcher/launcher_profile.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/sequential_input.h"
#include "launcher/launcher_host.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>

namespace {
QString profileValue(LauncherSettingKind kind, const QString& text) {
    return kind == LauncherSettingKind::DisplayText ? vb::str(vb::val(text)) : text;
}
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
        lines << key << (key == kProxyPasswordKey ? QString() : value);
    };
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    add(QStringLiteral(#name), profileValue(LauncherSettingKind::kind, settings.name));
#include "launcher/launcher_settings.def"
    return lines;
}

bool writeLauncherProfile(const QString& path, const LauncherSettings& settings) {
    return !path.isEmpty() && platform::writeLinesAtomic(path, launcherProfileLines(settings));
}

bool SaveSettingProfileTo(const QString& path, const LauncherSettings& settings, LauncherContext& ctx) {
    if (!writeLauncherProfile(path, settings)) {
        dialogs().messageBox(QStringLiteral(
            "Error in FileCreator. Could not write. Check for open file or other and try again."));
        return false;
    }
    ctx.services.UM(QStringLiteral("Settings SAVED To File"));
    return true;
}

void ReadSettingProfile(const QString& path, LauncherSettings& settings, LauncherContext& ctx,
                        vb::DateSerial today) {
    SettingsFileSnapshot profile(path);
    ctx.cc.ReadSettingsFromFile(QStringLiteral("AutoEndDay"), settings.AutoEndDay, profile);
    settings.setAutoEndDay(today);
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    if constexpr (LauncherProfileRead::read == LauncherProfileRead::Read)                                    \
        ctx.cc.ReadSettingsFromFile(QStringLiteral(#name), settings.name, profile);
#include "launcher/launcher_settings.def"
    ctx.window.ApplySettingsToControls();
    ctx.services.UM(QStringLiteral("Settings Loaded - System Ready"));
}

QString LoadAutoLoadProfile(LauncherSettings& settings, LauncherContext& ctx, vb::DateSerial today) {
    const QString autoLoadFile = autoLoadProfilePath();
    int16_t exists = 0;
    ctx.cc.FileExister(autoLoadFile, exists);
    if (exists == 0) {
        ctx.cc.FileCreater(autoLoadFile);
        ctx.services.FileOpenForAppend(autoLoadFile, kSelectAutoLoadProfile);
        ctx.window.showSettingProfilePath(kSelectAutoLoadProfile);
        return kSelectAutoLoadProfile;
    }
    const QString profile = lastItemOfFile(autoLoadFile);
    ctx.window.showSettingProfilePath(profile);
    ctx.cc.FileExister(profile, exists);
    if (exists != 0) ReadSettingProfile(profile, settings, ctx, today);
    return profile;
}
