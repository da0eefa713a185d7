#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluator/evaluator_activation.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/game/trading_game.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/screen_backgrounds.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/label_flow.h"
#include "analysis/window/mouse_readout.h"
#include "analysis/window/quick_view_list.h"
#include "common/central_calculation.h"
#include "platform/before_events.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/large_pages.h"
#include "platform/named.h"
#include "platform/picture_box_widget.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The screens' design heights in twips, and the tool board's height in pixels.
constexpr int kScreenHeightsTwips[] = {4284, 1212, 1212, 1212};
constexpr int kToolBoardHeightPx = 236;
// The game's longest notes take four lines at the width the window opens with (the two stop-loss
// warnings at Start, for one): the note box keeps room for them.
constexpr int kGameNoteLines = 4;
// Where the value labels of a screen start, and the space between two of them in a row.
constexpr QPoint kLabelOrigin{4, 2};
constexpr int kLabelGap = 12;
// The working memory a run with every family switched on makes over the longest history (its
// series, buffers and pictures, about 87 MB), less a little: made resident when the window is made,
// it is not faulted in page by page during the first run, and the run's peak memory stays the same.
constexpr std::size_t kFirstRunWorkingMemory = std::size_t{86} << 20;

// A value label stands over the lines of its screen: it fills its place with the screen's back
// colour, so that no line runs through its text, and writes in the colour that reads best on it.
void onScreen(PlainLabel& label, ChartScreen screen) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, QColor(screenBackground(screen)));
    colours.setColor(QPalette::WindowText, QColor(screenTextColour(screen)));
    label.setPalette(colours);
    label.setAutoFillBackground(true);
}

} // namespace

frmZZMainframe::frmZZMainframe() {
    setReporter(this);
    // The calculation log window shows what this window's runs log.
    shareProgramCalculation();
    setObjectName("frmZZMainframe");
    resize(1024, 800);

    // A screen lower than the window's contents (the tool board stands below four chart screens)
    // shows them in a view that scrolls to every control.
    auto* view = new QScrollArea(this);
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(true);
    contentsView_ = view;
    auto* central = new QWidget;
    buildScreens(central);
    buildToolBoard(central);
    // A tool board grown for the game's notes grows the window by as much, so that a screen that had
    // room for the window's contents still shows them without scrolling.
    resize(width(), height() + freTools->height() - kToolBoardHeightPx);
    view->setWidget(central);
    setCentralWidget(view);
    // The screens are laid out again when the scroll bar that covers their right edge comes or goes.
    view->verticalScrollBar()->installEventFilter(this);
    ScreenHightAndPositions();
    LayoutScreensToFormWidth();
    buildMenus();
    connectCommands();
    connectChartScreens(*this);
    joinTradingGameView();

    // The evaluation reads the result filter's rows from the filter window, loading it when needed.
    resultFilterWindowGrid = []() -> FlexGrid& { return Forms::get<zzFrmFilter>().MSFGFilter; };
    evaluator::joinProfileActivation();

    // The profile reader restacks the screens once it has read their heights.
    profile::profileActivation().ScreenHightAndPositions = [](QuintaroAnalysis& analysis) {
        if (auto* mf = dynamic_cast<frmZZMainframe*>(&analysis)) mf->ScreenHightAndPositions();
    };
    // The profile reader puts the loaded ticker into the ticker box.
    profile::profileActivation().TickerNameToTextBox = [](QuintaroAnalysis& analysis) {
        if (auto* mf = dynamic_cast<frmZZMainframe*>(&analysis)) mf->TickerNameToTextBox();
    };

    // The guard is held by the runs and by the start-up's profile load; only a run has a stop.
    guard.onStop = [this] {
        if (mainframe::runInProgress(*this)) mainframe::cmdStopProcess_Click(*this);
    };
    mainframe::setRunObserver(*this, [this](bool running) {
        // The value labels take their sizes when something can see them, at the latest at the end.
        if (running) labelSizes_.setHolding(true);
        if (!running && valueLabelsWaiting_) showChangedValueLabels();
        if (!running && dailyAnalysisWaiting_) showDailyAnalysisDisplay();
        // The bar tells of the run in work or of the last one: a new run starts it empty, so that no
        // text of an earlier batch or walk stands over it.
        if (running) {
            pbGoForAll->setValue(0);
            pbGoForAll->setRange(0, 1);
            pbGoForAll->setFormat(QString());
        }
        if (!running) labelSizes_.setHolding(false);
        // A run started inside the start-up's profile load finds the guard held: the load lets it go.
        if (running)
            runHoldsGuard_ = guard.begin();
        else if (std::exchange(runHoldsGuard_, false))
            guard.end();
    });
    valueLabelsBeforeEvents_ = std::make_unique<BeforeEvents>([this] {
        if (valueLabelsWaiting_) showChangedValueLabels();
        if (dailyAnalysisWaiting_) showDailyAnalysisDisplay();
        // The event may paint the labels just given their texts: on screen, they are sized now.
        if (isVisible() && labelSizes_.waiting()) labelSizes_.flush();
    });

    Form_Load();
    platform::touchWorkingMemory(kFirstRunWorkingMemory);
}

