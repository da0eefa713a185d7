#pragma once
// The quick chart without its window: one price file's close prices and volume shares of the newest
// days, the days-to-show setting and the folder, kept in the quick chart's settings file.
// frmPelmoraQuickChart is a view of this object.
#include "platform/file_list_box.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QuickChart {
public:
    enum class Change { Message, Caption, Scroll, Charts, FileList };
    static constexpr int kChartBufferSize = 100000;

    QuickChart();

    // ---- state ----
    QString folder;                                       // historic-data folder
    double AnzahlDatenZeigen = 100;                       // days to show
    double QuickChartDayCount = 0;                        // records of the current file
    int16_t ChartedFlag = 0;                              // -1 once chart data were set
    QString message = QStringLiteral("System Ready\r\n"); // txtUserMessageVCT
    QString caption = QStringLiteral("pelmoraQuickChart");
    FileListBox fileList; // flbPelmoraQuickChartFileListBox

    // The nine fields of the file, indexed 1..L (index 0 unused), and the volume share per day.
    QStringList symbol, interval, date;
    std::vector<double> open, high, low, close, volume, other;
    std::vector<int16_t> volumePercent;

    // The values handed to the two charts (MSChart2: close, MSChart3: volume share), oldest first.
    std::vector<double> closeChart;
    std::vector<double> volumeChart;

    // HScroll1
    int scrollMin = 1;
    int scrollMax = 1;
    int scrollValue = 1;

    std::function<void(Change)> onChange;

    // ---- operations ----
    static QString settingsFilePath();
    // The keys of the settings of kind PriceFolder (quick_chart_settings.def), and their values.
    static QStringList priceFolderKeys();
    QStringList priceFolders() const;
    void StartUp();
    // Public: charts the price file of that full path, as a click on it in the file list does.
    void OutsideChartLoadMain(const QString& RefGlobalQuickChartTicker);
    void ChartLoadMain(const QString& path);
    void ReadQuickChartSettings(const QString& settingsFile);
    // False when the file could not be written.
    bool SaveQuickChartSettings(const QString& settingsFile);
    // The scroll bar moved to `value` (the user's move, or "Display all data").
    void scrollChanged(int value);
    void DisplayAllData();
    void SetHistoricDataFolder();
    void fileListClick();

    // Volume share of each day: volume / (highest volume / 100), held as a whole number.
    static void VolumePercentCalculation(const std::vector<double>& volume, int dayCount,
                                         std::vector<int16_t>& percent);
    // The values of the days to show: from dayCount - daysToShow (or day 1) to dayCount.
    static void DataCruncher(const double* source, int dayCount, double daysToShow,
                             std::vector<double>& buffer);
    static void DataCruncher(const int16_t* source, int dayCount, double daysToShow,
                             std::vector<double>& buffer);

private:
    enum class LoadResult { Loaded, Missing, Empty, Error };
    LoadResult LoadQuickChartFile(const QString& path);
    void clearData();
    void SetChartSeries();
    void say(const QString& text);
    void changed(Change c) {
        if (onChange) onChange(c);
    }
};
