/*
 * Provides the date helpers of LauncherSettings, the table of settings and the single settings
 * object of the program. The table, the struct fields and the profile code all expand the same
 * launcher_settings.def rows, so their keys, kinds and order stay in step; a static_assert holds
 * the row count at 54. launcherSettingKeys and the price-folder helpers walk that table, and
 * launcherPriceFolders reads the matching fields of a settings object.
 */
#include "launcher/launcher_settings.h"
#include <iterator>

void LauncherSettings::setDefaults(vb::DateSerial today) {
    const int todayDay = vb::day(today);
    *this = LauncherSettings{};
    // The end day is yesterday: on day 15 it is 14. On day 1 it is 0, and the month and year stay
    // on the current month.
    EndDay = static_cast<int16_t>(todayDay != 1 ? todayDay - 1 : 0);
    EndMonth = static_cast<int16_t>(vb::month(today));
    EndYear = static_cast<int16_t>(vb::year(today));
}

// With AutoEndDay 0 the end day is today, and with 1 it is yesterday. On day 1 with AutoEndDay 1,
// or with any other AutoEndDay value, EndDay is left as it was.
void LauncherSettings::setAutoEndDay(vb::DateSerial today) {
    const int todayDay = vb::day(today);
    if (AutoEndDay == 0) {
        EndDay = static_cast<int16_t>(todayDay);
    } else if (AutoEndDay == 1 && todayDay != 1) {
        EndDay = static_cast<int16_t>(todayDay - 1);
    }
}

void LauncherSettings::setStartDateFromPeriodLength(vb::DateSerial today) {
    if (HistoricPeriodeLenght < 1) return; // no start date lies ahead of today
    // DateSerial counts in days, so a period of 30 gives the day 30 days back, and vb::day,
    // vb::month and vb::year split that day even across a month or year boundary.
    const vb::DateSerial start = today - HistoricPeriodeLenght;
    StartDay = static_cast<int16_t>(vb::day(start));
    StartMonth = static_cast<int16_t>(vb::month(start));
    StartYear = static_cast<int16_t>(vb::year(start));
}

// Each box must hold exactly 1 to count; a later match overwrites an earlier one.
void LauncherSettings::selectActiveServer() {
    if (ServerI == 1) aDownLoadServer = kServerNameI;
    if (ServerII == 1) aDownLoadServer = kServerNameII;
    if (ServerIII == 1) aDownLoadServer = kServerNameIII;
    if (Server4 == 1) aDownLoadServer = kServerName4;
}

// The table is a function-local constexpr array, returned as a reference to an array so callers
// keep its size.
const LauncherSettingInfo (&launcherSettingTable())[kLauncherProfileSettingCount] {
    static constexpr LauncherSettingInfo table[] = {
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    {number, #name, LauncherSettingKind::kind, LauncherProfileRead::read},
#include "launcher/launcher_settings.def"
    };
    static_assert(std::size(table) == kLauncherProfileSettingCount);
    return table;
}

QStringList launcherSettingKeys() {
    QStringList keys;
    for (const LauncherSettingInfo& row : launcherSettingTable())
        keys << QString::fromLatin1(row.key);
    return keys;
}

QStringList launcherPriceFolderKeys() {
    QStringList keys;
    for (const LauncherSettingInfo& row : launcherSettingTable())
        if (row.kind == LauncherSettingKind::PriceFolder) keys << QString::fromLatin1(row.key);
    return keys;
}

namespace {
void addText(QStringList& out, const QString& value) {
    out << value;
}
// The template swallows fields that are not QString, so the macro below compiles for every row.
// For a QString field the plain function above wins overload resolution and adds the value.
template <class T> void addText(QStringList&, const T&) {}
} // namespace

QStringList launcherPriceFolders(const LauncherSettings& settings) {
    QStringList folders;
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    if (LauncherSettingKind::kind == LauncherSettingKind::PriceFolder) addText(folders, settings.name);
#include "launcher/launcher_settings.def"
    return folders;
}

// The single settings object of the program, built on the first call and kept until the program
// ends.
LauncherSettings& launcherSettings() {
    static LauncherSettings settings;
    return settings;
}