frmZZMainframe::~frmZZMainframe() {
    mainframe::setRunObserver(*this, {});
    valueLabelsBeforeEvents_.reset();
    // The quick-data window reads this object's variables: it goes with it (a profile load that a
    // Close All ended may have made it after the Close All).
    if (Forms::isLoaded<frmQuickData>() &&
        &Forms::get<frmQuickData>().analysis() == static_cast<const QuintaroAnalysis*>(this))
        Forms::unload<frmQuickData>();
    // The screens and the file list view refer to members of the analysis object: they go first.
    // The view's scroll bar, going with them, asks for no layout any more.
    contentsView_ = nullptr;
    delete takeCentralWidget();
    setReporter(nullptr);
}

void frmZZMainframe::buildScreens(QWidget* parent) {
    const auto screen = [&](PictureBox& box, const char* name) {
        return named(new PictureBoxWidget(box, parent), name);
    };
    ScreenMainWidget = screen(ScreenMain, "ScreenMain");
    ScreenVolumeWidget = screen(ScreenVolume, "ScreenVolume");
    ScreenIndicatorWidget = screen(ScreenIndicator, "ScreenIndicator");
    ScreenIndicator2Widget = screen(ScreenIndicator2, "ScreenIndicator2");
    PictureBoxWidget* widgets[] = {ScreenMainWidget, ScreenVolumeWidget, ScreenIndicatorWidget,
                                   ScreenIndicator2Widget};
    for (int i = 0; i < 4; ++i) {
        widgets[i]->resize(width(), kScreenHeightsTwips[i] / kTwipsPerPixel);
        widgets[i]->installEventFilter(this);
    }

    // Indicator calculations show a value text in these; a click hides one.
    PlainLabel** labels[] = {&lblIndicatorValue1, &lblIndicatorValue2, &lblIndicatorValue3,
                             &lblIndicatorValue4, &lblIndicatorValue5};
    for (int i = 0; i < 5; ++i) {
        auto* label = new PlainLabel(ScreenIndicatorWidget);
        label->setObjectName(QStringLiteral("lblIndicatorValue%1").arg(i + 1));
        onScreen(*label, ChartScreen::Indicator);
        label->move(kLabelOrigin);
        label->installEventFilter(this);
        *labels[i] = label;
    }
    // The back test shows its equity line's end value and the buy-and-hold result here.
    PlainLabel** endValues[] = {&lblScreen3Lbl1, &lblScreen3Lbl2};
    for (int i = 0; i < 2; ++i) {
        auto* label = new PlainLabel(ScreenIndicator2Widget);
        label->setObjectName(QStringLiteral("lblScreen3Lbl%1").arg(i + 1));
        onScreen(*label, ChartScreen::Indicator2);
        label->move(kLabelOrigin);
        label->hide();
        *endValues[i] = label;
    }
    labelSizes_.sized = [this] { placeValueLabels(); };
}

