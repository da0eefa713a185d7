#include "analysis/evaluation/daily_analysis.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

const QString kHold = QStringLiteral("HoldLongPosition");
const QString kNoHold = QStringLiteral("NoLongPosition");
const QString kOpenSignal = QStringLiteral("OpenLongBuySignal");
const QString kCloseSignal = QStringLiteral("CloseLongSellSignal");

double lastClose(const frmZZMainframe& mf) {
    return valueOnDay(mf.CloseK, mf.PeriodenCounter);
}

// Result rows 1..n that the copy and the scan cover.
double rowsToScan(const FlexGrid& resultGrid, double userValue) {
    return std::min<double>(resultGrid.rows() - 1, userValue);
}

// The date of a "yyyymmdd" cell: characters 1-4, 5-6 and 7-8 read as numbers.
vb::DateSerial dateFromCell(const QString& text) {
    return vb::dateSerial(static_cast<int>(vb::val(text.mid(0, 4))),
                          static_cast<int>(vb::val(text.mid(4, 2))),
                          static_cast<int>(vb::val(text.mid(6, 2))));
}

// The exit mark goes into result row 1; with no result row there is nothing to mark.
void writeExitMark(FlexGrid& resultGrid) {
    if (resultGrid.rows() < 2) return;
    writeCell(resultGrid, 1, "ClosePositionSignal", kCloseSignal);
}

QLineEdit* displayBox(QWidget* page, QFormLayout* form, const char* name, const char* caption) {
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    form->addRow(QString::fromLatin1(caption), box);
    return box;
}

QWidget* dailyAnalysisPage(frmZZSignalEvaluator& se) {
    if (se.SSTab1)
        for (int i = 0; i < se.SSTab1->count(); ++i)
            if (se.SSTab1->tabText(i) == QLatin1String("Daily Analysis")) return se.SSTab1->widget(i);
    return &se;
}

} // namespace

DailyAnalysisDisplay dailyAnalysisDisplay(frmZZSignalEvaluator& se) {
    // Looked up once per evaluator window: a search of its widget tree at every run costs more
    // than the whole copy of the rows.
    struct Cached {
        QPointer<frmZZSignalEvaluator> owner;
        QPointer<QLabel> label;
        QPointer<QLineEdit> boxes[5];
    };
    static Cached cached;
    const auto complete = [] {
        return cached.label && std::all_of(std::begin(cached.boxes), std::end(cached.boxes),
                                           [](const QPointer<QLineEdit>& box) { return !box.isNull(); });
    };
    if (cached.owner == &se && complete())
        return {cached.label,    cached.boxes[0], cached.boxes[1],
                cached.boxes[2], cached.boxes[3], cached.boxes[4]};

    DailyAnalysisDisplay d;
    d.lblCurrentPeriodesInTrade = se.findChild<QLabel*>("lblCurrentPeriodesInTrade");
    if (!d.lblCurrentPeriodesInTrade) {
        QWidget* page = dailyAnalysisPage(se);
        auto* frame = new QWidget(page);
        frame->setObjectName("freDailyAnalysisCounts");
        auto* form = new QFormLayout(frame);
        d.lblCurrentPeriodesInTrade = new QLabel("Current Periodes In Trade : 000", frame);
        d.lblCurrentPeriodesInTrade->setObjectName("lblCurrentPeriodesInTrade");
        form->addRow(d.lblCurrentPeriodesInTrade);
        displayBox(frame, form, "txtNumberOfOpenLongBuySignal", "Number of Open Long Buy Signal (OLBS)");
        displayBox(frame, form, "txtNumberOfCloseLongSellSignal", "Number of Close Long Sell Signal (CLSS)");
        displayBox(frame, form, "txtSumOfOLBSAndCLSS", "Sum Of OLBS - CLSS");
        displayBox(frame, form, "txtOpenLongBuySignalConflictRate", "Open Long Buy Signal Conflict Rate");
        displayBox(frame, form, "txtOpenLongBuySignalPowerRate", "Open Long Buy Signal Power Rate");
        if (page->layout()) page->layout()->addWidget(frame);
    }
    d.txtNumberOfOpenLongBuySignal = se.findChild<QLineEdit*>("txtNumberOfOpenLongBuySignal");
    d.txtNumberOfCloseLongSellSignal = se.findChild<QLineEdit*>("txtNumberOfCloseLongSellSignal");
    d.txtSumOfOLBSAndCLSS = se.findChild<QLineEdit*>("txtSumOfOLBSAndCLSS");
    d.txtOpenLongBuySignalConflictRate = se.findChild<QLineEdit*>("txtOpenLongBuySignalConflictRate");
    d.txtOpenLongBuySignalPowerRate = se.findChild<QLineEdit*>("txtOpenLongBuySignalPowerRate");
    cached = {&se,
              d.lblCurrentPeriodesInTrade,
              {d.txtNumberOfOpenLongBuySignal, d.txtNumberOfCloseLongSellSignal, d.txtSumOfOLBSAndCLSS,
               d.txtOpenLongBuySignalConflictRate, d.txtOpenLongBuySignalPowerRate}};
    return d;
}

