#pragma once
// The analysis window. It owns the settings variables (mainframe_variables.def), the data of a run,
// the four chart screens, the tool board with the ticker box, the file list and the command
// buttons, the menus and the status line with the window's small services. Indicator families,
// chart steps and the profile store are free functions that take the window by reference.
#include "analysis/run/mainframe_variables.h"
#include "analysis/run/price_sets.h"
#include "analysis/run/run_data.h"
#include "common/common_dialog.h"
#include "platform/file_list_box.h"
#include "platform/picture_box.h"
#include "platform/status_line_label.h"
#include <QMainWindow>
#include <functional>
#include <span>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QuickViewList;

namespace mainframe {

// One series drawn as a connected line by the series painter: for every period x from drawFrom to
// drawTo the segment from period x - 1 to period x, in QBColor colorNumber, on a screen whose scale
// width is scaleWidth periods and whose scale height comes from the extremes of scaleSeries over
// scaleFrom..scaleTo with the two free spaces (percent).
struct SeriesLineDrawing {
    PictureBox* screen = nullptr;
    double scaleWidth = 0;
    std::span<const double> scaleSeries;
    double topFreeSpace = 0;
    double lowFreeSpace = 0;
    double scaleFrom = 0;
    double scaleTo = 0;
    double drawFrom = 0;
    double drawTo = 0;
    std::span<const double> series;
    int16_t colorNumber = 0;
};

} // namespace mainframe

