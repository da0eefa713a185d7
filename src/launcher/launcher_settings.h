#pragma once
// The launcher's settings: one variable per row of launcher_settings.def. They live outside the
// launcher window, so they keep their values while the window is closed and every module can read
// the beep switches.
#include "platform/vbtext.h"
#include <QString>
#include <QStringList>
#include <cstdint>

using LauncherSettingType_Text = QString;
using LauncherSettingType_Switch = int16_t;
using LauncherSettingType_Integer = int16_t;
using LauncherSettingType_Real = double;
using LauncherSettingType_DisplayText = QString;
using LauncherSettingType_PriceFolder = QString;

enum class LauncherSettingKind { Text, Switch, Integer, Real, DisplayText, PriceFolder };
enum class LauncherProfileRead { Read, First, Never };

struct LauncherSettings {
#define LAUNCHER_SETTING(number, name, kind, def, read) LauncherSettingType_##kind name = def;
#define LAUNCHER_UNKEYED(name, kind) LauncherSettingType_##kind name = 0;
#include "launcher/launcher_settings.def"

    // LoadDefaultSettings without the copy into the controls: the end date from `today`, then
    // every setting of the table to its default.
    void setDefaults(vb::DateSerial today);
    // SetAutoEndDay: the end day from today and AutoEndDay; month and year stay.
    void setAutoEndDay(vb::DateSerial today);
    // SetStartDateFromPeriodLength: the start date is today minus HistoricPeriodeLenght days.
    void setStartDateFromPeriodLength(vb::DateSerial today);
    // SelectActiveServer: the name of the last ticked server box, tested in the order I, II, III, 4;
    // with none ticked the name stays.
    void selectActiveServer();
};

// One row of the table, for code that walks the settings by key.
struct LauncherSettingInfo {
    int number;
    const char* key;
    LauncherSettingKind kind;
    LauncherProfileRead read;
};
inline constexpr int kLauncherProfileSettingCount = 54;
const LauncherSettingInfo (&launcherSettingTable())[kLauncherProfileSettingCount];
QStringList launcherSettingKeys();
// The keys of the settings of kind PriceFolder, and their values in `settings`, in table order.
QStringList launcherPriceFolderKeys();
QStringList launcherPriceFolders(const LauncherSettings& settings);

// The settings of the running program.
LauncherSettings& launcherSettings();

// Active-server names of the four server boxes, and of the server no box chooses (a profile may
// name it).
inline const QString kServerNameI = QStringLiteral("SERVER NUMBER 1");
inline const QString kServerNameII = QStringLiteral("KESTRAVIN SERVER");
inline const QString kServerNameIII = QStringLiteral("SERVER NUMBER 3");
inline const QString kServerName4 = QStringLiteral("SERVER NUMBER 4");
inline const QString kServerName5 = QStringLiteral("SERVER NUMBER 5");