void CurrentLongPositionExitCheck(frmZZMainframe& mf) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    FlexGrid& historic = se.MSFGHistoricDailyAnalysis;
    const int last = historic.rows() - 1;
    if (cellText(historic, last, "PositionStatus") != kHold) return;

    const double daysInTrade = std::trunc(valueOnDay(mf.DatumK, mf.PeriodenCounter)) -
                               dateFromCell(cellText(historic, last, "Date"));
    if (QLabel* label = dailyAnalysisDisplay(se).lblCurrentPeriodesInTrade)
        label->setText("Current periodes in trade : " + vb::str(daysInTrade));
    if (daysInTrade > mf.GlobalInaktivityExitInPeriodes) writeExitMark(se.MSFGSignalEvaluator);

    // Without an entry close the change has no base: the price exits are not tested.
    const double entryClose = cellNumber(historic, last, "CloseK");
    if (entryClose == 0) return;
    const double change = (lastClose(mf) - entryClose) / (entryClose / 100);
    if (change > mf.GlobalProfitStopInProcent) writeExitMark(se.MSFGSignalEvaluator);
    if (change < mf.GlobalStoppLossInProcent) writeExitMark(se.MSFGSignalEvaluator);
}

void ReadPossibilitesFromEvaluatorMainControl(frmZZMainframe& mf) {
    ReadPossibilitesFromEvaluatorCalculation(mf, mf.RowsToScanForSignalsUserValue);
}

