// The evaluator window's export buttons, the trade log's import, the tracker file's choice and
// the quick fact sheet's buttons. The work is done by the grid export files (evaluator_exports.h)
// and the fact sheet (quick_fact_sheet.h); this file only places the buttons and wires them.
#include "analysis/evaluation/quick_fact_sheet.h"
#include "analysis/evaluator/evaluator_exports.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/named.h"
#include "platform/system.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Returns the page of the first tab whose caption equals the given text exactly, or nullptr when
// none does. The callers below pass the result straight on, so each caption they use has to name
// an existing tab of SSTab1.
QWidget* pageOf(QTabWidget* tabs, const char* caption) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String(caption)) return tabs->widget(i);
    return nullptr;
}

// A row of buttons under a tab's grid.
QHBoxLayout* buttonRow(QWidget* page) {
    auto* row = new QHBoxLayout;
    // The page must already have a layout, and it must be a QBoxLayout, because the cast is
    // unchecked. The row is appended after what the layout already holds, so it lands below the
    // grid.
    static_cast<QBoxLayout*>(page->layout())->addLayout(row);
    return row;
}

QPushButton* addButton(QHBoxLayout* row, QWidget* page, const char* caption, const char* name,
                       const char* tip = nullptr) {
    // The page becomes the button's Qt parent and so owns it. The tooltip is set only when one is
    // given, and captions and tips are read as Latin-1.
    auto* button = named(new QPushButton(QString::fromLatin1(caption), page), name);
    if (tip) button->setToolTip(QString::fromLatin1(tip));
    row->addWidget(button);
    return button;
}

// Both the grid exports and the general statistic export use this filter. The historic daily
// analysis export passes a bare pattern instead.
const QString kSaveFilter = QStringLiteral("Select Setting Save File|*.csv");

// The writers report on the window's status line and progress bar, and stop when the window is
// closed meanwhile.
evaluator::ExportReporting statusLineReporting(frmZZSignalEvaluator& se) {
    // The four callables go in the order message, progress percent, event pump and stop query.
    // Each captures the window by reference, so the reporting must not outlive it. Because the
    // pump lets the window handle events during a write, the stop query asks this window's guard
    // whether a close came in meanwhile.
    return {[&se](const QString& text) { se.UserMessageSE(text); },
            [&se](int percent) { se.pbProgressBarSE->setValue(percent); }, [] { platform::pumpEvents(); },
            [&se] { return se.guard.stopRequested(); }};
}

// True, with a message, while an export runs: asking for a file now would only lead to a refusal.
bool refusedWhileExporting(frmZZSignalEvaluator& se) {
    // The refusal text goes to this window's status line through UserMessageSE. The import and the
    // statistic calculation do not ask this.
    if (!evaluator::exportRunning()) return false;
    refuse(se, &frmZZSignalEvaluator::UserMessageSE,
           QStringLiteral("An export is running. Wait until it has completed."));
    return true;
}

} // namespace

