/*
 * Builds the signal evaluator window and routes its status texts, ranking and grid clicks. The
 * constructor has the analysis object load fresh evaluator data and keeps that data's handle, so
 * the grid members and the views point into that data. It then builds the tab pages, refreshes the
 * settings and writes every grid's header row. Plain status texts are shown at once; counted texts
 * wait for the next event unless someone listens to messageShown. loadSignalEvaluator reuses a
 * loaded window only while it shows the caller's analysis object and its current data.
 */
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluator/analysis_gone.h"
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/before_events.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/picture_box_widget.h"
#include "platform/quiet_button.h"
#include "platform/system.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

// Makes a read-only box named `name`, adds it to the form as a row with `caption`, and returns it
// so the caller can keep it in a member.
QLineEdit* displayBox(QWidget* parent, QFormLayout* form, const char* name, const char* caption) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    form->addRow(QString::fromLatin1(caption), box);
    return box;
}

// A read-out box gets its text. The same text again would only put the cursor at the end, drop a
// selection and forget the edit history (which a read-only box does not offer): a box that shows
// the text with the cursor at its end and nothing selected is left as it is.
void showReadOut(QLineEdit* box, const QString& text) {
    // For example, a read-only box showing "12" with the cursor at 2, nothing selected and no
    // edits returns here untouched. An editable box is always set.
    if (box->isReadOnly() && box->text() == text && !box->hasSelectedText() &&
        box->cursorPosition() == text.size() && !box->isModified())
        return;
    box->setText(text);
}

} // namespace

// Falls back to the program's analysis object when no analysis object is given.
frmZZSignalEvaluator::frmZZSignalEvaluator() : frmZZSignalEvaluator(QuintaroAnalysis::programAnalysis()) {}

// The comma operator runs loadEvaluatorData() first, so data_ takes the handle of the fresh data.
// The grid references declared after data_ bind to it. analysisLifetime_ expires when the analysis
// object goes, and analysis_ may dangle after that.
frmZZSignalEvaluator::frmZZSignalEvaluator(QuintaroAnalysis& analysis)
    : data_((analysis.loadEvaluatorData(), analysis.evaluatorHandle())), analysis_(&analysis),
      analysisLifetime_(analysis.lifetime()) {

    setObjectName("frmZZSignalEvaluator");
    setWindowTitle("SignalEvaluator");
    resize(1000, 700);

    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    // Every page gets a QVBoxLayout here, and the later casts and addWidget calls rely on that.
    const auto tab = [&](const char* caption) {
        auto* page = new QWidget;
        new QVBoxLayout(page);
        SSTab1->addTab(page, QString::fromLatin1(caption));
        return page;
    };
    // Wraps the grid in a view named after it with "View" appended, and appends the view to the
    // page's layout.
    const auto place = [&](QWidget* page, FlexGrid& grid, const char* name) {
        FlexGridView* view = gridView(grid, name, page);
        page->layout()->addWidget(view);
        return view;
    };

    tab("Filter");
    QWidget* evaluatorTab = tab("Evaluator");
    MSFGSignalEvaluatorView = place(evaluatorTab, MSFGSignalEvaluator, "MSFGSignalEvaluator");
    auto* rankRow = new QHBoxLayout;
    // Locked during every rank, which a run may start.
    cmdRank = named(new QuietButton("Rank (c)", evaluatorTab), "cmdRank");
    cmdRankReset = named(new QPushButton("Reset Rank", evaluatorTab), "cmdRankReset");
    rankRow->addWidget(cmdRank);
    rankRow->addWidget(cmdRankReset);
    // This cast holds because tab() gave this page a QVBoxLayout.
    static_cast<QVBoxLayout*>(evaluatorTab->layout())->addLayout(rankRow);
    tab("Sort and Rank");
    QWidget* daily = tab("Daily Analysis");
    daily->layout()->addWidget(new QLabel("Daily Analysis Log", daily));
    place(daily, MSFGDailyAnalysis, "MSFGDailyAnalysis");
    daily->layout()->addWidget(new QLabel("Daily Analysis Selection Log", daily));
    place(daily, MSFGDailySelection, "MSFGDailySelection");
    buildDailyAnalysisDisplay(daily);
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

    lblUserMessageSE = named(new PlainLabel("No Message", this), "lblUserMessageSE");
    pbProgressBarSE = named(new QProgressBar(this), "pbProgressBarSE");
    // The range is 0 to 100, so the rank reporting passes percentages straight to setValue.
    pbProgressBarSE->setRange(0, 100);
    pbProgressBarSE->setValue(0);
    layout->addWidget(lblUserMessageSE);
    layout->addWidget(pbProgressBarSE);
    buildSettingsControls();
    buildExportControls();
    buildFrameButtons(layout);

    // The row and column come from the grid's current cell, which the click handler reads itself,
    // so the signal's arguments are dropped.
    connect(MSFGSignalEvaluatorView, &FlexGridView::cellClicked, this,
            [this](int, int) { MSFGSignalEvaluator_Click(); });
    connect(cmdRankReset, &QPushButton::clicked, this, [this] { RankResetCalculation(); });
    connectResultGridControls(evaluatorTab);

    // Load: the settings refresh, then every grid gets its header row.
    SignalEvaluatorSetting1MainControl();
    // The header writer takes the widths of the window's font from these metrics, and its messages
    // go to the status label.
    const QFontMetrics metrics = fontMetrics();
    evaluation::writeLoadHeaders(*data_, &metrics, [this](const QString& text) { UserMessageSE(text); });
}