void ReadPossibilitesFromEvaluatorCalculation(frmZZMainframe& mf, double RowsToScan) {
    mf.Message("Read Possibilites From Evaluator calculation ...");
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    se.HeaderMSFGDailyAnalysisCalculation();
    FlexGrid& results = se.MSFGSignalEvaluator;
    FlexGrid& daily = se.MSFGDailyAnalysis;
    const DailyAnalysisDisplay display = dailyAnalysisDisplay(se);
    CentralCalculation& cc = centralCalculation();

    double olbs = 0;
    double clss = 0;
    const double n = rowsToScan(results, RowsToScan);
    for (int r = 1; r <= n; ++r) {
        const int row = appendRow(daily);
        writeCell(daily, row, "Pos Number", r);
        writeCell(daily, row, "Ticker", cellText(results, r, "Ticker"));
        writeCell(daily, row, "Date", cellText(results, r, "SignalDate"));
        writeCell(daily, row, "CloseK", vb::str(lastClose(mf)));
        const QString open = cellText(results, r, "OpenPositionSignal");
        writeCell(daily, row, "OpenLongBuySignal", open);
        const QString close = cellText(results, r, "ClosePositionSignal");
        writeCell(daily, row, "CloseLongSellSignal", close);
        writeCell(daily, row, "PositionStatus", QString());
        writeCell(daily, row, "Long Trading System", cellText(results, r, "SystemName"));
        writeCell(daily, row, "Remarks", QString());
        if (open == kOpenSignal) cc.ADD(olbs, 1);
        if (close == kCloseSignal) cc.ADD(clss, 1);

        const auto show = [](QLineEdit* box, const QString& text) {
            if (box) box->setText(text);
        };
        show(display.txtNumberOfOpenLongBuySignal, vb::str(olbs));
        show(display.txtNumberOfCloseLongSellSignal, vb::str(clss));
        show(display.txtSumOfOLBSAndCLSS, vb::str(olbs - clss));
        show(display.txtOpenLongBuySignalConflictRate,
             olbs + clss != 0 ? vb::str(std::fabs(olbs / ((olbs + clss) / 100) - 100))
                              : QStringLiteral(" 0"));
        show(display.txtOpenLongBuySignalPowerRate, vb::str(vb::roundHalfEven(olbs / (r / 100.0))));
    }
    mf.Message("Read Possibilites From Evaluator calculation, completed");
}

void LongPositionConclusionMainControl(frmZZMainframe& mf, double& ConcludedRow) {
    int16_t opened = 0;
    LongPositionConclusion(mf, "OpenPositionSignal", kOpenSignal, ConcludedRow, opened);
    if (opened == 0) LongPositionConclusion(mf, "ClosePositionSignal", kCloseSignal, ConcludedRow, opened);
}

void LongPositionConclusion(frmZZMainframe& mf, const QString& Header, const QString& Signal,
                            double& ConcludedRow, int16_t& Flag) {
    Flag = 0;
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    if (columnOf(results, Header) < 0) {
        dialogs().messageBox(
            "Error in LongPositionConclusion. GetContFlag = False. Probably Colume not found.",
            MsgButtons::OkOnly);
        return;
    }
    QString& status = walkForwardStateOf(mf).ConcludedLongPositionStatus;
    const double n = rowsToScan(results, mf.RowsToScanForSignalsUserValue);
    for (int r = 1; r <= n; ++r) {
        const QString cell = cellText(results, r, Header);
        if (cell == kOpenSignal && cell == Signal && status != kHold) {
            status = kHold;
            WriteHistoricDailyAnalysisRow(mf, status, r);
            ConcludedRow = r;
            Flag = -1;
            return;
        }
        if (cell == kCloseSignal && cell == Signal && status == kHold) {
            status = kNoHold;
            WriteHistoricDailyAnalysisRow(mf, status, r);
            ConcludedRow = r;
            return;
        }
    }
}

void WriteHistoricDailyAnalysisRow(frmZZMainframe& mf, const QString& Status, double Row) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    FlexGrid& results = se.MSFGSignalEvaluator;
    FlexGrid& historic = se.MSFGHistoricDailyAnalysis;
    const int row = appendRow(historic);
    writeCell(historic, row, "Pos Number", row);
    writeCell(historic, row, "Ticker", cellText(results, Row, "Ticker"));
    writeCell(historic, row, "Date", cellText(results, Row, "SignalDate"));
    writeCell(historic, row, "CloseK", vb::str(lastClose(mf)));
    writeCell(historic, row, "OpenLongBuySignal", cellText(results, Row, "OpenPositionSignal"));
    writeCell(historic, row, "CloseLongSellSignal", cellText(results, Row, "ClosePositionSignal"));
    writeCell(historic, row, "PositionStatus", Status);
    writeCell(historic, row, "Long Trading System", cellText(results, Row, "SystemName"));
    writeCell(historic, row, "NumberOfFilteredPossibilities", vb::str(results.rows() - 1));
    writeCell(historic, row, "Remarks", "No Remarks");
}

} // namespace evaluation
