#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluator/grid_header.h"
#include "analysis/run/file_list_access.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "analysis/run/go_control.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

using evaluator::HeaderColumn;
using evaluator::headerDefinition;

namespace {

// The result grids show the evaluation's result columns, in its order, so that the rows it writes
// find every header.
const QString& resultGridDefinition() {
    static const QString d = [] {
        std::vector<HeaderColumn> columns;
        for (const evaluation::ResultColumn& c : evaluation::backtestResultColumns())
            columns.push_back({c.header, 1});
        return headerDefinition(columns);
    }();
    return d;
}

// The first eight columns of the daily analysis and of its historic log.
const QString& dailyAnalysisColumns() {
    static const QString d = headerDefinition({{"Pos Number", 1},
                                               {"Ticker", 5},
                                               {"Date", 12},
                                               {"CloseK", 10},
                                               {"OpenLongBuySignal", 9},
                                               {"CloseLongSellSignal", 9},
                                               {"PositionStatus", 9},
                                               {"Long Trading System", 9}});
    return d;
}

const QString& dailyAnalysisDefinition() {
    static const QString d = dailyAnalysisColumns() + "|" + headerDefinition({{"Remarks", 50}});
    return d;
}

const QString& historicDailyAnalysisDefinition() {
    static const QString d = dailyAnalysisColumns() + "|" +
                             headerDefinition({{"NumberOfFilteredPossibilities", 9}, {"Remarks", 50}});
    return d;
}

const QString& rwftLogDefinition() {
    static const QString d = headerDefinition({{"Pos Number", 1},
                                               {"Trade Type", 1},
                                               {"Ticker", 1},
                                               {"Open Pos Date", 1},
                                               {"Open Pos Price", 1},
                                               {"Open Pos System", 1},
                                               {"Trading Amount", 1},
                                               {"Quantity of Shares", 1},
                                               {"Buy and Hold Quantity of Shares", 1},
                                               {"Entry Comission in Pts", 1},
                                               {"Entry Slippage in Pts", 1},
                                               {"Entry Bill", 1},
                                               {"Close Pos Date", 1},
                                               {"Close Pos Price", 2},
                                               {"Close Pos System", 1},
                                               {"Exit Comission in Pts", 1},
                                               {"Exit Slippage in Pts", 1},
                                               {"Exit Amount", 1},
                                               {"Gain Loss In Points", 1},
                                               {"Gain Loss In Procent", 1},
                                               {"Cum Gain Loss In Procent", 1},
                                               {"Trade Status", 1},
                                               {"Transaction Date", 1},
                                               {"Transaction Amount", 1},
                                               {"Account Balance", 1},
                                               {"Buy and Hold Account Balance", 1},
                                               {"Remarks", 75}});
    return d;
}

const QString& rwftSavingAccountDefinition() {
    static const QString d =
        headerDefinition({{"Pos Number", 8}, {"Date", 14}, {"Amount", 12}, {"Balance", 11}, {"Remarks", 75}});
    return d;
}

const QString& rwftStatisticDefinition() {
    static const QString d =
        headerDefinition({{"SystemName", 5}, {"TradeCounter", 3}, {"Total Gain Loss", 1}});
    return d;
}

const QString& continouseTradingLogDefinition() {
    static const QString d = headerDefinition({{"Pos Number", 0},
                                               {"Ticker", 3},
                                               {"Date", 11},
                                               {"OpenK", 4},
                                               {"HighK", 4},
                                               {"LowK", 5},
                                               {"CloseK", 3},
                                               {"Volume", 3},
                                               {"OLBS", 5},
                                               {"HLPS", 5},
                                               {"CLSS", 5},
                                               {"ALPS", 5},
                                               {"OLBE", 5},
                                               {"HLPE", 5},
                                               {"CLSE", 5},
                                               {"ALPE", 5},
                                               {"System Name", 6},
                                               {"Remark", 11}});
    return d;
}

const QString& tradeLogDefinition() {
    static const QString d = headerDefinition({{"Date of Entry Signal", 1},
                                               {"Date of Entry Execute", 1},
                                               {"Executed Entry Price", 1},
                                               {"Date of Exit Signal", 1},
                                               {"Date of Exit Execute", 1},
                                               {"Executed Exit Price", 1},
                                               {"Gain Loss in Points", 1},
                                               {"Gain Loss in Procent", 1}});
    return d;
}

} // namespace

