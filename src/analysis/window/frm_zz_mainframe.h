#pragma once
// The analysis window: a view over the analysis object it is built on (quintaro_analysis.h). It
// shows the object's four chart screens, value labels and file list, passes its buttons and menus
// to the object's steps, and reports for it (status line, caption, ticker box, quick view list, the
// evaluator and focus list windows).
#include "analysis/run/quintaro_analysis.h"
#include "analysis/window/deferred_label_sizes.h"
#include "platform/file_list_box_view.h"
#include "platform/picture_box_widget.h"
#include "platform/plain_label.h"
#include "platform/run_guard.h"
#include "platform/status_line_label.h"
#include <QMainWindow>
#include <array>
#include <atomic>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QuickViewList;
class frmZZSignalEvaluator;

class frmZZMainframe : public QMainWindow, public QuintaroAnalysis, private AnalysisReporter {
    Q_OBJECT
public:
    using QuintaroAnalysis::beep;

    // Builds the window and runs its load up to the file lister (Form_Load). The rest of the
    // start-up (profile, information boxes, "GO ... for all") runs when the window is first shown,
    // or when completeStartUp() is called.
    frmZZMainframe();
    ~frmZZMainframe() override;

    // Held while a run of this window's analysis object is in progress: the close box, the exits
    // and Close All stop the run, and the window goes once it has returned.
    platform::RunGuard guard{this};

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

    // ---- small services ----
    void SetToolTipText(QWidget& control, const QString& text);

    // ---- window, ticker box and file list ----
    void Form_Click();
    // Screens and tool board as wide as the window less 100 twips, less the scroll bar that stands
    // over them where the screen is lower than the window's contents.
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
    // The last step of the load: shows the window and runs "GO ... for all" when
    // ExecuteGoForAllOnOff is not 0.
    void ExecuteGoForAllOnStartUp();
    // Points the file list at HistoricDataFolderVSQT when that names an existing folder.
    void followHistoricDataFolder();

    // ---- commands (the run control is in go_control.h) ----
    void cmdGoForOne_Click();
    void cmdGoForAll_Click();
    void cmdStopProcess_Click();
    void ShowSignalEvaluator();
    void ExitAllModules();
    // Joins the chart screens, the quick-data window and the quick view list to Settings 1.
    void joinSettings1View();
    void HScroll1_Change();
    void HScroll2_Change();

    // ---- chart screens ----
    PictureBoxWidget* ScreenMainWidget = nullptr;
    PictureBoxWidget* ScreenVolumeWidget = nullptr;
    PictureBoxWidget* ScreenIndicatorWidget = nullptr;
    PictureBoxWidget* ScreenIndicator2Widget = nullptr;

    // ---- tool board ----
    QGroupBox* freTools = nullptr;
    QLineEdit* txtTickerName = nullptr;
    // Shows the object's fileListerBox.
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
    // Which file of how many "GO ... for all" analyses, and how the batch ended.
    QProgressBar* pbGoForAll = nullptr;
    QLabel* lblChartPeriodes = nullptr;
    QLabel* lblChartDate = nullptr;
    PlainLabel* lblIndicatorValue1 = nullptr;
    PlainLabel* lblIndicatorValue2 = nullptr;
    PlainLabel* lblIndicatorValue3 = nullptr;
    PlainLabel* lblIndicatorValue4 = nullptr;
    PlainLabel* lblIndicatorValue5 = nullptr;
    // The back test's end values on ScreenIndicator2, under its equity line.
    PlainLabel* lblScreen3Lbl1 = nullptr;
    PlainLabel* lblScreen3Lbl2 = nullptr;
    QTabWidget* ToolBoardSSTab1 = nullptr;
    QPushButton* cmdGameStart = nullptr;
    QPushButton* cmdGameGoLong = nullptr;
    QPushButton* cmdGameGoShort = nullptr;
    QPushButton* cmdGameClosePosition = nullptr;
    QPushButton* cmdGameNext = nullptr;
    QPushButton* cmdGameStop = nullptr;
    QPushButton* cmdGameReset = nullptr;
    QLabel* lblGameEquityPoints = nullptr;
    // The game's last note (why an order or a start was refused), under the buttons of its tab.
    QLabel* lblGameNote = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* HScroll2 = nullptr;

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
    // Whether anybody listens to messageShown.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void buildToolBoard(QWidget* parent);
    void buildScreens(QWidget* parent);
    // The window's width that shows the screens: less the vertical scroll bar while it shows.
    int seenWidth() const;
    // The contents keep the room of the screens and the tool board, to be scrolled to on a low screen.
    void fitContents();
    // The view that scrolls the screens and the tool board on a low screen.
    QScrollArea* contentsView_ = nullptr;
    // The shown value labels of each screen one after the other, none over another.
    void placeValueLabels();
    void buildMenus();
    void connectCommands();
    void loadSettingsClicked();
    // The ticker box's text set from code; its change handler follows as for a typed text.
    void setTickerText(const QString& text);