frmZZSignalEvaluator::~frmZZSignalEvaluator() {
    // Its action writes the status label, which goes with the children below: no event sent while
    // they go may reach it.
    waitingMessageBeforeEvents_.reset();
    // The analysis object is only told to unload this data while it still lives; after that
    // analysis_ must not be used.
    if (!analysisLifetime_.expired()) analysis_->unloadEvaluator(data_.get());
    // The grid views and curves show data_, which ends with the members - before QWidget's own
    // end would delete the children: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void frmZZSignalEvaluator::buildDailyAnalysisDisplay(QWidget* page) {
    auto* frame = new QWidget(page);
    frame->setObjectName("freDailyAnalysisCounts");
    auto* form = new QFormLayout(frame);
    lblCurrentPeriodesInTrade = new QLabel("Current Periodes In Trade : 000", frame);
    lblCurrentPeriodesInTrade->setObjectName("lblCurrentPeriodesInTrade");
    form->addRow(lblCurrentPeriodesInTrade);
    txtNumberOfOpenLongBuySignal =
        displayBox(frame, form, "txtNumberOfOpenLongBuySignal", "Number of Open Long Buy Signal (OLBS)");
    txtNumberOfCloseLongSellSignal =
        displayBox(frame, form, "txtNumberOfCloseLongSellSignal", "Number of Close Long Sell Signal (CLSS)");
    txtSumOfOLBSAndCLSS = displayBox(frame, form, "txtSumOfOLBSAndCLSS", "Sum Of OLBS - CLSS");
    txtOpenLongBuySignalConflictRate =
        displayBox(frame, form, "txtOpenLongBuySignalConflictRate", "Open Long Buy Signal Conflict Rate");
    txtOpenLongBuySignalPowerRate =
        displayBox(frame, form, "txtOpenLongBuySignalPowerRate", "Open Long Buy Signal Power Rate");
    page->layout()->addWidget(frame);
}