frmZZSignalEvaluator::frmZZSignalEvaluator() {
    setObjectName("frmZZSignalEvaluator");
    setWindowTitle("SignalEvaluator");
    resize(1000, 700);

    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    const auto tab = [&](const char* caption) {
        auto* page = new QWidget;
        new QVBoxLayout(page);
        SSTab1->addTab(page, QString::fromLatin1(caption));
        return page;
    };
    const auto place = [&](QWidget* page, FlexGrid& grid, const char* name) {
        FlexGridView* view = gridView(grid, name, page);
        page->layout()->addWidget(view);
        return view;
    };

    tab("Filter");
    QWidget* evaluatorTab = tab("Evaluator");
    MSFGSignalEvaluatorView = place(evaluatorTab, MSFGSignalEvaluator, "MSFGSignalEvaluator");
    auto* rankRow = new QHBoxLayout;
    cmdRank = named(new QPushButton("Rank (c)", evaluatorTab), "cmdRank");
    cmdRankReset = named(new QPushButton("Reset Rank", evaluatorTab), "cmdRankReset");
    rankRow->addWidget(cmdRank);
    rankRow->addWidget(cmdRankReset);
    static_cast<QVBoxLayout*>(evaluatorTab->layout())->addLayout(rankRow);
    tab("Sort and Rank");
    QWidget* daily = tab("Daily Analysis");
    daily->layout()->addWidget(new QLabel("Daily Analysis Log", daily));
    place(daily, MSFGDailyAnalysis, "MSFGDailyAnalysis");
    daily->layout()->addWidget(new QLabel("Daily Analysis Selection Log", daily));
    place(daily, MSFGDailySelection, "MSFGDailySelection");
    place(tab("Historic Daily Analysis"), MSFGHistoricDailyAnalysis, "MSFGHistoricDailyAnalysis");
    QWidget* rwftLog = tab("RWFT Trade Log");
    place(rwftLog, MSFGRWFTLog, "MSFGRWFTLog");
    rwftLog->layout()->addWidget(
        named(new PictureBoxWidget(ScreenGainLossInProcentRWFT, rwftLog), "ScreenGainLossInProcentRWFT"));
    place(tab("RWFT Saving Account"), MSFGRWFTSavingAccount, "MSFGRWFTSavingAccount");
    tab("RWFT Setup");
    place(tab("System Trade Log"), MSFGTradeLog, "MSFGTradeLog");
    place(tab("Possibility Continouse Trading Log"), MSFGContinouseTradingLog, "MSFGContinouseTradingLog");
    place(tab("Pool"), MSFGPool, "MSFGPool");
    QWidget* statistic = tab("RWFT Statistic");
    place(statistic, MSFGRWFTStatistic, "MSFGRWFTStatistic");
    place(statistic, MSFGGenerelStatistic, "MSFGGenerelStatistic");
    layout->addWidget(SSTab1);

    lblUserMessageSE = named(new QLabel("No Message", this), "lblUserMessageSE");
    pbProgressBarSE = named(new QProgressBar(this), "pbProgressBarSE");
    pbProgressBarSE->setRange(0, 100);
    pbProgressBarSE->setValue(0);
    layout->addWidget(lblUserMessageSE);
    layout->addWidget(pbProgressBarSE);

    connect(MSFGSignalEvaluatorView, &FlexGridView::cellClicked, this,
            [this](int, int) { MSFGSignalEvaluator_Click(); });
    connect(cmdRankReset, &QPushButton::clicked, this, [this] { RankResetCalculation(); });
    connectResultGridControls(evaluatorTab);

    // The trade log's header is part of the window's design, not of a header routine.
    evaluator::applyHeaderDefinition(MSFGTradeLog, tradeLogDefinition(), nullptr);

    // Load: every grid gets its header row.
    HeaderResultGridCalculation("Header Pool", MSFGPool);
    HeaderResultGridCalculation("Header Signal Evaluator", MSFGSignalEvaluator);
    HeaderMSFGDailyAnalysisCalculation();
    HeaderMSFGDailySelectionCalculation();
    HeaderMSFGHistoricDailyAnalysisCalculation();
    HeaderMSFGRWFTLogCalculation();
    HeaderMSFGRWFTSavingAccountCalculation();
    HeaderMSFGRWFTStatisticCalculation();
    HeaderMSFGContinouseTradingLogCalculation();
}