void frmZZMainframe::placeValueLabels() {
    const std::array<std::array<PlainLabel*, 5>, 2> groups = {
        {{lblIndicatorValue1, lblIndicatorValue2, lblIndicatorValue3, lblIndicatorValue4, lblIndicatorValue5},
         {lblScreen3Lbl1, lblScreen3Lbl2, nullptr, nullptr, nullptr}}};
    for (const auto& group : groups) {
        std::array<PlainLabel*, 5> shown{};
        std::array<QSize, 5> sizes{};
        size_t count = 0;
        for (PlainLabel* label : group)
            if (label && !label->isHidden()) {
                shown[count] = label;
                sizes[count++] = label->size();
            }
        if (count == 0) continue;
        std::array<QPoint, 5> at{};
        flowPositions(std::span(sizes).first(count), shown.front()->parentWidget()->width(), kLabelOrigin,
                      kLabelGap, at);
        for (size_t i = 0; i < count; ++i)
            shown[i]->move(at[i]);
    }
}

void frmZZMainframe::buildToolBoard(QWidget* parent) {
    freTools = named(new QGroupBox("Tool Board", parent), "freTools");
    freTools->resize(width(), kToolBoardHeightPx);
    auto* board = new QHBoxLayout(freTools);

    auto* listColumn = new QVBoxLayout;
    FileListerBox = named(new FileListBoxView(fileListerBox, freTools), "FileListerBox");
    txtTickerName = named(new QLineEdit("Ticker", freTools), "txtTickerName");
    txtTickerName->installEventFilter(this);
    lstData = named(new QuickViewList(freTools), "lstData");
    listColumn->addWidget(FileListerBox, 1);
    listColumn->addWidget(txtTickerName);
    listColumn->addWidget(lstData, 1);
    board->addLayout(listColumn, 1);

    auto* buttons = new QGridLayout;
    const auto button = [&](const char* name, const char* caption, int row, int col) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), freTools), name);
        buttons->addWidget(b, row, col);
        return b;
    };
    cmdGoForOne = button("cmdGoForOne", "GO ... for one", 0, 0);
    cmdGoForAll = button("cmdGoForAll", "&GO ... for all", 0, 1);
    cmdStopProcess = button("cmdStopProcess", "Stop", 1, 0);
    cmdSignalEvaluator = button("cmdSignalEvaluator", "Signal Evaluator", 1, 1);
    cmdLoadSettings = button("cmdLoadSettings", "Load Settings", 2, 0);
    cmdSaveSettings = button("cmdSaveSettings", "Save Settings", 2, 1);
    cmdSettings1 = button("cmdSettings1", "Settings 1", 3, 0);
    cmdSettings2 = button("cmdSettings2", "Settings 2", 3, 1);
    cmdSettings3 = button("cmdSettings3", "Settings 3", 4, 0);
    cmdSettings4 = button("cmdSettings4", "Settings 4", 4, 1);
    cmdSettings5 = button("cmdSettings5", "Settings 5", 5, 0);
    board->addLayout(buttons);

    ToolBoardSSTab1 = named(new QTabWidget(freTools), "ToolBoardSSTab1");
    auto* diverse = new QWidget;
    auto* diverseLayout = new QGridLayout(diverse);
    lblChartPeriodes = named(new QLabel("Chart Periodes", diverse), "lblChartPeriodes");
    HScroll1 = named(new QScrollBar(Qt::Horizontal, diverse), "HScroll1");
    lblChartDate = named(new QLabel("Chart Date", diverse), "lblChartDate");
    HScroll2 = named(new QScrollBar(Qt::Horizontal, diverse), "HScroll2");
    cmbIndicator = named(new QComboBox(diverse), "cmbIndicator");
    cmbIndicator->setEditable(true);
    cmbIndicator->setEditText("Combo1");
    MasterIndexCalculation =
        named(new QPushButton("Master Index Calculation", diverse), "MasterIndexCalculation");
    diverseLayout->addWidget(lblChartPeriodes, 0, 0);
    diverseLayout->addWidget(HScroll1, 0, 1);
    diverseLayout->addWidget(lblChartDate, 1, 0);
    diverseLayout->addWidget(HScroll2, 1, 1);
    diverseLayout->addWidget(cmbIndicator, 2, 0);
    diverseLayout->addWidget(MasterIndexCalculation, 2, 1);
    ToolBoardSSTab1->addTab(diverse, "Diverses");

    auto* infos = new QWidget;
    lblMessage = named(new StatusLineLabel("No Message", infos), "lblMessage");
    pbGoForAll = named(new QProgressBar(infos), "pbGoForAll");
    pbGoForAll->setRange(0, 1);
    pbGoForAll->setValue(0);
    pbGoForAll->setFormat(QString());
    auto* infosLayout = new QVBoxLayout(infos);
    infosLayout->addWidget(lblMessage);
    infosLayout->addWidget(pbGoForAll);
    ToolBoardSSTab1->addTab(infos, "Infos");

    auto* game = new QWidget;
    auto* gameLayout = new QGridLayout(game);
    const auto gameButton = [game](const char* name, const char* caption, const char* tip) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), game), name);
        if (*tip) b->setToolTip(QString::fromLatin1(tip));
        return b;
    };
    cmdGameStart = gameButton("cmdGameStart", "Start", "");
    cmdGameGoLong = gameButton("cmdGameGoLong", "Open Long", "Game Go Long. Buy Next Open Price");
    cmdGameGoShort = gameButton("cmdGameGoShort", "Open Short", "Game Go Short. Sell Next Open Price");
    cmdGameClosePosition =
        gameButton("cmdGameClosePosition", "Close Position", "Game Close Position. Close Open Position");
    cmdGameNext = gameButton("cmdGameNext", "", "Load next Data Periode.");
    // A picture button: the picture says what its missing caption would.
    cmdGameNext->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    cmdGameStop = gameButton("cmdGameStop", "Stop", "Stop Game");
    cmdGameReset = gameButton("cmdGameReset", "Reset", "Stop Game");
    platform::buttonGrid(gameLayout, 0, 0, 2,
                         {cmdGameStart, cmdGameGoLong, cmdGameGoShort, cmdGameClosePosition, cmdGameNext,
                          cmdGameStop, cmdGameReset});
    lblGameEquityPoints = named(new QLabel("Game Equity Points : 000000000", game), "lblGameEquityPoints");
    // The label's text changes every game day (one line, then five of varying width): it gets room
    // for its longest text once, so the buttons beside it never move.
    lblGameEquityPoints->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblGameEquityPoints->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lblGameEquityPoints->setMinimumSize(
        lblGameEquityPoints->fontMetrics()
            .boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                          "Game Trading Capital : -9999999999.99\nGame Performance : -99999.99%\n"
                          "Game Current Position : Open Short Position\n"
                          "Game Current Gross Profit / Loss : -99999.99%\nTime to think : -99999.9 Secounds")
            .size());
    gameLayout->addWidget(lblGameEquityPoints, 0, 2, 4, 1);
    // The game's notes are read while playing, here rather than on the status line of "Infos". A
    // note wraps below the buttons and never moves them; one longer than the box (in a narrowed
    // window) scrolls there, so none of its lines is cut off.
    auto* noteArea = new QScrollArea(game);
    noteArea->setFrameShape(QFrame::NoFrame);
    noteArea->setWidgetResizable(true);
    noteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    noteArea->viewport()->setAutoFillBackground(false);
    lblGameNote = named(new QLabel, "lblGameNote");
    lblGameNote->setWordWrap(true);
    lblGameNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteArea->setWidget(lblGameNote);
    noteArea->setMinimumHeight(kGameNoteLines * lblGameNote->fontMetrics().lineSpacing());
    gameLayout->addWidget(noteArea, 4, 0, 1, 3);
    gameLayout->setRowStretch(4, 1);
    gameLayout->setColumnStretch(2, 1);
    ToolBoardSSTab1->addTab(game, "Game");
    board->addWidget(ToolBoardSSTab1, 1);
    // The board grows below its buttons as far as the note box needs.
    freTools->resize(freTools->width(), std::max(kToolBoardHeightPx, freTools->minimumSizeHint().height()));
}

