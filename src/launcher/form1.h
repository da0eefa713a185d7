#pragma once
#include "launcher/download_run.h"
#include "launcher/launcher_host.h"
#include "platform/run_guard.h"
#include "platform/twips.h"
#include "platform/window_tasks.h"
#include <QMainWindow>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QPlainTextEdit;
class QTextEdit;
class TickListBox;
struct LauncherSettings;

// The launcher window: the suite starts here. Its public services and switches (UM, BeepOnOff,
// ErrorBeepOnOff, CommonDialogMainControl, FileOpenForAppend, FolderExister, ...) are program
// services in LauncherServices (common/launcher_services.h) and work while this window is closed.
// Its settings (launcherSettings()) and its symbol list (launcherState()) outlive the window too:
// a window loaded again shows them as they are and runs no start-up.
class Form1 final : public QMainWindow, public LauncherHost, public DownloadRunWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // The program's start-up; it runs once, when the program starts, before the window is shown.
    void runStartUp();

    // ---- public operations ----
    void LoadDefaultSettings();
    void ApplySettingsToControls() override;
    void cmdByeBye_Click(); // unloads every window and ends the program
    void EndApp(const QString& Message);
    void cmdSupport_Click(); // the start-up message box
    void ReadSymbolList(const QString& path);
    bool WriteSymbolList(const QString& path);
    void ReadSettingProfile(const QString& path);
    void SetAutoEndDay();
    void SetStartDateFromPeriodLength();
    void SelectActiveServer();
    void SetAutoProgramControls();
    void ShowDisabledControls();
    // The progress display after the symbol at list position `index` (the list's count: 100 %).
    void ShowProgress(int index);
    // The download buttons (form1_download.cpp).
    void cmdDownLoadAllSelectedSymbols_Click();
    void cmdDownloadSingleSymbole_Click();
    void cmdResetQuickSuccesDownloadList_Click();
    void cmdSelectApplicationForAutoLunch_Click();
    // Asks another program's window to close: the window `TargetHwnd` found by its exact title
    // `title`, ended only while it still has that title and is none of this program's windows.
    // -1 when the request was sent, 0 when there was no such window (or it takes no close request).
    int32_t EndTask(WindowTasks::WindowId TargetHwnd, const QString& title);

    // ---- controls ----
    QLabel* lblUserMessage = nullptr; // the status line: shows the text of LauncherServices::UM
    QLabel* lblProgress = nullptr;
    QProgressBar* pbProgressBar = nullptr;
    QLabel* lblSendEmailWithOLE = nullptr;
    QLabel* lblWebPage = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblaDownloadServer = nullptr;

    // Symbol list
    TickListBox* lstSymboleListe = nullptr;
    QLabel* lblSingleTicker = nullptr;
    QLineEdit* txtAddDeleteSymbole = nullptr;
    QLineEdit* txtSymboleListFileName = nullptr;
    QPushButton* cmdLoadSymboleList = nullptr;
    QPushButton* cmdSaveSymbolListSecoundChange = nullptr;
    QPushButton* cmdSaveSymboleList = nullptr;
    QPushButton* cmdAddSymbole = nullptr;
    QPushButton* cmdDeleteSymbole = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdSelectNone = nullptr;

    // Download buttons
    QPushButton* cmdDownLoadAllSelectedSymbols = nullptr;
    QPushButton* cmdDownloadSingleSymbole = nullptr;
    QPushButton* cmdResetQuickSuccesDownloadList = nullptr;
    QPushButton* cmdSelectApplicationForAutoLunch = nullptr;

    // Window buttons
    // Held while a download runs: the close box and the buttons that leave the launcher stop it, and
    // the window goes once it has returned.
    platform::RunGuard guard{this};

    QPushButton* cmdQuintaro = nullptr;
    QPushButton* cmdEndPLM = nullptr;
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdSupport = nullptr;

    QTabWidget* SSTab1 = nullptr;

    // Setting profile frame
    QGroupBox* fraSettingProfile = nullptr;
    QLineEdit* txtSettingProfilePLM = nullptr;
    QPushButton* cmdSaveSettingsPLM = nullptr;
    QPushButton* cmdLoadSettingsPLM = nullptr;
    QPushButton* cmdLoadDefaultSettingsPLM = nullptr;
    QPushButton* cmdSelectActiveProfilePLM = nullptr;

    // Check boxes bound to settings
    QCheckBox* chkServerI = nullptr;
    QCheckBox* chkServerII = nullptr;
    QCheckBox* chkServerIII = nullptr;
    QCheckBox* chkServer4 = nullptr;
    QCheckBox* chkUpDateHistoricDataFolderOnOff = nullptr;
    QCheckBox* chkAutoEndDay = nullptr;
    QCheckBox* chkAutoProgramStartOnOff = nullptr;
    QCheckBox* chkShowDisabldCntrOnOff = nullptr;
    QCheckBox* chkGeneralMonitorOnOff = nullptr;
    QCheckBox* chkHideCommercials = nullptr;
    QCheckBox* chkQuickSucessDownloadListOnOff = nullptr;
    QCheckBox* chkAskBeforShutDown = nullptr;
    QCheckBox* chkAutoExecuteDownLoader = nullptr;
    QCheckBox* chkAutoShutDownOnOff = nullptr;
    QCheckBox* chkDisconnectFromInternetAfterDownloadOnOff = nullptr;
    QCheckBox* chkAutoStartDownloadAfterProgramStart = nullptr;
    QCheckBox* chkInfoMsgBoxAtStartUpOnOff = nullptr;
    QCheckBox* chkExecuteCopyFileFunctionAfterDownload = nullptr;
    QCheckBox* chkLoopModeFlag = nullptr;
    QCheckBox* chkBeepOnOff = nullptr;
    QCheckBox* chkErrorBeepOnOff = nullptr;
    QCheckBox* chkFilterOutOfUseSymboles = nullptr;
    QCheckBox* chkForceShutDown = nullptr;
    // Controls of functions not active yet: no handler
    QCheckBox* chkRefresh = nullptr;
    QCheckBox* chkAutoStartMarketViewerOnOff = nullptr;
    QCheckBox* chkFilterNoDataCntPeriodsOnOff = nullptr;
    QComboBox* txtLoopCycles = nullptr;
    QComboBox* cmbFilterNoDataPeriodsValue = nullptr;
    QRadioButton* optRT = nullptr;
    QRadioButton* optID = nullptr;
    QRadioButton* optMonthly = nullptr;
    QRadioButton* optWeekly = nullptr;

    // Numeric combo boxes
    QComboBox* txtHistoricPeriodeLenght = nullptr;
    QComboBox* txtOutOfUseSymbolesPeriodes = nullptr;
    QComboBox* txtRefreshPeriods = nullptr;
    QComboBox* txtStartDay = nullptr;
    QComboBox* txtStartMonth = nullptr;
    QComboBox* txtStartYear = nullptr;
    QComboBox* txtEndDay = nullptr;
    QComboBox* txtEndMonth = nullptr;
    QComboBox* txtEndYear = nullptr;
    QComboBox* txtFileExtension = nullptr;
    QComboBox* txtTimeOutInSecounds = nullptr;
    QComboBox* txtNumberOfRetries = nullptr;
    QLabel* lblStartDate = nullptr;

    // Text boxes
    QLineEdit* txtProxySetting = nullptr;
    QLineEdit* txtProxyLogin = nullptr;
    QLineEdit* txtRemotePort = nullptr;
    QLineEdit* txtInetProxyPassword = nullptr;
    QLineEdit* txtAutoStartProgram = nullptr;

    // Data folders
    QLabel* lblOriginalDownLoadFilePath = nullptr;
    QLabel* lblModifedOriginalDownLoadFilePath = nullptr;
    QLabel* lbltxtHistoricDataFolder = nullptr;
    QLineEdit* txtOriginalDownLoadFilePath = nullptr;
    QLineEdit* txtModifedOriginalDownLoadFilePath = nullptr;
    QLineEdit* txtHistoricDataFolder = nullptr;
    QPushButton* cmdSetOriginalDownLoadFilePath = nullptr;
    QPushButton* cmdsetModifedOriginalDownLoadFilePath = nullptr;
    QPushButton* cmdSetHistoricDataFolder = nullptr;

    // Monitor box and the view of the last download
    QPlainTextEdit* txtGIM = nullptr;
    QGroupBox* lblCurrentSymbole = nullptr;
    QRadioButton* optShowOriginal = nullptr;
    QRadioButton* optShowModified = nullptr;
    QRadioButton* optShowHistoric = nullptr;
    QRadioButton* optShowSequenz = nullptr;
    QTextEdit* txtSource = nullptr;

    // Addresses of the quote servers (kept in their own file in the program folder)
    QGroupBox* fraQuoteServers = nullptr;
    QLineEdit* txtServerIAddress = nullptr;
    QLineEdit* txtServerIIAddress = nullptr;
    QLineEdit* txtServerIIIAddress = nullptr;
    QLineEdit* txtFundamentalsAddress = nullptr;

    // Quick set-up, fundamentals, about box and the maker's pictures
    QGroupBox* fraQuickSetup = nullptr;
    QLineEdit* txtQuickSetupPath = nullptr;
    QPushButton* cmdSelectQuickSetupPath = nullptr;
    QPushButton* cmdDownloadFundamentals = nullptr;
    QPushButton* cmdSetupOwnDataServer = nullptr; // a function not active yet: no handler
    QPushButton* cmdAboutPLM = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;

    // ---- quick set-up, fundamentals, display settings, monitor box (form1_setup.cpp) ----
    void cmdSelectQuickSetupPath_Click();
    void cmdDownloadFundamentals_Click();
    void cmdAboutPLM_Click();
    // The display-settings dialog for the symbol list and for the monitor box.
    void lstSymboleListe_DblClick();
    void txtGIM_DblClick();
    // The socket details into the monitor box, when GeneralMonitorOnOff is not 0.
    void ShowSocketInfo();

    // ---- LauncherHost ----
    void showServiceWindow() override;
    void unloadServiceWindow() override;
    void showSettingProfilePath(const QString& text) override;
    void symbolListChanged() override;
    void prepareStartUpControls() override;
    void showLauncher() override;
    void downloadAllSelectedSymbols() override;
    void showLastDownload() override;
    void showTimeOutInSecounds() override;
    void showProgress(const QString& caption, double percent) override;
    void showQuickSetupPath(const QString& text) override;

    // ---- DownloadRunWindow ----
    void EnableDownloadControls(bool enabled) override;
    void showCurrentSymbol(int index) override;
    void showStartDate() override;
    void showEndDay() override;
    void showActiveServer() override;
    void showSocketInfo() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A close that arrives during a symbol-list operation is refused; an unload frees the window
    // once the operation has returned (it marks the window busy).
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout and bindings (form1_controls.cpp).
    void buildControls();
    void bindSettingControls();
    QWidget* buildSymbolListArea();
    QWidget* buildDownloadTab();
    QWidget* buildFoldersTab();
    QWidget* buildAfterDownloadTab();
    QWidget* buildSettingsTab();
    void checkBoxChanged(QCheckBox* box, int16_t LauncherSettings::*variable);
    void serverBoxTicked(QCheckBox* ticked);
    void optionClicked(QRadioButton* option);
    void applyHideCommercials();
    void applyDisplay(QWidget* control, const QString& fontSize, const QString& backColor,
                      const QString& foreColor);
    void setBoxText(QComboBox* box, const QString& text);
    void saveQuoteServerAddresses();
    void chooseFolder(const QString& title, QString LauncherSettings::*setting, QLineEdit* box);

    // The download buttons and the program choice of the automation (form1_download.cpp).
    QWidget* buildDownloadButtons();
    void connectDownloadControls();

    // Symbol list and profile buttons (form1.cpp).
    void cmdLoadSymboleList_Click();
    void cmdSaveSymbolListSecoundChange_Click();
    void cmdSaveSymboleList_Click();
    void cmdAddSymbole_Click();
    void cmdDeleteSymbole_Click();
    void cmdSelectAll_Click();
    void cmdSelectNone_Click();
    void lstSymboleListe_Click();
    void SaveSettingProfile();
    void cmdLoadSettingsPLM_Click();
    void SelectActiveProfile();
    void cmdQuintaro_Click();
    void cmdEndPLM_Click();

    // Quick set-up and fundamentals (form1_setup.cpp).
    QWidget* buildQuickSetupFrame();

    LauncherContext ctx_;
};
