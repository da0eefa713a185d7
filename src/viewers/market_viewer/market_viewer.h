#pragma once
// The market viewer without its window: settings, the file list, the grid as data, the component
// lists, the message line, progress and the button states. The window frmPelmoraMarketViewer is a
// view of this object; tests drive it directly.
#include "platform/file_list_box.h"
#include "platform/flex_grid.h"
#include "viewers/market_viewer/market_viewer_figures.h"
#include "viewers/market_viewer/market_viewer_scan.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct MarketViewerSettings {
#define MARKET_VIEWER_SETTING(member, key, kind, def) QString member = QStringLiteral(def);
#include "viewers/market_viewer/market_viewer_settings.def"
};

// The keys of the setting profile, in the order the profile stores them.
const QStringList& marketViewerSettingKeys();
// The keys of the settings of kind PriceFolder, and their values in `settings`.
QStringList marketViewerPriceFolderKeys();
QStringList marketViewerPriceFolders(const MarketViewerSettings& settings);
// The program folder's file naming the profile the market viewer loads when it opens.
QString marketViewerAutoLoadFile();

class MarketViewer {
public:
    // What changed, for the window to show it again.
    enum class Change { Message, Controls, Progress, Summary, Components, Settings, ProfilePath, FileList };

    MarketViewer();

    // ---- state ----
    MarketViewerSettings settings;
    QString settingProfileText = QStringLiteral("Set"); // txtSettingProfileVMV
    FlexGrid grid;                                      // MSFGpelmoraMarketViewer
    FileListBox fileList;                               // flbInputPelmoraMarketViewer
    QString message = QStringLiteral("No Message");     // lblUserMessageVMV
    QString summaryText;                                // txtCompositeOutputMonitor
    MarketBreadthSummary summary;
    double progress = 0;                                         // pbProgressBarVMV, 0 to 100
    QString progressCaption = QStringLiteral("Progress : 000%"); // lblProgressInProzentVMV
    double GridRowCounter = 1;
    int16_t StopProcessFlag = 0;
    int16_t SortDirectionFlag = 0;
    PriceFileSummaryReader reader;

    // The enabled state of the buttons that runs switch.
    struct Controls {
        bool loadData = true, cancel = true, closeAll = true, exportButton = true, import = true, rank = true;
        bool stopProcess = false;
    } controls;

    // "Grid Components" (with its selection) and "Active Grid Components".
    QStringList gridComponents;
    std::vector<bool> gridComponentSelected;
    int gridComponentsCursor = -1;
    QStringList activeComponents;
    std::vector<bool> activeComponentSelected;
    bool addToGridEnabled = true;

    // ---- hooks ----
    std::function<void(Change)> onChange;
    // Lets pending events through during long loops (the platform's pump; tests put their clicks here).
    std::function<void()> pump;
    // The hand-offs: the quick chart with a price file's full path, the stock info window with a
    // file name. Set by the window to the real windows.
    std::function<void(const QString& path)> openQuickChart;
    std::function<void(const QString& fileName)> openStockInfo;

    // ---- the scan ----
    void MarketViewerMessage(const QString& text);
    void HeaderMarketViewer();
    void FillGridComponentList();
    void LoadData();
    void StopProcess();
    bool ReadMarketViewerCell(int row, int col, QString& text);
    void SelectAllListItems(bool value);
    void AddToGrid();
    void ClearActiveGridComponents();
    void setGridComponentSelected(int index, bool selected);

    // ---- settings ----
    void LoadMarketViewerDefaults();
    void ApplyMarketViewerSettings();
    void ReadMarketViewerSettings(const QString& profilePath);
    // False when the profile could not be written.
    bool WriteMarketViewerSettings(const QString& profilePath);
    void SaveMarketViewerSettings();
    void LoadSettings();
    void SelectMarketViewerAutoLoadProfile();
    void LoadMarketViewerAutoLoadProfile();
    void StartUp();
    void SelectPath();
    void setFileExtension(const QString& pattern);
    void SetExportFileName();
    void SetImportFileName();

    // ---- grid tools ----
    // Both ask for their file first while none is chosen (an empty name or "Specify"); a relative
    // name lies in the program folder.
    void Export();
    void Import();
    void Rank();
    void ResetRank();
    // A double click at the grid's mouse row and column.
    void GridDoubleClick(int mouseCol, int mouseRow);
    void StartTickerWithQuickChart(int col, int row);
    void StartTickerPelmoraInfo(int col, int row);

private:
    void changed(Change c) {
        if (onChange) onChange(c);
    }
    void setRunning(bool running, bool includeStop);
    void setProgress(double percent);
    void pumpEvents();
    void rankLoop(bool reset);
    // The "Symbol" text of the grid's current row for a hand-off, or false with the module's error.
    bool handOffSymbol(int col, const char* errorText, bool asPath, QString& symbol);
};

// The resize rule, in twips: the tab control takes the form's height below its top less 500 and the
// form's width less 100; the grid fills the tab control but 200 below and 500 to the right. Nothing
// changes (nullopt) when either size would be negative.
struct MarketViewerSizes {
    int tabHeight, tabWidth, gridHeight, gridWidth;
};
std::optional<MarketViewerSizes> marketViewerResize(int formHeight, int formWidth, int tabTop, int gridTop);
