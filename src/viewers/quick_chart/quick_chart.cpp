/*
 * Loads a price file into day arrays indexed from 1, turns the newest days into the close and
 * volume-percent series the window draws, and keeps the scroll state and the number of days to
 * show. Control enters through StartUp, file-list clicks, outside loads, scroll moves and the
 * folder button; each reports through changed() and say(), which the window turns into widget
 * updates. ChartLoadMain is the main path: load, reread the saved settings, set the scroll range,
 * then build the series. ChartLoadMain clears ChartedFlag and SetChartSeries sets it only when
 * there are days; while it is clear, scroll moves only move the bar.
 */
#include "viewers/quick_chart/quick_chart.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

const QString kDemoProfile = QStringLiteral("\\DemoSavedSettingsPLM.csv");
// A chart holds at most kChartBufferSize days; a file of more lines than those and a header line
// is more than the chart can hold, and would take memory for every line.
constexpr platform::ReadLimit kQuickChartFileLimit = platform::priceFileLimit(QuickChart::kChartBufferSize);
// The buffer's days plus one header line; a file of more lines is refused before any array is
// sized.
constexpr double kQuickChartMaxLines = QuickChart::kChartBufferSize + 1;
const QString kSettingsFile = QStringLiteral("\\PelmoraQuickChartSettings.txt");

// The lines of a file as a line-by-line reader counts them: a last line without a line end counts.
double lineCount(const QByteArray& bytes) {
    double lines = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    // A CR LF pair ends one line, a lone CR or LF ends one each, and an empty line between counts:
    // "a\r\nb" gives 2, "a\n\nb\n" gives 3, and no bytes give 0.
    while (p != end) {
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        lines += 1;
        if (p == end) break;
        if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
        ++p;
    }
    return lines;
}

} // namespace

QuickChart::QuickChart() = default;

QString QuickChart::settingsFilePath() {
    return platform::programPath(kSettingsFile);
}

void QuickChart::say(const QString& text) {
    message = text;
    changed(Change::Message);
}

void QuickChart::StartUp() {
    CentralCalculation& cc = centralCalculation();
    // The program folder and 100 days are the defaults; the demo profile can replace the folder,
    // and the user's settings file, read after it, replaces whatever it holds.
    folder = platform::programFolder();
    AnzahlDatenZeigen = 100;
    const QString demo = platform::programPath(kDemoProfile);
    int16_t exists = 0;
    cc.FileExister(demo, exists);
    if (exists != 0) {
        cc.ReadSettingsFromFile(QStringLiteral("HistoricDataFolder"), folder, demo);
        say(QLatin1String("Demo Saved Settings Loaded : ") + folder);
    } else {
        say(QStringLiteral("No Demo Saved Settings Loaded - System Ready"));
    }
    ReadQuickChartSettings(settingsFilePath());
    fileList.setPath(folder);
    changed(Change::FileList);
}

namespace {
enum class SettingKind { Number, PriceFolder };
QString settingText(double value) {
    return vb::str(value);
}
QString settingText(const QString& value) {
    return value;
}
} // namespace

// Collects only the keys the settings list marks as price folders, in the list's order;
// priceFolders gives their values in that same order.
QStringList QuickChart::priceFolderKeys() {
    QStringList keys;
#define QUICK_CHART_SETTING(member, key, kind)                                                               \
    if (SettingKind::kind == SettingKind::PriceFolder) keys << QStringLiteral(key);
#include "viewers/quick_chart/quick_chart_settings.def"
    return keys;
}

QStringList QuickChart::priceFolders() const {
    QStringList folders;
#define QUICK_CHART_SETTING(member, key, kind)                                                               \
    if (SettingKind::kind == SettingKind::PriceFolder) folders << settingText(member);
#include "viewers/quick_chart/quick_chart_settings.def"
    return folders;
}

void QuickChart::ReadQuickChartSettings(const QString& settingsFile) {
    CentralCalculation& cc = centralCalculation();
    int16_t exists = 0;
    cc.FileExister(settingsFile, exists);
    // A missing settings file leaves every setting, the file list and the message as they were.
    if (exists == 0) return;
#define QUICK_CHART_SETTING(member, key, kind)                                                               \
    cc.ReadSettingsFromFile(QStringLiteral(key), member, settingsFile);
#include "viewers/quick_chart/quick_chart_settings.def"
    fileList.setPath(folder);
    changed(Change::FileList);
    say(QLatin1String("User Saved Settings Loaded : ") + folder);
}

bool QuickChart::SaveQuickChartSettings(const QString& settingsFile) {
    QStringList lines;
// Each setting becomes two lines, its key and then its value.
#define QUICK_CHART_SETTING(member, key, kind) lines << QStringLiteral(key) << settingText(member);
#include "viewers/quick_chart/quick_chart_settings.def"
    return platform::writeLinesAtomic(settingsFile, lines);
}

void QuickChart::clearData() {
    for (QStringList* l : {&symbol, &interval, &date})
        l->clear();
    for (std::vector<double>* v : {&open, &high, &low, &close, &volume, &other})
        v->clear();
    volumePercent.clear();
    QuickChartDayCount = 0;
}

