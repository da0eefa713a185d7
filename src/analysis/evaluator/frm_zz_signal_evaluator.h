#pragma once
// The signal evaluator window: the grids into which the analysis runs write their result rows, the
// walk-forward logs, the daily analysis and the continuous trading log. Load writes every grid's
// header row. The analysis window reaches it through signalEvaluatorOf(), which loads it hidden.
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include <QPointer>
#include <QWidget>
#include <cstdint>

class frmZZMainframe;
class FlexGridView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmZZSignalEvaluator : public QWidget {
    Q_OBJECT
public:
    frmZZSignalEvaluator();
    ~frmZZSignalEvaluator() override;

    // Status label text; pumps the window events so the window repaints during long loops.
    void UserMessageSE(const QString& Text);

    // Header rows of the grids, each a step of the window's load.
    void HeaderResultGridCalculation(const QString& StepName, FlexGrid& Grid);
    void HeaderMSFGDailyAnalysisCalculation();
    void HeaderMSFGDailySelectionCalculation();
    void HeaderMSFGHistoricDailyAnalysisCalculation();
    void HeaderMSFGRWFTLogCalculation();
    void HeaderMSFGRWFTSavingAccountCalculation();
    void HeaderMSFGRWFTStatisticCalculation();
    void HeaderMSFGContinouseTradingLogCalculation();

    // Makes (Row, Col) the grid's current cell and answers its text in Text.
    static void GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text);
    // Scans row HeaderRow from column 0 for the cell whose whole text is Text (case-sensitive):
    // Column = its index and Found = -1; otherwise Column = 0 and Found = 0. The current cell is
    // left where the scan stopped.
    static void FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, const QString& Text, int& Column,
                                       int16_t& Found);

    // 0 into the "Rank" cell of every data row of the result grid.
    void RankResetCalculation();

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
    // Switch 1 enables the control, 0 disables it, any other value leaves it.
    static void EnabledBySwitch(int Switch, QWidget& Control);

    // The analysis window whose runs this window serves.
    void attachMainframe(frmZZMainframe* mf);
    frmZZMainframe& mainframe();

    QTabWidget* SSTab1 = nullptr;
    QLabel* lblUserMessageSE = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
    QPushButton* cmdRank = nullptr;
    QPushButton* cmdRankReset = nullptr;
    QLabel* lblTotalNumberOfGridRows = nullptr;

    FlexGrid MSFGSignalEvaluator;
    FlexGrid MSFGPool;
    FlexGrid MSFGDailyAnalysis;
    FlexGrid MSFGDailySelection;
    FlexGrid MSFGHistoricDailyAnalysis;
    FlexGrid MSFGRWFTLog;
    FlexGrid MSFGRWFTSavingAccount;
    FlexGrid MSFGRWFTStatistic;
    FlexGrid MSFGContinouseTradingLog;
    FlexGrid MSFGTradeLog;
    FlexGrid MSFGGenerelStatistic;

    FlexGridView* MSFGSignalEvaluatorView = nullptr;
    // The walk-forward account curves, drawn below the trade log.
    PictureBox ScreenGainLossInProcentRWFT{640, 160};

signals:
    // Every text the status label shows, in order.
    void messageShown(const QString& text);

private:
    void headerRoutine(const QString& stepText, FlexGrid& grid, const QString& definition);
    // "Rank (c)" (addPosition: the Rank cell's leading number plus the row) and "Reset Rank" (0):
    // every data row's Rank cell, with "Rank (c)" disabled meanwhile; nothing without a Rank column.
    void rankRows(const QString& stepText, const QString& rowText, bool addPosition);
    FlexGridView* gridView(FlexGrid& grid, const char* name, QWidget* parent);
    // The row counter under the result grid and the clicks and double-clicks of the grids.
    void connectResultGridControls(QWidget* evaluatorTab);

    bool sortDescendingNext_ = false;

    // The analysis window (a QPointer needs the complete type; frmZZMainframe is only declared here).
    QPointer<QObject> mainframe_;
};

// The evaluator window of the analysis window, loaded hidden on first access.
frmZZSignalEvaluator& signalEvaluatorOf(frmZZMainframe& mf);