class frmZZMainframe : public QMainWindow,
                       public mainframe::MainframeVariables,
                       public mainframe::RunData,
                       public mainframe::PriceWorkingSet,
                       public mainframe::PriceBufferSet {
    Q_OBJECT
public:
    // Builds the window and runs its load up to the file lister (Form_Load). The rest of the
    // start-up (profile, information boxes, "GO ... for all") runs when the window is first shown,
    // or when completeStartUp() is called.
    frmZZMainframe();
    ~frmZZMainframe() override;

    // ---- start-up ----
    // Splash window, both default routines, the ticker box, the empty trade-conditions file, the
    // file lister, splash window unloaded.
    void Form_Load();
    // The automatic profile load, the information boxes and the optional "GO ... for all"; runs
    // once per window, later calls do nothing.
    void completeStartUp();
    bool startUpCompleted() const { return startUpCompleted_; }
    // Shows `window` when OnOff is not 0, between its two status texts.
    void SplashScreenCalculation(int16_t OnOff, QWidget& window);
    // The two information boxes, when ShowInfoBoxOnStartOnOff is 1.
    void ShowInfoBoxesOnStart();

    // ---- status line and small services ----
    // Status line: lets pending window events run, then shows the text.
    void Message(const QString& MessageString);
    // Appends one CR LF line; a failure is reported on the status line with a beep.
    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& RefAppendString);
    // Open (1) or save (2) dialog; any other mode shows nothing. A cancel with CancelError set, or a
    // failure, shows RefErrorMessage on the status line with a beep and leaves GetFileName as it was.
    void CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                 const QString& RefErrorMessage, const QString& RefDialogTitle,
                                 const QString& RefInitDir, const QString& RefFilter, int RefHowToShowForm,
                                 QString& GetFileName);
    void SelectAllTextInTextBox(int selStart, int selLength, QLineEdit& textBox);
    void SetToolTipText(QWidget& control, const QString& text);

    // Every setting back to its default (start-up and the menu "Default Settings").
    void DefaultValuesVariableCalculation();
    // The fixed start-up state: run values, game buttons and state, caption, tab, scroll steps and
    // the file list's tool tip.
    void DefaultValuesFixQuintaroCalculation();

    // ---- window, ticker box and file list ----
    void Form_Click();
    // Screens and tool board as wide as the window less 100 twips.
    void LayoutScreensToFormWidth();
    // Stacks the screens and the tool board without gaps at their present heights.
    void ScreenHightAndPositions();
    void TickerNameToTextBox();
    void txtTickerName_Change();
    void txtTickerName_Click();
    void txtTickerName_DblClick();
    void FileListerBox_Click();
    void FileListerBox_GotFocus();
    void FileListerBox_KeyUp(int KeyCode);
    // Writes the listed names, one a line, to the file aFileList, selecting each entry in turn.
    void FileLister();
    // Points the file list at HistoricDataFolderVSQT when that names an existing folder.
    void followHistoricDataFolder();

    // ---- commands (the run control is in go_control.h) ----
    void cmdGoForOne_Click();
    void cmdGoForAll_Click();
    void cmdStopProcess_Click();
    void ShowSignalEvaluator();
    void ExitAllModules();
    void HScroll1_Change();
    void HScroll2_Change();

    // ---- shared series routines (numeric kernels in series_routines.h) ----
    void HighestLowestValueSearch(double& Value, double& Index, double From, double To,
                                  std::span<const double> Array, int16_t SearchSwitch);
    void StandartDeviation(double From, double To, std::span<const double> A, std::span<const double> B,
                           double& Result, double Factor);
    void MovingAverageWeightedCalculation(double TimeSpan, std::span<double> Out, std::span<const double> In,
                                          int16_t DrawOnOff, PictureBox& Screen);
    void RateOfChangeCalculation(int16_t OnOff, double TimeSpan, double From, double To,
                                 std::span<double> Out, std::span<const double> In, int16_t DrawOnOff);
    void MovingAverageSimple(double TimeSpan, double LastIndex, std::span<double> Out,
                             std::span<const double> In, double Factor);
    void ExponetionellerMovingAverage(int16_t OnOff, std::span<const double> In, double TimeSpan,
                                      std::span<double> Out, double Unused = 0);
    void DifferenceInProcentArray(std::span<double> Out, std::span<const double> Q,
                                  std::span<const double> R);
    void SmoothFunctionCalculation(double From, double To, std::span<const double> In, std::span<double> Out,
                                   double OnOff);
    void RandomValueInRange(double High, double Low, int Decimals, double& Value);
    void PricesInProcentCalculation();

    // Procedures without statements that callers step through.
    void EmptyProcedure() {}
    void ModelResultHook(double, const QString&) {}
    void EmptyThreeArgumentHook(double, const QString&, const QString&) {}

    // The series painter that draws the shared averages on the screens. Empty until the chart
    // screens draw: then nothing is drawn.
    std::function<void(const mainframe::SeriesLineDrawing&)> seriesLinePainter;

    // ---- chart screens ----
    PictureBox ScreenMain{1016, 286};
    PictureBox ScreenVolume{1016, 81};
    PictureBox ScreenIndicator{1016, 81};
    PictureBox ScreenIndicator2{1016, 81};
    PictureBoxWidget* ScreenMainWidget = nullptr;
    PictureBoxWidget* ScreenVolumeWidget = nullptr;
    PictureBoxWidget* ScreenIndicatorWidget = nullptr;
    PictureBoxWidget* ScreenIndicator2Widget = nullptr;

    // ---- tool board ----
    QGroupBox* freTools = nullptr;
    QLineEdit* txtTickerName = nullptr;
    // The listed price files; FileListerBox shows them.
    FileListBox fileListerBox;
    FileListBoxView* FileListerBox = nullptr;
    // The quick view list: one line per loaded bar; the mouse over ScreenMain selects the bar's line.
    QuickViewList* lstData = nullptr;
    QPushButton* cmdGoForOne = nullptr;
    QPushButton* cmdGoForAll = nullptr;
    QPushButton* cmdStopProcess = nullptr;
    QPushButton* cmdSignalEvaluator = nullptr;
    QPushButton* cmdLoadSettings = nullptr;
    QPushButton* cmdSaveSettings = nullptr;
    QPushButton* cmdSettings1 = nullptr;
    QPushButton* cmdSettings2 = nullptr;
    QPushButton* cmdSettings3 = nullptr;
    QPushButton* cmdSettings4 = nullptr;
    QPushButton* cmdSettings5 = nullptr;
    QPushButton* MasterIndexCalculation = nullptr;
    QComboBox* cmbIndicator = nullptr;
    // The status line (Message).
    StatusLineLabel* lblMessage = nullptr;
    QLabel* lblChartPeriodes = nullptr;
    QLabel* lblChartDate = nullptr;
    QLabel* lblIndicatorValue1 = nullptr;
    QLabel* lblIndicatorValue2 = nullptr;
    QLabel* lblIndicatorValue3 = nullptr;
    QLabel* lblIndicatorValue4 = nullptr;
    QLabel* lblIndicatorValue5 = nullptr;
    QTabWidget* ToolBoardSSTab1 = nullptr;
    QPushButton* cmdGameStart = nullptr;
    QPushButton* cmdGameGoLong = nullptr;
    QPushButton* cmdGameGoShort = nullptr;
    QPushButton* cmdGameClosePosition = nullptr;
    QPushButton* cmdGameNext = nullptr;
    QPushButton* cmdGameStop = nullptr;
    QPushButton* cmdGameReset = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    // Its default extension "csv" is added to a name chosen in the save dialog without one.
    CommonDialog dlgCommonDialog1;

    // ---- menus ----
    QMenu* mFile = nullptr;
    QMenu* mTools = nullptr;
    QMenu* mExtras = nullptr;
    QMenu* mTradingSystem = nullptr;
    QMenu* mWindow = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mSettingsManagement = nullptr;
    QAction* mLoadSetting = nullptr;
    QAction* mSaveSetting = nullptr;
    QAction* mDefaultSettings = nullptr;
    QAction* mExit = nullptr;
    QAction* mExitAllModules = nullptr;
    QAction* mCalendar = nullptr;
    QAction* mCalculator = nullptr;
    QAction* mSaveMainScreenAsPicture = nullptr;
    QAction* mFocusList = nullptr;
    QAction* mPLMDataConverter = nullptr;
    QAction* mPelmoraDataGenerator = nullptr;
    QAction* mPelmoraDataEditor = nullptr;
    QAction* mPelmoraInfo = nullptr;
    QAction* mPelmoraPortfolio = nullptr;
    QAction* mCalculationCenter = nullptr;
    QAction* mEyeTrainer = nullptr;
    QAction* mTradingGame = nullptr;
    QAction* mOptions = nullptr;
    QAction* mFilterBeforLoadPriceData = nullptr;
    QAction* mInputDataManagement = nullptr;
    QAction* mFilterAfterLoadPriceData = nullptr;
    QAction* mBackTest = nullptr;
    QAction* mSettings1 = nullptr;
    QAction* mSettings2 = nullptr;
    QAction* mSettings3 = nullptr;
    QAction* mSettings4 = nullptr;
    QAction* mSettings5 = nullptr;
    QAction* mFilterBeforSignalEvaluator = nullptr;
    QAction* mRankControl = nullptr;
    QAction* mAnalysis = nullptr;
    QAction* mCommando = nullptr;
    QAction* mSignalEvaluator = nullptr;
    QAction* mRealWalkForwardManagement = nullptr;
    QAction* mFeedBackPool = nullptr;
    QAction* mMaximized = nullptr;
    QAction* mMinimized = nullptr;
    QAction* mNormal = nullptr;
    QAction* mSplashScreen = nullptr;
    QAction* mDocumentation = nullptr;
    QAction* mAbout = nullptr;
    QAction* mAboutPelmora = nullptr;

signals:
    // Every text the status line shows, in order.
    void messageShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBoard(QWidget* parent);
    void buildScreens(QWidget* parent);
    void buildMenus();
    void connectCommands();
    // The ticker box's text set from code; its change handler follows as for a typed text.
    void setTickerText(const QString& text);
    void drawSeriesLine(const mainframe::SeriesLineDrawing& drawing);

    bool startUpCompleted_ = false;
    bool startUpQueued_ = false;
};
