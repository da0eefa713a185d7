#pragma once
// The signal evaluator window: a view of the analysis object's evaluator data (evaluator_grids.h),
// the grids into which the analysis runs write their result rows, the walk-forward logs, the daily
// analysis and the continuous trading log. Its load gives the object fresh data and writes every
// grid's header row. The analysis window reaches it through signalEvaluatorOf(), which loads it
// hidden.
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/run/evaluator_grids.h"
#include "common/standard_commands.h"
#include "platform/count_text.h"
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/plain_label.h"
#include "platform/run_guard.h"
#include <QHash>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QuintaroAnalysis;
class FlexGridView;
class QBoxLayout;
class QHBoxLayout;
namespace evaluator {
class SignalEvaluatorSettings;
}
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmZZSignalEvaluator : public QWidget, public StandardCommandButtons {
    Q_OBJECT
public:
    // Loads for the analysis object being attached (signalEvaluatorOf), else for the program's one.
    frmZZSignalEvaluator();
    explicit frmZZSignalEvaluator(QuintaroAnalysis& analysis);
    ~frmZZSignalEvaluator() override;

    // Held by the window's long tasks (the exports, the trade-log import, ranking, the header sort and
    // the fact sheet): one at a time; Cancel, Close All and the close box stop the task in hand and
    // the window goes once it has returned.
    platform::RunGuard guard{this};

    // The settings refresh: every settings control shows its analysis variable (the first step of
    // the load, and the profile reader's activation of this window).
    void SignalEvaluatorSetting1MainControl();
    // The settings behind the controls, and a settings control by name (the control table's names).
    evaluator::SignalEvaluatorSettings& evaluatorSettings();
    QWidget* settingControl(const QString& name);
    // Shown, the window first makes its settings controls.
    void setVisible(bool visible) override;
    // The font width last given to the result grid.
    double resultGridFontWidth() const { return resultGridFontWidth_; }

    // Status label text; pumps the window events so the window repaints during long loops.
    void UserMessageSE(const QString& Text);
    // A text of a row loop, as its parts. With nobody listening only the newest is kept, and it is
    // formed and shown before the next event, unless another text replaces it first.
    void UserMessageSE(const CountText& Text);

    // The header routines of the grids (evaluator_data.h) with this window's font and status label.
    evaluation::EvaluatorHeaders headers();

    // Makes (Row, Col) the grid's current cell and answers its text in Text.
    static void GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text);
    // Scans row HeaderRow from column 0 for the cell whose whole text is Text (case-sensitive):
    // Column = its index and Found = -1; otherwise Column = 0 and Found = 0. The current cell is
    // left where the scan stopped.
    static void FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, const QString& Text, int& Column,
                                       int16_t& Found);

    // 0 into the "Rank" cell of every data row of the result grid.
    void RankResetCalculation();
    // The daily analysis's read-outs of the data shown in their boxes.
    void showDailyAnalysisDisplay();

    // A click on the result grid: a Ticker cell of a data row analyses that file ("GO ... for one").
    void MSFGSignalEvaluator_Click();

    // ---- result grid controls (signal_evaluator_result_grid.cpp) ----
    // "Rank (c)": adds each data row's position to the number its Rank cell begins with.
    void RankCalculation();
    // A double-click on the header row sorts the data rows by the clicked column, ascending and
    // descending in turn (one toggle for every column); on a data row it sorts nothing.
    void MSFGSignalEvaluator_DblClick(int MouseRow, int MouseCol);
    // The result grid's number of data rows in lblTotalNumberOfGridRows.
    void lblTotalNumberOfGridRows_Click();
    // ---- exports, the trade-log import and the fact sheet (signal_evaluator_exports_view.cpp) ----
    // The grid writers: every row from the header on into FileName; false when nothing was written.
    bool ExportGridToFile(const QString& FileName, FlexGrid& Grid, const QString& Delimiter, QWidget* Button);
    bool ExportRWFTTradeLogCalculation(const QString& FileName);
    bool ExportHistoricDailyAnalysisLogCalculation(const QString& FileName);
    // "Import" of the trade log: a grid export file chosen in the open dialog replaces the log.
    void cmdRWFTImport_Click();
    // "Select" of the tracker file: the chosen file becomes RWFTTrackerFile.
    void cmdRWFTSetTrackerFile_Click();
    // The fact sheet's "Statistic" and "Export".
    void cmdCalculateStatistic_Click();
    void cmdExportGeneralStatisticToFile_Click();

    // Switch 1 enables the control, 0 disables it, any other value leaves it.
    static void EnabledBySwitch(int Switch, QWidget& Control);

    // The analysis object whose runs this window serves; once that one has gone, null, and the step
    // is refused on the window's status line.
    QuintaroAnalysis* mainframe();
    // True when this window shows the evaluator data of `analysis`.
    bool shows(const QuintaroAnalysis& analysis) const;

    // Closing the window discards the rows of all its grids. When the walk-forward trade log holds
    // rows the user is asked first (`question` explains why it closes): true when the rows may go.
    bool mayDiscardTradeLog(const QString& question);
    // The trade log's question for the close box and Cancel.
    static QString closeQuestion(int tradeLogRows);
    // Cancel and the close box: unloads the window after the trade log's question; false when the
    // user kept it.
    bool cmdCancelThisModule_Click();

    QTabWidget* SSTab1 = nullptr;
    PlainLabel* lblUserMessageSE = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
    QPushButton* cmdRank = nullptr;
    QPushButton* cmdRankReset = nullptr;
    QLabel* lblTotalNumberOfGridRows = nullptr;
    // The frame buttons and the note under the walk-forward dates.
    QLabel* lblRWFTDateNote = nullptr;
    // The export buttons of the grids (caption "Export"), the trade log's import, the tracker
    // file's choice, and the fact sheet's buttons.
    QPushButton* cmdExportPossibilityLog = nullptr;
    QPushButton* cmdExportPoolLog = nullptr;
    QPushButton* cmdExportRWFTStatisticLog = nullptr;
    QPushButton* cmdExportRWFTSavingAccount = nullptr;
    QPushButton* cmdExportWFTL = nullptr;
    QPushButton* cmdExportMSFGHistoricDailyAnalysisLog = nullptr;
    QPushButton* cmdRWFTImport = nullptr;
    QPushButton* cmdRWFTSetTrackerFile = nullptr;
    QPushButton* cmdCalculateStatistic = nullptr;
    QPushButton* cmdExportGeneralStatisticToFile = nullptr;
    // The daily analysis's read-outs (its page).
    QLabel* lblCurrentPeriodesInTrade = nullptr;
    QLineEdit* txtNumberOfOpenLongBuySignal = nullptr;
    QLineEdit* txtNumberOfCloseLongSellSignal = nullptr;
    QLineEdit* txtSumOfOLBSAndCLSS = nullptr;
    QLineEdit* txtOpenLongBuySignalConflictRate = nullptr;
    QLineEdit* txtOpenLongBuySignalPowerRate = nullptr;