frmZZSignalEvaluator::~frmZZSignalEvaluator() = default;

FlexGridView* frmZZSignalEvaluator::gridView(FlexGrid& grid, const char* name, QWidget* parent) {
    auto* view = new FlexGridView(grid, parent);
    view->setObjectName(QString::fromLatin1(name) + "View");
    return view;
}

void frmZZSignalEvaluator::attachMainframe(frmZZMainframe* mf) {
    mainframe_ = mf;
}

frmZZMainframe& frmZZSignalEvaluator::mainframe() {
    if (mainframe_) return *static_cast<frmZZMainframe*>(mainframe_.data());
    return Forms::get<frmZZMainframe>();
}

void frmZZSignalEvaluator::UserMessageSE(const QString& Text) {
    lblUserMessageSE->setText(Text);
    emit messageShown(Text);
    platform::pumpEvents();
}

void frmZZSignalEvaluator::headerRoutine(const QString& stepText, FlexGrid& grid, const QString& definition) {
    UserMessageSE(stepText + " calculation ...");
    grid.clear();
    grid.setRows(1);
    const QFontMetrics metrics = fontMetrics();
    evaluator::applyHeaderDefinition(grid, definition, &metrics);
    UserMessageSE(stepText + " calculation, completed");
}

void frmZZSignalEvaluator::HeaderResultGridCalculation(const QString& StepName, FlexGrid& Grid) {
    headerRoutine(StepName, Grid, resultGridDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGDailyAnalysisCalculation() {
    headerRoutine("Header for Daily Analysis Log", MSFGDailyAnalysis, dailyAnalysisDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGDailySelectionCalculation() {
    headerRoutine("Header for Daily Selection Log", MSFGDailySelection, dailyAnalysisDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGHistoricDailyAnalysisCalculation() {
    headerRoutine("Header for Historic Daily Analysis Log", MSFGHistoricDailyAnalysis,
                  historicDailyAnalysisDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGRWFTLogCalculation() {
    headerRoutine("Header for MSFGRWFTLog", MSFGRWFTLog, rwftLogDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGRWFTSavingAccountCalculation() {
    headerRoutine("Header for MSFGRWFTSavingAccount", MSFGRWFTSavingAccount, rwftSavingAccountDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGRWFTStatisticCalculation() {
    headerRoutine("Header for MSFGRWFTStatistic", MSFGRWFTStatistic, rwftStatisticDefinition());
}

void frmZZSignalEvaluator::HeaderMSFGContinouseTradingLogCalculation() {
    headerRoutine("Header for Continouse Trading Log", MSFGContinouseTradingLog,
                  continouseTradingLogDefinition());
}

void frmZZSignalEvaluator::GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text) {
    evaluation::GridCellTextAt(Grid, Row, Col, Text);
}

void frmZZSignalEvaluator::FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, const QString& Text,
                                                  int& Column, int16_t& Found) {
    evaluation::FindGridColumnByHeader(Grid, HeaderRow, Text, Column, Found);
}

void frmZZSignalEvaluator::RankResetCalculation() {
    rankRows(QStringLiteral("Reseting R-Row calculation"), QStringLiteral("Reseting R-Row : "), false);
}

void frmZZSignalEvaluator::MSFGSignalEvaluator_Click() {
    const int row = MSFGSignalEvaluator.row();
    if (row <= 0 || MSFGSignalEvaluator.col() != 0) return;
    QString fileName;
    GridCellTextAt(MSFGSignalEvaluator, row, 0, fileName);
    if (fileName.isEmpty()) return;
    frmZZMainframe& mf = mainframe();
    // A click during a run would change the running file's name under it.
    if (mainframe::refuseWhileRunning(mf)) return;
    if (!mainframe::isBareFileName(fileName)) {
        mf.Message(mainframe::refusedFileNameText(fileName));
        return;
    }
    mf.aFileName = fileName;
    mainframe::GoForOneMainControl(mf, mf.HistoricDataFolderVSQT + fileName);
}

frmZZSignalEvaluator& signalEvaluatorOf(frmZZMainframe& mf) {
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
    se.attachMainframe(&mf);
    return se;
}