QuickChart::LoadResult QuickChart::LoadQuickChartFile(const QString& path) {
    CentralCalculation& cc = centralCalculation();
    int16_t exists = 0;
    cc.FileExister(path, exists);
    // A missing file returns without a message and without clearing the data; ChartLoadMain clears
    // and reports it, as it does for an empty file.
    if (exists == 0) return LoadResult::Missing;
    say(QLatin1String("File Loader - Initalizing : ") + path);
    QByteArray bytes;
    const platform::FileRead read = platform::readFileBytes(path, bytes, kQuickChartFileLimit);
    const double lines = read ? lineCount(bytes) : 0;
    if (!read) {
        clearData();
        refuse(*this, &QuickChart::say,
               read.tooLarge()
                   ? read.refusal
                   : QLatin1String("File Load Error, Check Datas in File Or Converter Input Settings : ") +
                         path);
        return LoadResult::Error;
    }
    if (lines <= 0) return LoadResult::Empty;
    if (lines > kQuickChartMaxLines) {
        clearData();
        refuse(*this, &QuickChart::say,
               QLatin1String("File Too Large, Not Read : ") + path + QLatin1String(" holds more than") +
                   vb::str(kQuickChartMaxLines) + QLatin1String(" lines, the most a quick chart can hold."));
        return LoadResult::Error;
    }

    // Slot 0 stays unused so day i sits at index i: a header line and three records give 4 lines,
    // arrays of 5 and days 1 to 3.
    const auto size = static_cast<size_t>(lines) + 1;
    clearData();
    for (QStringList* l : {&symbol, &interval, &date})
        l->resize(static_cast<qsizetype>(size));
    for (std::vector<double>* v : {&open, &high, &low, &close, &volume, &other})
        v->assign(size, 0.0);
    volumePercent.assign(size, 0);
    say(QLatin1String("File Loader - Start Loading : ") + path + QLatin1String(" ..."));

    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The predicate tells the header skip whether an item reads as a number; reading resumes at
    // the position it returns.
    reader.resumeAt(pastPriceFileHeader(reader, [](std::string_view item) {
        double date = 0;
        return numberFromItem(item, date);
    }));
    bool ok = true;
    std::vector<double>* numbers[6] = {&open, &high, &low, &close, &volume, &other};
    while (ok && !reader.atEnd()) {
        // The counter is raised before the slot check, so a record that would need index lines + 1
        // is refused instead of written past the arrays.
        cc.ADD(QuickChartDayCount, 1);
        if (QuickChartDayCount > lines) {
            ok = false;
            break;
        }
        const auto i = static_cast<size_t>(QuickChartDayCount);
        std::string_view item;
        QStringList* const texts[3] = {&symbol, &interval, &date};
        // Each record is three text items (symbol, interval, date) then six numbers (open, high,
        // low, close, volume, other); a missing item or a number that does not parse ends the load
        // as an error.
        for (QStringList* t : texts) {
            if (!reader.next(item)) {
                ok = false;
                break;
            }
            (*t)[static_cast<qsizetype>(i)] = reader.text(item);
        }
        for (int k = 0; ok && k < 6; ++k) {
            double value = 0;
            if (!reader.next(item) || !numberFromItem(item, value)) {
                ok = false;
                break;
            }
            (*numbers[k])[i] = value;
        }
    }
    // The record counter is shown once the loop has run: only the last text would be seen.
    if (QuickChartDayCount > 0)
        say(QLatin1String("File Loader - Loading Line : ") + vb::str(QuickChartDayCount));
    if (!ok) {
        // The days counted so far stay and are charted; a record past the line count has no slot.
        QuickChartDayCount = std::min(QuickChartDayCount, lines);
        refuse(*this, &QuickChart::say,
               QLatin1String("File Load Error, Check Datas in File Or Converter Input Settings : ") + path);
        return LoadResult::Error;
    }
    VolumePercentCalculation(volume, static_cast<int>(QuickChartDayCount), volumePercent);
    return LoadResult::Loaded;
}

void QuickChart::VolumePercentCalculation(const std::vector<double>& volume, int dayCount,
                                          std::vector<int16_t>& percent) {
    // Starts far below zero; when the highest volume is exactly zero every percent keeps its
    // value, zero after a load.
    double highest = -999999999;
    for (int i = 1; i <= dayCount; ++i)
        if (volume[static_cast<size_t>(i)] > highest) highest = volume[static_cast<size_t>(i)];
    if (highest == 0) return;
    for (int i = 1; i <= dayCount; ++i) {
        // Each volume as a share of the highest, rounded half to even: with a highest of 2000,
        // 1500 gives 75 and 1010 gives 50.5, rounded to 50; the clamp keeps the result in int16
        // range.
        const double share = vb::roundHalfEven(volume[static_cast<size_t>(i)] / (highest / 100), 0);
        percent[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(share, -32768.0, 32767.0));
    }
}