private:
    // The data this window shows, kept as long as the window lives.
    std::shared_ptr<EvaluatorGrids> data_;

public:
    FlexGrid& MSFGSignalEvaluator = data_->MSFGSignalEvaluator;
    FlexGrid& MSFGPool = data_->MSFGPool;
    FlexGrid& MSFGDailyAnalysis = data_->MSFGDailyAnalysis;
    FlexGrid& MSFGDailySelection = data_->MSFGDailySelection;
    FlexGrid& MSFGHistoricDailyAnalysis = data_->MSFGHistoricDailyAnalysis;
    FlexGrid& MSFGRWFTLog = data_->MSFGRWFTLog;
    FlexGrid& MSFGRWFTSavingAccount = data_->MSFGRWFTSavingAccount;
    FlexGrid& MSFGRWFTStatistic = data_->MSFGRWFTStatistic;
    FlexGrid& MSFGContinouseTradingLog = data_->MSFGContinouseTradingLog;
    FlexGrid& MSFGTradeLog = data_->MSFGTradeLog;
    FlexGrid& MSFGGenerelStatistic = data_->MSFGGenerelStatistic;

    FlexGridView* MSFGSignalEvaluatorView = nullptr;
    // The walk-forward account curves, drawn below the trade log.
    PictureBox& ScreenGainLossInProcentRWFT = data_->ScreenGainLossInProcentRWFT;

protected:
    // The tab strip's double-click and a press on the progress bar beep.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box closes as Cancel does, not only hides.
    void closeEvent(QCloseEvent* event) override;

signals:
    // Every text the status label shows, in order.
    void messageShown(const QString& text);

private:
    // True, after a message and a beep, when `run` was refused because another task runs.
    bool refusedWhileBusy(const platform::RunGuard::Scope& run);
    evaluation::RankReporting rankReporting();
    // Whether anybody listens to messageShown.
    bool messageListened() const;
    // The newest counted text not shown yet, and what shows it before the next event.
    std::optional<CountText> waitingMessage_;
    std::unique_ptr<QObject> waitingMessageBeforeEvents_;
    // Shows the waiting counted text: formed in one of two texts in turn (the label holds the one
    // shown last and gives the other back when it takes a new one), and set only when it differs.
    void showWaitingMessage();
    QString countedTexts_[2];
    // A counted text's head and its row number fit in this.
    static constexpr qsizetype kCountedTextRoom = 64;
    int nextCountedText_ = 0;
    // The daily analysis's read-outs on its page.
    void buildDailyAnalysisDisplay(QWidget* page);
    FlexGridView* gridView(FlexGrid& grid, const char* name, QWidget* parent);
    // The row counter under the result grid and the clicks and double-clicks of the grids.
    void connectResultGridControls(QWidget* evaluatorTab);

    // The settings controls (signal_evaluator_settings_view.cpp): their pages, the date note and the
    // settings behind them when the window is made; the controls themselves (about seventy, the
    // pick lists with hundreds of entries) when the window is first shown or a control is asked for,
    // since a run loads the window hidden and no one sees them until then.
    void buildSettingsControls();
    void buildSettingWidgets();
    void buildFrameButtons(QBoxLayout* layout);
    void buildExportControls();
    // An export button: status text, save dialog, then the writer on the chosen file.
    void exportButtonClick(const QString& statusText, const QString& errorText, const QString& title,
                           const QString& pathHint, const QString& filter,
                           const std::function<bool(const QString&)>& writer);
    void showSetting(const QString& name);
    void setResultGridFontWidth(double width);

    bool sortDescendingNext_ = false;
    std::unique_ptr<evaluator::SignalEvaluatorSettings> settings_;
    QHash<QString, QWidget*> settingWidgets_;
    std::vector<std::pair<QString, QHBoxLayout*>> settingPages_;
    bool settingWidgetsBuilt_ = false;
    double resultGridFontWidth_ = 0;

    QuintaroAnalysis* analysis_ = nullptr;
    std::weak_ptr<const void> analysisLifetime_;
};

// The evaluator window of the analysis object, loaded hidden on first access.
frmZZSignalEvaluator& signalEvaluatorOf(QuintaroAnalysis& analysis);
// As signalEvaluatorOf(), but null when the window was unloaded while it was made: its load lets
// events through, and a Close All may come meanwhile.
frmZZSignalEvaluator* loadSignalEvaluator(QuintaroAnalysis& analysis);