// Must run after the tabs exist, since each row is found by its tab caption. Four tabs get a row
// with a single Export button. The trade log row gets Export, Import and Select, and the statistic
// row gets Export, Statistic and a second Export. Each click either hands exportButtonClick its
// texts and a writer, or calls a member slot.
void frmZZSignalEvaluator::buildExportControls() {
    const auto exportOn = [this](const char* tab, const char* name) {
        QWidget* page = pageOf(SSTab1, tab);
        return addButton(buttonRow(page), page, "Export", name);
    };
    cmdExportPossibilityLog = exportOn("Evaluator", "cmdExportPossibilityLog");
    cmdExportPoolLog = exportOn("Pool", "cmdExportPoolLog");
    cmdExportRWFTSavingAccount = exportOn("RWFT Saving Account", "cmdExportRWFTSavingAccount");
    cmdExportMSFGHistoricDailyAnalysisLog =
        exportOn("Historic Daily Analysis", "cmdExportMSFGHistoricDailyAnalysisLog");

    QWidget* log = pageOf(SSTab1, "RWFT Trade Log");
    QHBoxLayout* logRow = buttonRow(log);
    cmdExportWFTL = addButton(logRow, log, "Export", "cmdExportWFTL");
    cmdRWFTImport = addButton(logRow, log, "Import", "cmdRWFTImport");
    // The tracker switch and the tracker file's box are settings controls of "RWFT Setup".
    cmdRWFTSetTrackerFile = addButton(logRow, log, "Select", "cmdRWFTSetTrackerFile");

    QWidget* statistic = pageOf(SSTab1, "RWFT Statistic");
    QHBoxLayout* statisticRow = buttonRow(statistic);
    cmdExportRWFTStatisticLog = addButton(statisticRow, statistic, "Export", "cmdExportRWFTStatisticLog");
    cmdCalculateStatistic = addButton(statisticRow, statistic, "Statistic", "cmdCalculateStatistic",
                                      "Calculate General RWFT Statistic");
    cmdExportGeneralStatisticToFile = addButton(
        statisticRow, statistic, "Export", "cmdExportGeneralStatisticToFile", "Export grid data to file");

    const QString notSaved = QStringLiteral("Settings Not Saved");
    // Builds a writer bound to one grid by reference and to that grid's button, always using ";"
    // as the delimiter.
    const auto gridExport = [this](FlexGrid& grid, QPushButton* button) {
        return
            [this, &grid, button](const QString& file) { return ExportGridToFile(file, grid, ";", button); };
    };
    // [=, this] copies notSaved into the slot, because the local is gone by the time a click
    // arrives. The path hint is the status line's text as read at the click, before
    // exportButtonClick replaces it with the status text.
    connect(cmdExportPossibilityLog, &QPushButton::clicked, this, [=, this] {
        const QString text = QStringLiteral("Export Log, select file to save data");
        exportButtonClick(text, notSaved, text, lblUserMessageSE->text(), kSaveFilter,
                          gridExport(MSFGSignalEvaluator, cmdExportPossibilityLog));
    });
    connect(cmdExportPoolLog, &QPushButton::clicked, this, [=, this] {
        const QString text = QStringLiteral("Export Pool Log, select file to save data");
        exportButtonClick(text, notSaved, text, lblUserMessageSE->text(), kSaveFilter,
                          gridExport(MSFGPool, cmdExportPoolLog));
    });
    connect(cmdExportRWFTStatisticLog, &QPushButton::clicked, this, [=, this] {
        const QString text = QStringLiteral("Export RWFT Statistic Log, select file to save data");
        exportButtonClick(text, notSaved, text, lblUserMessageSE->text(), kSaveFilter,
                          gridExport(MSFGRWFTStatistic, cmdExportRWFTStatisticLog));
    });
    connect(cmdExportRWFTSavingAccount, &QPushButton::clicked, this, [this] {
        const QString text = QStringLiteral("Export Log, select file to save data");
        exportButtonClick(text, QStringLiteral("Not Saved"), text, lblUserMessageSE->text(), kSaveFilter,
                          [this](const QString& file) {
                              const QuintaroAnalysis* mf = mainframe();
                              return mf && ExportGridToFile(file, MSFGRWFTSavingAccount,
                                                            mf->RWFTSavingAccountExportDataDeliminator,
                                                            cmdExportRWFTSavingAccount);
                          });
    });
    connect(cmdExportWFTL, &QPushButton::clicked, this, [=, this] {
        const QString text = QStringLiteral("Export Walk Forward Test Log, select file to save data");
        exportButtonClick(text, notSaved, text, lblUserMessageSE->text(), kSaveFilter,
                          [this](const QString& file) { return ExportRWFTTradeLogCalculation(file); });
    });
    connect(cmdExportMSFGHistoricDailyAnalysisLog, &QPushButton::clicked, this, [this] {
        // Unlike the other exports, the status text and the dialog title differ, the error text is
        // empty and the filter is a bare pattern.
        exportButtonClick(QStringLiteral("Export Log to file"), QString(),
                          QStringLiteral("Export log to file, select file to save data"),
                          lblUserMessageSE->text(), QStringLiteral("*.csv"), [this](const QString& file) {
                              return ExportHistoricDailyAnalysisLogCalculation(file);
                          });
    });
    connect(cmdRWFTImport, &QPushButton::clicked, this, [this] { cmdRWFTImport_Click(); });
    connect(cmdRWFTSetTrackerFile, &QPushButton::clicked, this, [this] { cmdRWFTSetTrackerFile_Click(); });
    connect(cmdCalculateStatistic, &QPushButton::clicked, this, [this] { cmdCalculateStatistic_Click(); });
    connect(cmdExportGeneralStatisticToFile, &QPushButton::clicked, this,
            [this] { cmdExportGeneralStatisticToFile_Click(); });
}

