// The converter's setting profile: the 61 key and value pairs, the four profile buttons and the
// automatic load at the window's start.
#include "common/file_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "common/settings_file.h"
#include "platform/files.h"
#include "tools/converter/converter_engine.h"
#include <QFileInfo>
#include <cstring>

namespace {
// Written as the auto-load file's only line when that file is missing, and shown in the profile
// box in place of a path.
const QString kSelectAutoLoadProfile = QStringLiteral("Select Auto Load Profile");

// A value line never holds a line break, so a value cannot add keys to the profile.
QString profileValue(const QString& text) {
    // The copy is made because QString::remove changes the string it is called on.
    QString v = text;
    return v.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}
QString profileValue(int16_t value) {
    return vb::str(value);
}
QString profileValue(double value) {
    return vb::str(value);
}
} // namespace

// The auto-load file sits beside the program, and its last item names the profile to load at
// start.
QString ConverterEngine::autoLoadProfilePath() {
    return platform::programPath(QStringLiteral("\\AutoLoadProfileCON.csv"));
}

QStringList ConverterEngine::converterProfileLines() const {
    QStringList lines;
// Each setting row in the definition file appends two lines, its key name and then its value. The
// profile therefore alternates key and value lines in table order.
#define CONVERTER_SETTING(number, name, kind, def)                                                           \
    lines << QStringLiteral(#name) << profileValue(settings.name);
#include "tools/converter/converter_settings.def"
    return lines;
}

bool ConverterEngine::writeConverterProfile(const QString& path) const {
    // An empty path is refused before any write is tried, and the whole file is written in one
    // atomic step.
    return !path.isEmpty() && platform::writeLinesAtomic(path, converterProfileLines());
}

void ConverterEngine::cmdSaveSettingsCON_Click() {
    services.UM(QStringLiteral("Save Settings To File"));
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("Settings Not Saved"),
                                     QStringLiteral("Save Setting Profile for Converter Module"),
                                     txtSettingProfileCON, QStringLiteral("Select Setting Save File|*.csv"),
                                     2, chosen);
    // A cancelled or empty choice ends the command here with no write and no further message.
    if (chosen.isEmpty()) return;
    // A failed write is refused with a text naming the file, and beeps only if the error beep
    // setting is on.
    if (!writeConverterProfile(chosen))
        return refuse(services,
                      platform::writeFailureText(
                          QStringLiteral("Settings NOT Saved, Could Not Write File : ") + chosen, chosen),
                      services.ErrorBeepOnOff);
    services.UM(QStringLiteral("Settings SAVED To File"));
}

void ConverterEngine::cmdLoadSettingsCON_Click() {
    services.UM(QStringLiteral("Load Settings From File"));
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("No Settings Loaded"),
                                     QStringLiteral("Load Setting Profile for Converter Module"),
                                     txtSettingProfileCON,
                                     QStringLiteral("Select Setting Profile File|*.csv"), 1, chosen);
    if (!chosen.isEmpty()) ReadConverterSettingProfile(chosen);
}

void ConverterEngine::ReadConverterSettingProfile(const QString& path) {
    SettingsFileSnapshot profile(path);
    // The lambda matches a key against the same setting table and reads that one setting from the
    // snapshot. A key that is not in the table reads nothing.
    const auto read = [&](const char* key) {
#define CONVERTER_SETTING(number, name, kind, def)                                                           \
    if (std::strcmp(key, #name) == 0) {                                                                      \
        cc.ReadSettingsFromFile(QStringLiteral(#name), settings.name, profile);                              \
        return;                                                                                              \
    }
#include "tools/converter/converter_settings.def"
    };
    // The first thirteen keys in the reader's own order, then the rest in table order.
    static constexpr const char* kFirst[] = {"InputSRSearch",
                                             "InputSRReplace",
                                             "InputDataTabDeliminator",
                                             "OutputDataTabDeliminator",
                                             "InputFileExtension",
                                             "ConverterOutputFileExtension",
                                             "EmptyInputInterval",
                                             "EmptyInputTicker",
                                             "EmptyInputVolume",
                                             "MinPeriodenCounterInputScreenerOnOff",
                                             "DeleteFilesWithLESSthanPeriodesPeriodesValue",
                                             "DeleteFilesWithMOREthanPeriodesPeriodesValue",
                                             "MinPeriodenCounter"};
    // The current cover is kept before reading, so that a file value volumeCoverInRange rejects
    // falls back to the setting held before the load.
    const double cover = settings.ActionVolumeTimePeriodeCover;
    for (const char* key : kFirst)
        read(key);
    for (const ConverterSettingInfo& row : converterSettingTable())
        if (row.number >= 14) read(row.key);
    // A span the box would not take is not taken from a file either.
    if (!volumeCoverInRange(settings.ActionVolumeTimePeriodeCover))
        settings.ActionVolumeTimePeriodeCover = cover;
    // The controls are refreshed only once every key has been read and the cover checked.
    ApplyConverterSettingsToControls();
    services.UM(QStringLiteral("Settings Loaded - System Ready"));
}

void ConverterEngine::cmdSelectActiveProfileCON_Click() {
    const QString message = QStringLiteral("No Auto Load Profile Selected");
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, message,
                                     QStringLiteral("Select Auto Load Profile for Converter Module"),
                                     txtSettingProfileCON, QStringLiteral("Select Auto Load Profile|*.csv"),
                                     1, chosen);
    // A cancelled dialog and a failed write of the auto-load file are refused with the same
    // message. The profile box keeps its old text in both cases.
    if (chosen.isEmpty() || !platform::writeLinesAtomic(autoLoadProfilePath(), {autoLoadProfileLine(chosen)}))
        return refuse(services, message, services.ErrorBeepOnOff);
    txtSettingProfileCON = chosen;
    refreshView();
    services.UM(QStringLiteral("Auto Load Profile Selected :") + chosen);
}

void ConverterEngine::LoadConverterAutoLoadProfile() {
    const QString autoLoadFile = autoLoadProfilePath();
    int16_t exists = 0;
    cc.FileExister(autoLoadFile, exists);
    // A missing auto-load file is recreated holding only the placeholder, and no profile is loaded
    // at this start.
    if (exists == 0) {
        rewriteLinesOrReport(autoLoadFile, {kSelectAutoLoadProfile});
        txtSettingProfileCON = kSelectAutoLoadProfile;
        refreshView();
        return;
    }
    txtSettingProfileCON = lastItemOfFile(autoLoadFile);
    refreshView();
    // The named profile is read only if that file exists. The placeholder text, or a path to a
    // removed file, just stays in the box with the current settings.
    cc.FileExister(txtSettingProfileCON, exists);
    if (exists != 0) ReadConverterSettingProfile(txtSettingProfileCON);
}