void frmZZSignalEvaluator::showDailyAnalysisDisplay() {
    const DailyAnalysisDisplay& d = data_->dailyAnalysisDisplay;
    // An empty text leaves the label as it was, at first "Current Periodes In Trade : 000".
    if (!d.CurrentPeriodesInTrade.isEmpty()) lblCurrentPeriodesInTrade->setText(d.CurrentPeriodesInTrade);
    showReadOut(txtNumberOfOpenLongBuySignal, d.NumberOfOpenLongBuySignal);
    showReadOut(txtNumberOfCloseLongSellSignal, d.NumberOfCloseLongSellSignal);
    showReadOut(txtSumOfOLBSAndCLSS, d.SumOfOLBSAndCLSS);
    showReadOut(txtOpenLongBuySignalConflictRate, d.OpenLongBuySignalConflictRate);
    showReadOut(txtOpenLongBuySignalPowerRate, d.OpenLongBuySignalPowerRate);
}

evaluation::EvaluatorHeaders frmZZSignalEvaluator::headers() {
    // When no metrics are stored, the header routines get null metrics.
    const std::optional<QFontMetrics>& metrics = data_->headerMetrics;
    return evaluation::EvaluatorHeaders(*data_, metrics ? &*metrics : nullptr,
                                        [this](const QString& text) { UserMessageSE(text); });
}

FlexGridView* frmZZSignalEvaluator::gridView(FlexGrid& grid, const char* name, QWidget* parent) {
    auto* view = new FlexGridView(grid, parent);
    view->setObjectName(QString::fromLatin1(name) + "View");
    return view;
}

bool frmZZSignalEvaluator::shows(const QuintaroAnalysis& analysis) const {
    // All three must hold. If the analysis object has since loaded other evaluator data, its
    // handle differs from data_ and the window no longer counts as showing it.
    return !analysisLifetime_.expired() && analysis_ == &analysis && analysis.evaluatorHandle() == data_;
}

QuintaroAnalysis* frmZZSignalEvaluator::mainframe() {
    if (!analysisLifetime_.expired()) return analysis_;
    refuse([this](const QString& text) { UserMessageSE(text); }, evaluator::analysisGoneText());
    return nullptr;
}

bool frmZZSignalEvaluator::messageListened() const {
    // The signal's meta method is looked up once and kept, because this check runs for every
    // status text.
    static const QMetaMethod shownSignal = QMetaMethod::fromSignal(&frmZZSignalEvaluator::messageShown);
    return isSignalConnected(shownSignal);
}

void frmZZSignalEvaluator::UserMessageSE(const QString& Text) {
    // A plain text drops any waiting counted text, so the older text cannot replace this one at
    // the next event.
    waitingMessage_.reset();
    lblUserMessageSE->setText(Text);
    // The header routines send two texts per analysed file: with nobody listening, no signal.
    if (messageListened()) emit messageShown(Text);
    platform::pumpEvents();
}

void frmZZSignalEvaluator::UserMessageSE(const CountText& Text) {
    // With a listener, every counted text is formed and sent at once, so the signal sees all texts
    // in order.
    if (messageListened()) return UserMessageSE(Text.text());
    // Only the newest counted text is kept. The before-event action is created once and then
    // reused.
    waitingMessage_ = Text;
    if (!waitingMessageBeforeEvents_)
        waitingMessageBeforeEvents_ = std::make_unique<BeforeEvents>([this] { showWaitingMessage(); });
    platform::pumpEvents();
}

void frmZZSignalEvaluator::showWaitingMessage() {
    if (!waitingMessage_) return;
    // Two buffers take turns, so the buffer being written is never the one the label holds.
    QString& text = countedTexts_[nextCountedText_];
    // Room for the counted texts the label usually takes; the other text gets its room with the
    // first, so that its first use, perhaps a run later, makes no memory.
    if (!text.isDetached() || text.capacity() < kCountedTextRoom) {
        text = QString();
        text.reserve(kCountedTextRoom);
        if (QString& other = countedTexts_[nextCountedText_ ^ 1]; other.isNull())
            other.reserve(kCountedTextRoom);
    }
    // The waiting text is cleared before it is written, so a re-entry during the write finds
    // nothing to show.
    std::exchange(waitingMessage_, std::nullopt)->writeTo(text);
    // When the text is unchanged, the label keeps its text and the turn does not flip, so this
    // buffer is written again next time.
    if (lblUserMessageSE->text() == text) return;
    lblUserMessageSE->setText(text);
    nextCountedText_ ^= 1;
}

