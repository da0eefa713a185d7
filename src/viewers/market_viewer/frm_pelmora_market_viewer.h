#pragma once
// The market viewer window: a view of MarketViewer, with the grid, the settings, the component
// lists, the run buttons and the hand-offs to the quick chart and the stock information window.
#include "platform/file_list_box_view.h"
#include "platform/run_guard.h"
#include "viewers/market_viewer/market_viewer.h"
#include <QWidget>

class FileListBoxView;
class FlexGridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class StatusLineLabel;

class frmPelmoraMarketViewer : public QWidget {
    Q_OBJECT
public:
    frmPelmoraMarketViewer();
    ~frmPelmoraMarketViewer() override;

    MarketViewer viewer;
    // Held while the viewer scans, exports, imports or ranks.
    platform::RunGuard guard{this};

    // The grid's mouse row and column: the cell last clicked or double-clicked.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    void setMouseCell(int row, int col);
    // The Quick Chart and pelmoraInfo buttons.
    void cmdStartTickerWithPelmoraQuickStart_Click();
    void cmdStartTickerWithPelmoraInfo_Click();

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    FlexGridView* MSFGpelmoraMarketViewer = nullptr;
    QPlainTextEdit* txtCompositeOutputMonitor = nullptr;
    StatusLineLabel* lblUserMessageVMV = nullptr;
    QProgressBar* pbProgressBarVMV = nullptr;
    QLabel* lblProgressInProzentVMV = nullptr;
    QPushButton* cmdLoadData = nullptr;
    QPushButton* cmdStopProcess = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdRank = nullptr;
    QPushButton* cmdRankReset = nullptr;
    QPushButton* cmdStartTickerWithPelmoraQuickStart = nullptr;
    QPushButton* cmdStartTickerWithPelmoraInfo = nullptr;
    QCheckBox* chkAutoStartConverterOnStartUp = nullptr;
    // Settings
    QLineEdit* txtSettingProfileVMV = nullptr;
    QPushButton* cmdSaveSettingsVMV = nullptr;
    QPushButton* cmdLoadSettingsPLM = nullptr;
    QPushButton* cmdLoadDefaultSettingsVMV = nullptr;
    QPushButton* cmdSelectActiveProfileVMV = nullptr;
    QLineEdit* txtPelmoraMarketViewerHistoricDataFolder = nullptr;
    QPushButton* cmdSetHistoricDataFolder = nullptr;
    QComboBox* txtFileExtensionPelmoraMarketViewer = nullptr;
    FileListBoxView* flbInputPelmoraMarketViewer = nullptr;
    QLineEdit* txtExportFileName = nullptr;
    QLineEdit* txtImportFileName = nullptr;
    QPushButton* cmdSetExportPathFileName = nullptr;
    QPushButton* cmdSetImportPathFileName = nullptr;
    // Grid components
    QListWidget* lstGridComponenten = nullptr;
    QListWidget* lstActiveGridComponenten = nullptr;
    QPushButton* cmdAddToGrid = nullptr;
    QPushButton* cmdRemoveFromGrid = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QPushButton* cmdClearActiveGridComponets = nullptr;
    QPushButton* cmdSelectAllGridComponets = nullptr;
    QPushButton* cmdUnSelectAllGridComponets = nullptr;
    // Frame
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdpelmoraMarketViewerAbout = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCloseAllVMV = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    QWidget* buildTopPanel();
    QWidget* buildSettingsPage();
    QWidget* buildComponentsPage();
    void connectControls();
    void refresh(MarketViewer::Change change);
    void showComponents();
    void showSettings();
    void applyResizeRule();
    // The summary and the progress change once per file: they are shown when events next run.
    void scheduleRunDisplay(bool summary, bool progress);
    void showRunDisplay();

    QWidget* topPanel_ = nullptr;
    QWidget* gridPage_ = nullptr;
    int mouseRow_ = 0;
    int mouseCol_ = 0;
    bool syncing_ = false;
    bool displayPosted_ = false;
    bool summaryPending_ = false;
    bool progressPending_ = false;
};

namespace viewers {
// Loads (on first use, running its start-up) and shows the market viewer window.
frmPelmoraMarketViewer& showMarketViewer();
} // namespace viewers