// The steps run in this order: refuse during an export, take the run guard, refuse while busy,
// show the status, choose the file, then write. Each stop check follows a step that may let events
// through, so a window closed meanwhile writes nothing. The writer's result is not used here.
void frmZZSignalEvaluator::exportButtonClick(const QString& statusText, const QString& errorText,
                                             const QString& title, const QString& pathHint,
                                             const QString& filter,
                                             const std::function<bool(const QString&)>& writer) {
    if (refusedWhileExporting(*this)) return;
    // The scope holds the guard until return, across the file dialog and the write, so other
    // guarded actions such as ranking or header sorting are refused meanwhile.
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    UserMessageSE(statusText);
    // The status text lets events through: the window may be on its way out.
    if (guard.stopRequested()) return;
    const QString file = evaluator::chooseExportFile(errorText, title, pathHint, filter);
    // An empty name ends the click with nothing written, and so does a close requested while the
    // dialog was open.
    if (file.isEmpty() || guard.stopRequested()) return;
    writer(file);
}

// Writes the grid with the caller's delimiter and the shared grid texts, reporting to the status
// line and progress bar. The result is whatever writeGridExport returns.
bool frmZZSignalEvaluator::ExportGridToFile(const QString& FileName, FlexGrid& Grid, const QString& Delimiter,
                                            QWidget* Button) {
    const evaluator::ExportReporting report = statusLineReporting(*this);
    return evaluator::writeGridExport(FileName, Grid, Delimiter, evaluator::gridToFileTexts(), Button,
                                      report);
}

// Writes the trade log grid with the trade log texts and the trade log delimiter setting. With no
// analysis window it returns false without writing.
bool frmZZSignalEvaluator::ExportRWFTTradeLogCalculation(const QString& FileName) {
    const evaluator::ExportReporting report = statusLineReporting(*this);
    // The setting keeps the user's word: the profile saves it as typed.
    const QuintaroAnalysis* mf = mainframe();
    return mf && evaluator::writeGridExport(FileName, MSFGRWFTLog, mf->RWFTTradeLogExportDataDeliminator,
                                            evaluator::tradeLogExportTexts(), cmdExportWFTL, report);
}

bool frmZZSignalEvaluator::ExportHistoricDailyAnalysisLogCalculation(const QString& FileName) {
    const evaluator::ExportReporting report = statusLineReporting(*this);
    const QuintaroAnalysis* mf = mainframe();
    // Follows the same pattern for the historic daily analysis grid, with its own delimiter
    // setting and texts. No button is passed.
    return mf && evaluator::writeGridExport(FileName, MSFGHistoricDailyAnalysis,
                                            mf->HistoricDailyAnalysisLogExportDeliminator,
                                            evaluator::historicDailyAnalysisExportTexts(), nullptr, report);
}