void frmZZMainframe::ScreenHightAndPositions() {
    QWidget* stack[] = {ScreenMainWidget, ScreenVolumeWidget, ScreenIndicatorWidget, ScreenIndicator2Widget,
                        freTools};
    int top = stack[0]->y();
    for (QWidget* w : stack) {
        w->move(w->x(), top);
        top += w->height();
    }
    fitContents();
}

void frmZZMainframe::fitContents() {
    QRect extent;
    for (QWidget* w : {static_cast<QWidget*>(ScreenMainWidget), static_cast<QWidget*>(ScreenVolumeWidget),
                       static_cast<QWidget*>(ScreenIndicatorWidget),
                       static_cast<QWidget*>(ScreenIndicator2Widget), static_cast<QWidget*>(freTools)})
        extent |= w->geometry();
    freTools->parentWidget()->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

int frmZZMainframe::seenWidth() const {
    // On a screen lower than the contents the vertical scroll bar stands over their right edge.
    if (!contentsView_ || !contentsView_->verticalScrollBar()->isVisible()) return width();
    return width() - (contentsView_->width() - contentsView_->viewport()->width());
}

void frmZZMainframe::LayoutScreensToFormWidth() {
    const int widthTwips = seenWidth() * kTwipsPerPixel - 100;
    if (widthTwips < 0) return;
    const int widthPx = widthTwips / kTwipsPerPixel;
    for (QWidget* w : {static_cast<QWidget*>(ScreenMainWidget), static_cast<QWidget*>(ScreenVolumeWidget),
                       static_cast<QWidget*>(ScreenIndicatorWidget),
                       static_cast<QWidget*>(ScreenIndicator2Widget), static_cast<QWidget*>(freTools)})
        w->resize(widthPx, w->height());
    fitContents();
    placeValueLabels();
}

// ---- reporting for the analysis object ----

void frmZZMainframe::statusMessage(const QString& text) {
    platform::pumpEvents();
    lblMessage->setText(text);
    // With nobody listening the texts go to the line only.
    if (messageListeners_ == 0) return;
    // A listener may look at the window: it finds the value labels shown and sized.
    if (valueLabelsWaiting_) showChangedValueLabels();
    if (dailyAnalysisWaiting_) showDailyAnalysisDisplay();
    labelSizes_.flush();
    emit messageShown(text);
}

namespace {

// A text written in the code on the status line alone (nobody listens), which copies it into its
// own when it needs it.
void literalOnLine(StatusLineLabel& line, QUtf8StringView text) {
    platform::pumpEvents();
    line.setLiteralText(text);
}

} // namespace

void frmZZMainframe::literalStatusMessage(QUtf8StringView text) {
    // A listener gets every text as a string.
    if (messageListeners_ > 0) return statusMessage(text.toString());
    literalOnLine(*lblMessage, text);
}

void frmZZMainframe::passingStatusMessage(QUtf8StringView passing, QUtf8StringView text) {
    // The line shows only the newest text, and the second replaces the first at once: only a
    // listener, which gets every text, is told of the first. The second as literalStatusMessage
    // shows it (a listener of the first may have gone).
    if (messageListeners_ > 0) {
        statusMessage(passing.toString());
        return frmZZMainframe::literalStatusMessage(text);
    }
    literalOnLine(*lblMessage, text);
}

void frmZZMainframe::countedStatusMessage(const CountText& text) {
    // A listener gets every text; the line alone forms only the one it paints or is asked for.
    if (messageListeners_ > 0) return statusMessage(text.text());
    platform::pumpEvents();
    lblMessage->setText(text);
}

namespace {

const QMetaMethod& messageShownSignal() {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&frmZZMainframe::messageShown);
    return signal;
}

} // namespace