    // The loaded evaluator window when it shows this window's data.
    frmZZSignalEvaluator* shownEvaluator();

    // ---- reporting for the analysis object ----
    void statusMessage(const QString& text) override;
    void countedStatusMessage(const CountText& text) override;
    void literalStatusMessage(QUtf8StringView text) override;
    void passingStatusMessage(QUtf8StringView passing, QUtf8StringView text) override;
    void valueLabelChanged(ValueLabel label) override;
    void refreshView() override;
    void fixedDefaultsApplied() override;
    void captionChanged(const QString& caption) override;
    void tickerTextSelected(int selStart, int selLength) override;
    void chartScrollChanged(int maximum, int pageStep) override;
    bool selectQuickViewLine(int row) override;
    void quickViewListFilled(int last, const QString& format) override;
    void evaluatorNeeded(QuintaroAnalysis& analysis) override;
    void evaluatorMessage(const QString& text) override;
    void countedEvaluatorMessage(const CountText& text) override;
    void evaluatorProgress(int percent) override;
    void rankCommandEnabled(bool enabled) override;
    void dailyAnalysisDisplayChanged() override;
    void enterTicker(const QString& ticker) override;
    bool goForOne() override;
    // The trading game's buttons, label and tab show the game of this analysis object.
    void joinTradingGameView();
    void clearBatchStop() override;
    bool batchStopRequested() override;
    void exportFocusList() override;
    void batchProgress(int file, int count, const QString& fileName) override;
    void batchFinished(int analysed, int count, bool stopped, int skipped) override;
    void walkForwardProgress(int day, int count, double date) override;
    void walkForwardFinished(int ran, int count, bool stopped) override;

    bool startUpCompleted_ = false;
    bool startUpQueued_ = false;
    // Whether the run in progress took the guard (one inside the start-up's profile load did not).
    bool runHoldsGuard_ = false;
    // The value labels' sizes, held during a "GO ... for all".
    DeferredLabelSizes labelSizes_;
    // Shows the value labels whose text or visibility changed, each as it stands now; a label that
    // already shows that is left alone.
    void showChangedValueLabels();
    // The value labels that changed while a run went on with nobody listening: nobody sees them
    // before events run or the run ends, so they are shown then, each with its newest text.
    std::array<bool, static_cast<size_t>(ValueLabel::Count)> valueLabelsChanged_{};
    bool valueLabelsWaiting_ = false;
    // The evaluator's daily read-outs, changed the same way: shown then with their newest texts.
    bool dailyAnalysisWaiting_ = false;
    void showDailyAnalysisDisplay();
    // Shows the waiting value labels and read-outs before any event is delivered.
    std::unique_ptr<QObject> valueLabelsBeforeEvents_;
    // Connections to messageShown, never fewer than there are (a receiver that is destroyed may
    // leave its connection counted: the texts are then sent for nobody, as they always were).
    std::atomic<int> messageListeners_ = 0;
};

// The program's wiring: the windows that load on their own (the settings windows, the evaluator)
// show the program's analysis window, loading it when needed.
void joinProgramAnalysisWindow();