// Checks only the run guard, not exportRunning. It reads the chosen file into MSFGRWFTLog using
// the same delimiter setting that the trade log export writes with.
void frmZZSignalEvaluator::cmdRWFTImport_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    const QString file =
        evaluator::chooseOpenFile(QStringLiteral("Load data file"), QStringLiteral("RWFT Data|*.csv"));
    if (file.isEmpty() || guard.stopRequested()) return;
    // A copy: the import's messages let events through, and a Close All may take the analysis window.
    const QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    const QString delimiter = mf->RWFTTradeLogExportDataDeliminator;
    // Import messages go to the status line. Each cell is checked by tradeLogCellFits, built from
    // the trade log grid and the same date format list that fills the settings' date format pick
    // lists.
    evaluator::importGridExportFile(
        MSFGRWFTLog, file, delimiter, [this](const QString& text) { UserMessageSE(text); },
        evaluator::tradeLogCellFits(MSFGRWFTLog, evaluator::tradeLogDateFormats()));
}

// Takes no run guard: it only picks a name and updates a setting.
void frmZZSignalEvaluator::cmdRWFTSetTrackerFile_Click() {
    const QString file =
        evaluator::chooseOpenFile(QStringLiteral("Set tracker file"), QStringLiteral("Tracker|*.csv"));
    if (file.isEmpty()) return;
    const QString box = QStringLiteral("txtRWFTTrackerFile");
    settings_->editText(box, file);
    showSetting(box);
    // The tracker box's rule is None, so editText stores the text but writeBack leaves the
    // variable alone. The variable is therefore set here from the box, and only while the analysis
    // window exists.
    if (QuintaroAnalysis* mf = mainframe()) mf->RWFTTrackerFile = settings_->text(box);
}

// Fills the general statistic grid from the trade log grid, using inputs taken from the analysis
// window. The calculation runs between the two status messages.
void frmZZSignalEvaluator::cmdCalculateStatistic_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    UserMessageSE(QStringLiteral("General Statistic calculation ..."));
    if (guard.stopRequested()) return; // the window closes: no sheet to fill
    const QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    // The button stays off for the calculation and is turned back on before the completion
    // message.
    cmdCalculateStatistic->setEnabled(false);
    evaluation::calculateQuickFactSheet(MSFGGenerelStatistic, MSFGRWFTLog, evaluation::factSheetInputs(*mf));
    cmdCalculateStatistic->setEnabled(true);
    UserMessageSE(QStringLiteral("General Statistic calculation, completed"));
}

// Uses the same guard order as exportButtonClick. The difference is that the write reports to the
// central calculation's message and progress, while the stop query still asks this window's guard.
// The delimiter is always ";" and no path hint is given.
void frmZZSignalEvaluator::cmdExportGeneralStatisticToFile_Click() {
    if (refusedWhileExporting(*this)) return;
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    UserMessageSE(QStringLiteral("Export Log, select file to save data calculation ..."));
    if (guard.stopRequested()) return;
    const QString file = evaluator::chooseExportFile(QStringLiteral("Not Saved"),
                                                     QStringLiteral("Export Log, select file to save data"),
                                                     QString(), kSaveFilter);
    if (file.isEmpty() || guard.stopRequested()) return;
    CentralCalculation& cc = centralCalculation();
    evaluator::ExportReporting report{[&cc](const QString& text) { cc.CCMessage(text, 0, 0); },
                                      [&cc](int percent) { cc.setProgress(percent); },
                                      [] { platform::pumpEvents(); },
                                      [this] { return guard.stopRequested(); }};
    // Built once on first use and kept for later calls.
    static const evaluator::GridExportTexts texts{
        "Exporting grid to file calculation ...",
        "Exporting grid row : ", "Exporting grid to file calculation, completed"};
    evaluator::writeGridExport(file, MSFGGenerelStatistic, ";", texts, cmdExportGeneralStatisticToFile,
                               report);
}