// Both run under Qt's connection lock: they only count. A disconnect that removes several
// connections at once, or every signal (it names none), counts one or none down, so the count never
// falls below the connections there are.
void frmZZMainframe::connectNotify(const QMetaMethod& signal) {
    if (signal == messageShownSignal()) ++messageListeners_;
    QMainWindow::connectNotify(signal);
}

void frmZZMainframe::disconnectNotify(const QMetaMethod& signal) {
    if (signal == messageShownSignal() && messageListeners_ > 0) --messageListeners_;
    QMainWindow::disconnectNotify(signal);
}

void frmZZMainframe::valueLabelChanged(ValueLabel label) {
    const auto i = static_cast<size_t>(label);
    if (i >= valueLabelsChanged_.size()) return;
    valueLabelsChanged_[i] = true;
    // During a run nobody sees the labels before events run or the run ends (a listener looks at
    // them with every text): only the newest text of each is shown then.
    if (mainframe::runInProgress(*this) && messageListeners_ == 0) {
        valueLabelsWaiting_ = true;
        return;
    }
    showChangedValueLabels();
}

void frmZZMainframe::showChangedValueLabels() {
    valueLabelsWaiting_ = false;
    PlainLabel* labels[] = {lblIndicatorValue1, lblIndicatorValue2, lblIndicatorValue3, lblIndicatorValue4,
                            lblIndicatorValue5, lblScreen3Lbl1,     lblScreen3Lbl2};
    static_assert(std::size(labels) == static_cast<size_t>(ValueLabel::Count));
    bool anyShown = false;
    for (size_t i = 0; i < std::size(labels); ++i) {
        if (!std::exchange(valueLabelsChanged_[i], false) || !labels[i]) continue;
        const auto which = static_cast<ValueLabel>(i);
        // A label that shows this text and visibility already needs nothing (a text handed over as
        // its parts is compared with what the label shows, not formed).
        if (valueLabelReads(which, labels[i]->text()) && labels[i]->isHidden() == !valueLabelVisible(which) &&
            labels[i]->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        const LabelText& text = valueLabel(which);
        labels[i]->setText(text.text);
        // Placed labels do not grow with their text on their own. Sizing waits only inside a batch
        // (a batch left by an exception holds no more once its run is over).
        if (!mainframe::runInProgress(*this)) labelSizes_.setHolding(false);
        labelSizes_.fit(labels[i], text.visible);
        labels[i]->setVisible(text.visible);
        anyShown = true;
    }
    // Labels still waiting for their size are placed once they have it.
    if (anyShown && !labelSizes_.waiting()) placeValueLabels();
}

void frmZZMainframe::refreshView() {
    update();
}

void frmZZMainframe::captionChanged(const QString& caption) {
    setWindowTitle(caption);
}

void frmZZMainframe::tickerTextSelected(int selStart, int selLength) {
    // The box leaves a selection that stands as asked alone, but measures it against the length asked
    // for, which runs past the text when all of it is asked for: every run reported the same selection
    // anew. A selection that stands as asked, the text's end counted in, is left as it is here.
    const qsizetype size = txtTickerName->text().size();
    if (selLength > 0 && selStart >= 0 && selStart <= size && txtTickerName->hasSelectedText()) {
        const qsizetype end = std::min(qsizetype(selStart) + selLength, size);
        if (txtTickerName->selectionStart() == selStart && txtTickerName->selectionEnd() == end &&
            txtTickerName->cursorPosition() == end)
            return;
    }
    txtTickerName->setSelection(selStart, selLength);
}

void frmZZMainframe::chartScrollChanged(int maximum, int pageStep) {
    // A range set from code is no choice of the user: a value cut to a shorter file's maximum
    // must not run the change handlers, which would rewrite the chart-range settings.
    for (QScrollBar* bar : {HScroll1, HScroll2}) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(maximum);
        bar->setPageStep(pageStep);
    }
}