void frmZZSignalEvaluator::GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text) {
    evaluation::GridCellTextAt(Grid, Row, Col, Text);
}

void frmZZSignalEvaluator::FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, const QString& Text,
                                                  int& Column, int16_t& Found) {
    evaluation::FindGridColumnByHeader(Grid, HeaderRow, Text, Column, Found);
}

bool frmZZSignalEvaluator::refusedWhileBusy(const platform::RunGuard::Scope& run) {
    // The scope converts to true only when it got the guard; otherwise the message is shown and
    // the step is refused.
    if (run) return false;
    refuse(*this, &frmZZSignalEvaluator::UserMessageSE,
           QStringLiteral("The signal evaluator is busy. Wait until its task has completed."));
    return true;
}

evaluation::RankReporting frmZZSignalEvaluator::rankReporting() {
    // The window's own grid and controls: a Close All meanwhile may take the analysis window away.
    return {[this](const QString& text) { UserMessageSE(text); },
            [this](int percent) { pbProgressBarSE->setValue(percent); },
            [this](bool enabled) { cmdRank->setEnabled(enabled); },
            [] { platform::pumpEvents(); },
            [this] { return guard.stopRequested(); },
            [this](const CountText& text) { UserMessageSE(text); }};
}

void frmZZSignalEvaluator::RankResetCalculation() {
    // The guard is held for the whole reset and released when the scope ends on return.
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    evaluation::RankResetCalculation(MSFGSignalEvaluator, rankReporting());
}

void frmZZSignalEvaluator::MSFGSignalEvaluator_Click() {
    const int row = MSFGSignalEvaluator.row();
    // Only a click in column 0 of a data row counts; row 0 is the header.
    if (row <= 0 || MSFGSignalEvaluator.col() != 0) return;
    QString fileName;
    GridCellTextAt(MSFGSignalEvaluator, row, 0, fileName);
    if (fileName.isEmpty()) return;
    // Null means the analysis object has gone, and mainframe() has already reported that on the
    // status line.
    QuintaroAnalysis* analysis = mainframe();
    if (!analysis) return;
    QuintaroAnalysis& mf = *analysis;
    // A click during a run would change the running file's name under it.
    if (mainframe::refuseWhileRunning(mf)) return;
    if (!mainframe::isBareFileName(fileName)) {
        mf.Message(mainframe::refusedFileNameText(fileName));
        return;
    }
    // The clicked name becomes the run file, then one analysis runs on the current price file
    // path.
    mainframe::setRunFile(mf, fileName);
    mainframe::GoForOneMainControl(mf, mf.CurrentPriceFilePath);
}

frmZZSignalEvaluator* loadSignalEvaluator(QuintaroAnalysis& mf) {
    // Checking isLoaded first keeps load() from building a window for the program's analysis
    // object just to test it.
    if (frmZZSignalEvaluator* se =
            Forms::isLoaded<frmZZSignalEvaluator>() ? Forms::load<frmZZSignalEvaluator>() : nullptr) {
        if (se->shows(mf)) return se;
        // It shows another analysis window's data: this window gets an evaluator of its own.
        Forms::unload<frmZZSignalEvaluator>();
    }
    return Forms::load<frmZZSignalEvaluator>(mf);
}

frmZZSignalEvaluator& signalEvaluatorOf(QuintaroAnalysis& mf) {
    frmZZSignalEvaluator* se = loadSignalEvaluator(mf);
    // The load is repeated until a window outlives its own load, since a Close All during the load
    // leaves it null.
    while (!se)
        se = loadSignalEvaluator(mf);
    return *se;
}