namespace {
template <class T>
void crunch(const T* source, int dayCount, double daysToShow, std::vector<double>& buffer) {
    buffer.clear();
    if (dayCount <= 0) return;
    int first = 1;
    // With more days than to show, the first index is the rounded difference, at least 1: 250 days
    // and 100 to show give first 150, so days 150 to 250 (101 values) go in, oldest first.
    if (dayCount > daysToShow)
        first = static_cast<int>(std::max(1.0, vb::roundHalfEven(dayCount - daysToShow, 0)));
    // A chart takes at most kChartBufferSize values: the newest of them.
    first = std::max(first, dayCount - QuickChart::kChartBufferSize + 1);
    buffer.reserve(static_cast<size_t>(dayCount - first + 1));
    for (int i = first; i <= dayCount; ++i)
        buffer.push_back(static_cast<double>(source[i]));
}
} // namespace

void QuickChart::DataCruncher(const double* source, int dayCount, double daysToShow,
                              std::vector<double>& buffer) {
    crunch(source, dayCount, daysToShow, buffer);
}

void QuickChart::DataCruncher(const int16_t* source, int dayCount, double daysToShow,
                              std::vector<double>& buffer) {
    crunch(source, dayCount, daysToShow, buffer);
}

void QuickChart::SetChartSeries() {
    const int days = static_cast<int>(QuickChartDayCount);
    if (days <= 0) {
        closeChart.clear();
        volumeChart.clear();
        changed(Change::Charts);
        return;
    }
    // Marks a chart as shown, which lets scrollChanged rebuild the series and save the settings.
    ChartedFlag = -1;
    DataCruncher(close.data(), days, AnzahlDatenZeigen, closeChart);
    DataCruncher(volumePercent.data(), days, AnzahlDatenZeigen, volumeChart);
    changed(Change::Charts);
}

void QuickChart::ChartLoadMain(const QString& path) {
    // Cleared first so that a load without days leaves scroll moves inert until a later load
    // charts something.
    ChartedFlag = 0;
    const LoadResult result = LoadQuickChartFile(path);
    // Rereading after the load restores the saved days to show and folder, and when the settings
    // file exists its message replaces the loader's.
    ReadQuickChartSettings(settingsFilePath());
    // A file that cannot be charted clears the charts and says so: the previous file's data are never
    // shown under the new name.
    if (result == LoadResult::Missing || result == LoadResult::Empty) {
        clearData();
        say(result == LoadResult::Missing ? QLatin1String("File does not exist : ") + path
                                          : QLatin1String("File Exists, but no Data in it : ") + path);
    }
    const int days = static_cast<int>(QuickChartDayCount);
    // The bar runs from 1 to the day count (at least 1) and stands at the days to show when fewer
    // than all: 250 days and 100 shown give 1..250 at 100; 50 days give 1..50 at 50.
    scrollMin = 1;
    scrollMax = std::max(days, 1);
    scrollValue = scrollMax;
    if (AnzahlDatenZeigen < days) scrollValue = std::max(1, static_cast<int>(AnzahlDatenZeigen));
    changed(Change::Scroll);
    SetChartSeries();
    caption = QLatin1String("pelmoraQuickChart - ") + path;
    changed(Change::Caption);
}

void QuickChart::OutsideChartLoadMain(const QString& RefGlobalQuickChartTicker) {
    ChartLoadMain(RefGlobalQuickChartTicker);
}

void QuickChart::scrollChanged(int value) {
    value = std::clamp(value, scrollMin, std::max(scrollMin, scrollMax));
    if (value == scrollValue) return; // the scroll bar reports changes only
    scrollValue = value;
    changed(Change::Scroll);
    if (ChartedFlag == 0) return;
    // The days to show never exceed the loaded days: moving to 80 with 250 days makes crunch start
    // at day 170.
    AnzahlDatenZeigen = std::min<double>(scrollValue, QuickChartDayCount);
    SetChartSeries();
    SaveQuickChartSettings(settingsFilePath());
}

void QuickChart::DisplayAllData() {
    // One below the maximum charts every day: with 250 days the value 249 makes crunch start at
    // round(250 − 249) = 1, so all 250 are drawn.
    if (scrollMax - 1 < scrollMin) return; // outside the bar's range: ignored
    scrollChanged(scrollMax - 1);
}

void QuickChart::SetHistoricDataFolder() {
    const QString chosen =
        launcherServices().BrowseFolder(QStringLiteral("Select Folder With Historic Datas"));
    // An empty choice keeps the current folder and saves nothing.
    if (chosen.isEmpty()) return;
    folder = chosen;
    fileList.setPath(folder);
    changed(Change::FileList);
    SaveQuickChartSettings(settingsFilePath());
}

void QuickChart::fileListClick() {
    const QString name = fileList.fileName();
    // A click with no file name does nothing; otherwise the file is charted from the list's own
    // folder.
    if (name.isEmpty()) return;
    ChartLoadMain(fileList.folder() + QLatin1Char('/') + name);
}