bool frmZZMainframe::selectQuickViewLine(int row) {
    if (!lstData || row >= lstData->count()) return false;
    lstData->setCurrentRow(row);
    return true;
}

void frmZZMainframe::quickViewListFilled(int last, const QString& format) {
    if (!lstData) return;
    lstData->refill(*this, last, format, last > 0 ? last - 1 : -1);
}

void frmZZMainframe::evaluatorNeeded(QuintaroAnalysis&) {
    // Its load gives the grids their headers. A window unloaded while it was made left no data:
    // the run then loads the grids without it.
    loadSignalEvaluator(*this);
}

frmZZSignalEvaluator* frmZZMainframe::shownEvaluator() {
    if (!Forms::isLoaded<frmZZSignalEvaluator>()) return nullptr;
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
    return se.shows(*this) ? &se : nullptr;
}

void frmZZMainframe::evaluatorMessage(const QString& text) {
    if (frmZZSignalEvaluator* se = shownEvaluator()) se->UserMessageSE(text);
}

void frmZZMainframe::countedEvaluatorMessage(const CountText& text) {
    if (frmZZSignalEvaluator* se = shownEvaluator()) se->UserMessageSE(text);
}

void frmZZMainframe::evaluatorProgress(int percent) {
    if (frmZZSignalEvaluator* se = shownEvaluator()) se->pbProgressBarSE->setValue(percent);
}

void frmZZMainframe::rankCommandEnabled(bool enabled) {
    if (frmZZSignalEvaluator* se = shownEvaluator()) se->cmdRank->setEnabled(enabled);
}

void frmZZMainframe::dailyAnalysisDisplayChanged() {
    // As the value labels: every file of a batch changes the read-outs, which nobody sees before
    // events run or the run ends.
    if (mainframe::runInProgress(*this) && messageListeners_ == 0) {
        dailyAnalysisWaiting_ = true;
        return;
    }
    showDailyAnalysisDisplay();
}

void frmZZMainframe::showDailyAnalysisDisplay() {
    dailyAnalysisWaiting_ = false;
    if (frmZZSignalEvaluator* se = shownEvaluator()) se->showDailyAnalysisDisplay();
}

void frmZZMainframe::enterTicker(const QString& ticker) {
    show();
    txtTickerName->setText(ticker);
}

bool frmZZMainframe::goForOne() {
    cmdGoForOne_Click();
    return true;
}

void frmZZMainframe::clearBatchStop() {
    // The focus list may be unloaded while events are pumped: it is looked up at every use.
    focusListOf(*this).StopProcessFocusForm = 0;
}

bool frmZZMainframe::batchStopRequested() {
    return focusListOf(*this).StopProcessFocusForm == -1;
}

void frmZZMainframe::exportFocusList() {
    focusListOf(*this).automaticExport();
}

void frmZZMainframe::batchProgress(int file, int count, const QString& fileName) {
    labelSizes_.setHolding(true);
    // The bar fills with the files done; its text names the one in work.
    pbGoForAll->setRange(0, std::max(count, 1));
    pbGoForAll->setValue(file - 1);
    pbGoForAll->setFormat("File " + QString::number(file) + " of " + QString::number(count) + ": " +
                          fileName);
}

void frmZZMainframe::batchFinished(int analysed, int count, bool stopped, int skipped) {
    labelSizes_.setHolding(false);
    pbGoForAll->setRange(0, std::max(count, 1));
    pbGoForAll->setValue(analysed);
    pbGoForAll->setFormat(stopped ? mainframe::batchStoppedText(analysed, count)
                                  : mainframe::batchDoneText(analysed, count, skipped));
}

void frmZZMainframe::walkForwardProgress(int day, int count, double date) {
    pbGoForAll->setRange(0, std::max(count, 1));
    pbGoForAll->setValue(day - 1);
    // The status line changes with every step of the run: the bar keeps the hint for the whole walk.
    const QString wholeFile =
        ManualPredictionDateOnOff != 1 ? QStringLiteral(" (End Chart Date off: whole file)") : QString();
    pbGoForAll->setFormat("Walk forward day " + QString::number(day) + " of " + QString::number(count) +
                          ": " + vb::dateText(date) + wholeFile);
}

void frmZZMainframe::walkForwardFinished(int ran, int count, bool stopped) {
    pbGoForAll->setRange(0, std::max(count, 1));
    pbGoForAll->setValue(ran);
    pbGoForAll->setFormat(stopped ? mainframe::walkForwardStoppedText(ran, count)
                                  : QString::number(ran) + " of " + QString::number(count) +
                                        " walk forward days analysed");
}

// ---- small services ----

void frmZZMainframe::SetToolTipText(QWidget& control, const QString& text) {
    control.setToolTip(text);
}

void frmZZMainframe::fixedDefaultsApplied() {
    game::tradingGameOf(*this).resetButtons();
    ToolBoardSSTab1->setCurrentIndex(1);
    HScroll1->setPageStep(20);
    HScroll2->setPageStep(20);
    SetToolTipText(*FileListerBox, vb::str(fileListerBox.listCount()) + " Files");
}

void joinProgramAnalysisWindow() {
    QuintaroAnalysis::setProgramAnalysisAccess(
        []() -> QuintaroAnalysis& { return Forms::get<frmZZMainframe>(); },
        []() -> QuintaroAnalysis* {
            return Forms::isLoaded<frmZZMainframe>() ? &Forms::get<frmZZMainframe>() : nullptr;
        });
}
