/*
 * Builds the market viewer window over its MarketViewer model, wires each control to a model
 * operation, and redraws the affected widgets whenever the model reports a change through
 * onChange. Scan, export, import, rank and rank reset run inside a RunGuard scope; every other
 * button calls the model directly. Progress and summary changes are gathered into one zero-delay
 * timer callback instead of being painted one by one. The syncing_ flag, together with signal
 * blockers, keeps values the model pushes into widgets from being sent straight back to it.
 * Geometry is recomputed on every resize by converting pixels to twips for marketViewerResize and
 * back.
 */
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "common/launcher_services.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fixed height of the top panel; the tab widget always starts at this y, so the panel and the tabs
// never overlap.
constexpr int kTopPanelHeightPx = 210;
// Offset of the grid inside its tab page. applyResizeRule also adds it below the tab bar to get
// the grid's top.
constexpr int kGridMarginPx = 4;

// A text box whose click opens the file browser at its folder (its text is never read back).
class BrowseLineEdit : public QLineEdit {
public:
    explicit BrowseLineEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
    // The base handler runs first so the click still places the cursor; the browser then opens at
    // whatever the box shows at that moment.
    void mousePressEvent(QMouseEvent* event) override {
        QLineEdit::mousePressEvent(event);
        launcherServices().BrowseDelMovFolder(text());
    }
};

// Creates a push button with a Latin-1 caption, parented to the given widget, and passes it
// through named with the object name.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return named(new QPushButton(QString::fromLatin1(caption), parent), name);
}

} // namespace

// The order matters. Widgets exist before connectControls wires them, and the callbacks are set
// before StartUp so any change it reports reaches refresh. The loop then redraws every change kind
// except FileList, which refresh ignores, so the widgets match the model even if StartUp reported
// nothing.
frmPelmoraMarketViewer::frmPelmoraMarketViewer() {
    setObjectName("frmPelmoraMarketViewer");
    setWindowTitle("pelmoraMarketViewer");
    resize(1100, 760);
    buildControls();
    connectControls();
    viewer.onChange = [this](MarketViewer::Change c) { refresh(c); };
    // Each hand-off shows the other window (loading it on first use) and passes it the chart path
    // or the stock name.
    viewer.openQuickChart = [](const QString& path) { viewers::showQuickChart().OutsideChartLoadMain(path); };
    viewer.openStockInfo = [](const QString& name) { viewers::showStockInfo().cmdOutSideStartSearch(name); };
    viewer.StartUp();
    for (MarketViewer::Change c :
         {MarketViewer::Change::Controls, MarketViewer::Change::Progress, MarketViewer::Change::Summary,
          MarketViewer::Change::Components, MarketViewer::Change::Settings, MarketViewer::Change::ProfilePath,
          MarketViewer::Change::Message})
        refresh(c);
}

// The callbacks capture this, so they are cleared before the viewer member is destroyed along with
// the window.
frmPelmoraMarketViewer::~frmPelmoraMarketViewer() {
    viewer.onChange = nullptr;
    viewer.openQuickChart = nullptr;
    viewer.openStockInfo = nullptr;
}

// The grid page has no layout. The grid view is bound to viewer.grid, placed at the margin by hand
// and sized only by applyResizeRule. That rule runs last because it needs topPanel_ and SSTab1 to
// exist, and it gives them a geometry before the first resize event.
void frmPelmoraMarketViewer::buildControls() {
    topPanel_ = buildTopPanel();
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    gridPage_ = new QWidget(SSTab1);
    MSFGpelmoraMarketViewer = named(new FlexGridView(viewer.grid, gridPage_), "MSFGpelmoraMarketViewer");
    MSFGpelmoraMarketViewer->move(kGridMarginPx, kGridMarginPx);
    SSTab1->addTab(gridPage_, QStringLiteral("Market Viewer"));
    SSTab1->addTab(buildSettingsPage(), QStringLiteral("Settings"));
    SSTab1->addTab(buildComponentsPage(), QStringLiteral("Grid Components"));
    applyResizeRule();
}

QWidget* frmPelmoraMarketViewer::buildTopPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    // The left column takes 3 parts of the panel's width and the output monitor 2.
    auto* left = new QVBoxLayout;
    cmdLoadData = button(panel, "cmdLoadData", "Load Data");
    cmdStopProcess = button(panel, "cmdStopProcess", "Stop Process");
    cmdExport = button(panel, "cmdExport", "Export");
    cmdImport = button(panel, "cmdImport", "Import");
    cmdRank = button(panel, "cmdRank", "Rank (c)");
    cmdRankReset = button(panel, "cmdRankReset", "Reset Rank");
    left->addLayout(
        platform::buttonRow({cmdLoadData, cmdStopProcess, cmdExport, cmdImport, cmdRank, cmdRankReset}));
    auto* handOffRow = new QHBoxLayout;
    cmdStartTickerWithPelmoraQuickStart = button(panel, "cmdStartTickerWithPelmoraQuickStart", "Quick Chart");
    cmdStartTickerWithPelmoraInfo = button(panel, "cmdStartTickerWithPelmoraInfo", "pelmoraInfo");
    chkAutoStartConverterOnStartUp =
        named(new QCheckBox(QStringLiteral("Auto Mode"), panel), "chkAutoStartConverterOnStartUp");
    handOffRow->addWidget(cmdStartTickerWithPelmoraQuickStart);
    handOffRow->addWidget(cmdStartTickerWithPelmoraInfo);
    handOffRow->addWidget(chkAutoStartConverterOnStartUp);
    handOffRow->addStretch(1);
    left->addLayout(handOffRow);
    auto* progressRow = new QHBoxLayout;
    pbProgressBarVMV = named(new QProgressBar(panel), "pbProgressBarVMV");
    pbProgressBarVMV->setRange(0, 100);
    // The label starts with the model's caption. Its minimum width fits the widest caption plus 8
    // pixels, so the progress row does not shift as the text changes.
    lblProgressInProzentVMV = named(new QLabel(viewer.progressCaption, panel), "lblProgressInProzentVMV");
    lblProgressInProzentVMV->setMinimumWidth(
        lblProgressInProzentVMV->fontMetrics().horizontalAdvance(QStringLiteral("Progress : 100.00%")) + 8);
    progressRow->addWidget(pbProgressBarVMV, 1);
    progressRow->addWidget(lblProgressInProzentVMV);
    left->addLayout(progressRow);
    lblUserMessageVMV = named(new StatusLineLabel(viewer.message, panel), "lblUserMessageVMV");
    left->addWidget(lblUserMessageVMV, 1);
    const StandardCommands commands(this, panel);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdpelmoraMarketViewerAbout = commands.make(StandardCommand::About, "cmdpelmoraMarketViewerAbout",
                                                {.caption = "About, Disclaimer, (c)"});
    // Cancel closes the window (as its close box does) before it unloads it.
    cmdCancel = commands.make(StandardCommand::Cancel, "cmdCancel", {.before = [this] { close(); }});
    cmdCloseAllVMV = commands.make(StandardCommand::CloseAll, "cmdCloseAllVMV");
    left->addLayout(platform::buttonRow({cmdHelp, cmdpelmoraMarketViewerAbout, cmdCancel, cmdCloseAllVMV}));
    layout->addLayout(left, 3);

    // Read-only; only showRunDisplay fills it, from viewer.summaryText.
    auto* monitorBox = new QGroupBox(QStringLiteral("Composite Output Monitor"), panel);
    auto* monitorLayout = new QVBoxLayout(monitorBox);
    txtCompositeOutputMonitor = named(new QPlainTextEdit(monitorBox), "txtCompositeOutputMonitor");
    txtCompositeOutputMonitor->setReadOnly(true);
    monitorLayout->addWidget(txtCompositeOutputMonitor);
    layout->addWidget(monitorBox, 2);
    return panel;
}

QWidget* frmPelmoraMarketViewer::buildSettingsPage() {
    auto* page = new QWidget(SSTab1);
    auto* layout = new QVBoxLayout(page);

    auto* profile = new QGroupBox(QStringLiteral("PelmoraMarketViewer Setting Profile"), page);
    auto* profileLayout = new QGridLayout(profile);
    txtSettingProfileVMV = named(new QLineEdit(profile), "txtSettingProfileVMV");
    cmdSaveSettingsVMV = button(profile, "cmdSaveSettingsVMV", "Save Settings");
    cmdLoadSettingsPLM = button(profile, "cmdLoadSettingsPLM", "Load Settings");
    cmdLoadDefaultSettingsVMV = button(profile, "cmdLoadDefaultSettingsVMV", "Load Defaults");
    cmdSelectActiveProfileVMV = button(profile, "cmdSelectActiveProfileVMV", "Select Active Profile");
    profileLayout->addWidget(txtSettingProfileVMV, 0, 0, 1, 4);
    profileLayout->addWidget(cmdSaveSettingsVMV, 1, 0);
    profileLayout->addWidget(cmdLoadSettingsPLM, 1, 1);
    profileLayout->addWidget(cmdLoadDefaultSettingsVMV, 1, 2);
    profileLayout->addWidget(cmdSelectActiveProfileVMV, 1, 3);
    layout->addWidget(profile);

    auto* source = new QGroupBox(QStringLiteral("Data Source for Market Viewer"), page);
    auto* sourceLayout = new QGridLayout(source);
    txtPelmoraMarketViewerHistoricDataFolder =
        named(new BrowseLineEdit(source), "txtPelmoraMarketViewerHistoricDataFolder");
    cmdSetHistoricDataFolder = button(source, "cmdSetHistoricDataFolder", "Select Path");
    // Editable, so both a typed pattern and a picked entry reach the model through
    // currentTextChanged.
    txtFileExtensionPelmoraMarketViewer = named(new QComboBox(source), "txtFileExtensionPelmoraMarketViewer");
    txtFileExtensionPelmoraMarketViewer->setEditable(true);
    txtFileExtensionPelmoraMarketViewer->addItems(
        {"*.csv", "*.txt", "*.prn", "*.xls", "*.doc", "*.dat", "*.wks", "*.xlb", "*.bak", "*.*"});
    // The view takes viewer.fileList directly; refresh does nothing on a FileList change.
    flbInputPelmoraMarketViewer =
        named(new FileListBoxView(viewer.fileList, source), "flbInputPelmoraMarketViewer");
    sourceLayout->addWidget(txtPelmoraMarketViewerHistoricDataFolder, 0, 0);
    sourceLayout->addWidget(cmdSetHistoricDataFolder, 0, 1);
    sourceLayout->addWidget(txtFileExtensionPelmoraMarketViewer, 1, 0, 1, 2);
    sourceLayout->addWidget(flbInputPelmoraMarketViewer, 2, 0, 1, 2);
    layout->addWidget(source, 1);

    auto* paths = new QGroupBox(QStringLiteral("Path Settings"), page);
    auto* pathsLayout = new QGridLayout(paths);
    txtExportFileName = named(new BrowseLineEdit(paths), "txtExportFileName");
    txtImportFileName = named(new BrowseLineEdit(paths), "txtImportFileName");
    cmdSetExportPathFileName = button(paths, "cmdSetExportPathFileName", "Set");
    cmdSetImportPathFileName = button(paths, "cmdSetImportPathFileName", "Set");
    pathsLayout->addWidget(new QLabel(QStringLiteral("Export"), paths), 0, 0);
    pathsLayout->addWidget(txtExportFileName, 0, 1);
    pathsLayout->addWidget(cmdSetExportPathFileName, 0, 2);
    pathsLayout->addWidget(new QLabel(QStringLiteral("Import"), paths), 1, 0);
    pathsLayout->addWidget(txtImportFileName, 1, 1);
    pathsLayout->addWidget(cmdSetImportPathFileName, 1, 2);
    layout->addWidget(paths);
    return page;
}

QWidget* frmPelmoraMarketViewer::buildComponentsPage() {
    auto* page = new QWidget(SSTab1);
    // Column 0 holds the available components, column 2 the active ones, and the button column
    // sits between them in column 1.
    auto* layout = new QGridLayout(page);
    lstGridComponenten = named(new QListWidget(page), "lstGridComponenten");
    lstActiveGridComponenten = named(new QListWidget(page), "lstActiveGridComponenten");
    lstGridComponenten->setSelectionMode(QAbstractItemView::MultiSelection);
    lstActiveGridComponenten->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(new QLabel(QStringLiteral("Grid Components"), page), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Active Grid Components"), page), 0, 2);
    layout->addWidget(lstGridComponenten, 1, 0);
    layout->addWidget(lstActiveGridComponenten, 1, 2);
    cmdAddToGrid = button(page, "cmdAddToGrid", "Add To Grid");
    cmdRemoveFromGrid = button(page, "cmdRemoveFromGrid", "Remove From Grid");
    cmdMoveUp = button(page, "cmdMoveUp", "Move Up");
    cmdMoveDown = button(page, "cmdMoveDown", "Move Down");
    cmdClearActiveGridComponets = button(page, "cmdClearActiveGridComponets", "Clear Active Grid Componets");
    cmdSelectAllGridComponets = button(page, "cmdSelectAllGridComponets", "Select All");
    cmdUnSelectAllGridComponets = button(page, "cmdUnSelectAllGridComponets", "Select None");
    QVBoxLayout* buttons = platform::buttonColumn({cmdAddToGrid, cmdRemoveFromGrid, cmdMoveUp, cmdMoveDown,
                                                   cmdClearActiveGridComponets, cmdSelectAllGridComponets,
                                                   cmdUnSelectAllGridComponets});
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    return page;
}

void frmPelmoraMarketViewer::connectControls() {
    MarketViewer& v = viewer;
    // The long operations hold the guard: the close box, or Close All from another window, stops a
    // scan or an export and the window goes once it has returned.
    guard.onStop = [&v] { v.StopProcessFlag = -1; };
    // Turns a MarketViewer member function into a slot. The click does nothing when the Scope
    // reports that it could not take the guard.
    const auto guarded = [this](void (MarketViewer::*operation)()) {
        return [this, operation] {
            {
                const platform::RunGuard::Scope run(guard);
                if (!run) return;
                (viewer.*operation)();
            }
            viewer.StopProcessFlag = 0; // a stop meant for an operation that did not look at it
        };
    };
    connect(cmdLoadData, &QPushButton::clicked, this, guarded(&MarketViewer::LoadData));
    // Not guarded, so a guarded operation that is running does not refuse it.
    connect(cmdStopProcess, &QPushButton::clicked, this, [&v] { v.StopProcess(); });
    connect(cmdExport, &QPushButton::clicked, this, guarded(&MarketViewer::Export));
    connect(cmdImport, &QPushButton::clicked, this, guarded(&MarketViewer::Import));
    connect(cmdRank, &QPushButton::clicked, this, guarded(&MarketViewer::Rank));
    connect(cmdRankReset, &QPushButton::clicked, this, guarded(&MarketViewer::ResetRank));
    connect(cmdStartTickerWithPelmoraQuickStart, &QPushButton::clicked, this,
            [this] { cmdStartTickerWithPelmoraQuickStart_Click(); });
    connect(cmdStartTickerWithPelmoraInfo, &QPushButton::clicked, this,
            [this] { cmdStartTickerWithPelmoraInfo_Click(); });
    connect(cmdSaveSettingsVMV, &QPushButton::clicked, this, [&v] { v.SaveMarketViewerSettings(); });
    connect(cmdLoadSettingsPLM, &QPushButton::clicked, this, [&v] { v.LoadSettings(); });
    connect(cmdLoadDefaultSettingsVMV, &QPushButton::clicked, this, [&v] { v.LoadMarketViewerDefaults(); });
    connect(cmdSelectActiveProfileVMV, &QPushButton::clicked, this,
            [&v] { v.SelectMarketViewerAutoLoadProfile(); });
    connect(cmdSetHistoricDataFolder, &QPushButton::clicked, this, [&v] { v.SelectPath(); });
    connect(cmdSetExportPathFileName, &QPushButton::clicked, this, [&v] { v.SetExportFileName(); });
    connect(cmdSetImportPathFileName, &QPushButton::clicked, this, [&v] { v.SetImportFileName(); });
    // showSettings calls setEditText, which fires this signal; syncing_ keeps the model's own
    // value from being written back to it.
    connect(txtFileExtensionPelmoraMarketViewer, &QComboBox::currentTextChanged, this,
            [this](const QString& text) {
                if (!syncing_) viewer.setFileExtension(text);
            });
    connect(cmdAddToGrid, &QPushButton::clicked, this, [&v] { v.AddToGrid(); });
    connect(cmdClearActiveGridComponets, &QPushButton::clicked, this,
            [&v] { v.ClearActiveGridComponents(); });
    connect(cmdSelectAllGridComponets, &QPushButton::clicked, this, [&v] { v.SelectAllListItems(true); });
    connect(cmdUnSelectAllGridComponets, &QPushButton::clicked, this, [&v] { v.SelectAllListItems(false); });
    // Copies the selected state of every row to the model by index, whichever row changed. While
    // showComponents rebuilds the list, syncing_ and its signal blockers skip this.
    connect(lstGridComponenten, &QListWidget::itemSelectionChanged, this, [this] {
        if (syncing_) return;
        for (int i = 0; i < lstGridComponenten->count(); ++i)
            viewer.setGridComponentSelected(i, lstGridComponenten->item(i)->isSelected());
    });
    // A single click only records the cell for the hand-off buttons.
    connect(MSFGpelmoraMarketViewer, &FlexGridView::cellClicked, this,
            [this](int row, int col) { setMouseCell(row, col); });
    // A click outside any cell gives an invalid index and is ignored. Otherwise the cell is
    // recorded and made the grid's current cell before GridDoubleClick runs; note that it takes
    // the column before the row.
    connect(MSFGpelmoraMarketViewer, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                if (!index.isValid()) return;
                setMouseCell(index.row(), index.column());
                viewer.grid.setRow(index.row());
                viewer.grid.setCol(index.column());
                viewer.GridDoubleClick(mouseCol_, mouseRow_);
            });
    // Every tab-bar click beeps; the tab still switches, since tabBarClicked does not stop that.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [] { platform::beep(); });
}

void frmPelmoraMarketViewer::setMouseCell(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
}

// Uses the cell last clicked or double-clicked (column first), then moves the grid's current
// column to it. Before any click both values are 0.
void frmPelmoraMarketViewer::cmdStartTickerWithPelmoraQuickStart_Click() {
    viewer.StartTickerWithQuickChart(mouseCol_, mouseRow_);
    viewer.grid.setCol(mouseCol_);
}

void frmPelmoraMarketViewer::cmdStartTickerWithPelmoraInfo_Click() {
    viewer.StartTickerPelmoraInfo(mouseCol_, mouseRow_);
    viewer.grid.setCol(mouseCol_);
}

// Message, Controls and ProfilePath are applied at once. Progress and Summary are deferred to a
// single posted repaint, and FileList needs no work here.
void frmPelmoraMarketViewer::refresh(MarketViewer::Change change) {
    switch (change) {
    case MarketViewer::Change::Message:
        lblUserMessageVMV->setText(viewer.message);
        break;
    // Only these seven buttons follow the model's flags; the rest keep whatever enabled state they
    // already have.
    case MarketViewer::Change::Controls: {
        const MarketViewer::Controls& c = viewer.controls;
        cmdLoadData->setEnabled(c.loadData);
        cmdCancel->setEnabled(c.cancel);
        cmdCloseAllVMV->setEnabled(c.closeAll);
        cmdExport->setEnabled(c.exportButton);
        cmdImport->setEnabled(c.import);
        cmdRank->setEnabled(c.rank);
        cmdStopProcess->setEnabled(c.stopProcess);
        break;
    }
    case MarketViewer::Change::Progress:
        scheduleRunDisplay(false, true);
        break;
    case MarketViewer::Change::Summary:
        scheduleRunDisplay(true, false);
        break;
    case MarketViewer::Change::Components:
        showComponents();
        break;
    case MarketViewer::Change::Settings:
        showSettings();
        break;
    case MarketViewer::Change::ProfilePath:
        txtSettingProfileVMV->setText(viewer.settingProfileText);
        break;
    case MarketViewer::Change::FileList:
        break;
    }
}

// The flags are ORed, so a request is never lost while a callback is pending, and at most one
// callback is posted at a time. Example: Progress and then Summary arrive before events run. The
// first call posts the timer, the second only sets summaryPending_, and one callback then paints
// both.
void frmPelmoraMarketViewer::scheduleRunDisplay(bool summary, bool progress) {
    summaryPending_ = summaryPending_ || summary;
    progressPending_ = progressPending_ || progress;
    if (displayPosted_) return;
    displayPosted_ = true;
    QTimer::singleShot(0, this, [this] { showRunDisplay(); });
}

void frmPelmoraMarketViewer::showRunDisplay() {
    // Cleared first, so a change reported during painting posts a new callback.
    displayPosted_ = false;
    if (progressPending_) {
        // Rounded half to even to a whole percent: 42.5 shows as 42 and 43.5 as 44.
        pbProgressBarVMV->setValue(static_cast<int>(vb::roundHalfEven(viewer.progress, 0)));
        lblProgressInProzentVMV->setText(viewer.progressCaption);
    }
    if (summaryPending_) txtCompositeOutputMonitor->setPlainText(viewer.summaryText);
    summaryPending_ = progressPending_ = false;
}

// Both syncing_ and the blockers keep these updates out of the selection handler. The available
// list is rebuilt only when its count differs from viewer.gridComponents; otherwise the existing
// items stay and only their selection is reapplied. viewer.gridComponentSelected and
// activeComponentSelected must have at least as many entries as their lists have rows.
void frmPelmoraMarketViewer::showComponents() {
    syncing_ = true;
    const QSignalBlocker blockA(lstGridComponenten);
    const QSignalBlocker blockB(lstActiveGridComponenten);
    if (lstGridComponenten->count() != viewer.gridComponents.size()) {
        lstGridComponenten->clear();
        lstGridComponenten->addItems(viewer.gridComponents);
    }
    for (int i = 0; i < lstGridComponenten->count(); ++i)
        lstGridComponenten->item(i)->setSelected(viewer.gridComponentSelected[static_cast<size_t>(i)]);
    // A negative cursor means none. NoUpdate moves the current row without changing the selection
    // just set.
    if (viewer.gridComponentsCursor >= 0)
        lstGridComponenten->setCurrentRow(viewer.gridComponentsCursor, QItemSelectionModel::NoUpdate);
    // Unlike the available list, the active list is always rebuilt.
    lstActiveGridComponenten->clear();
    lstActiveGridComponenten->addItems(viewer.activeComponents);
    for (int i = 0; i < lstActiveGridComponenten->count(); ++i)
        lstActiveGridComponenten->item(i)->setSelected(
            viewer.activeComponentSelected[static_cast<size_t>(i)]);
    cmdAddToGrid->setEnabled(viewer.addToGridEnabled);
    syncing_ = false;
}

void frmPelmoraMarketViewer::showSettings() {
    // Only the extension combo has a connected change signal; syncing_ stops it writing this value
    // back to the model.
    syncing_ = true;
    txtPelmoraMarketViewerHistoricDataFolder->setText(viewer.settings.historicDataFolder);
    txtFileExtensionPelmoraMarketViewer->setEditText(viewer.settings.fileExtension);
    txtExportFileName->setText(viewer.settings.exportFileName);
    txtImportFileName->setText(viewer.settings.importFileName);
    syncing_ = false;
}

// The top panel spans the full width at a fixed height, and the tabs start just below it at x = 3.
// The grid's top is the tab bar's hinted height plus the margin; for example, a 24 px tab bar
// gives 28 px. All four values go to marketViewerResize in twips and come back divided by
// kTwipsPerPixel. If it returns no sizes, the tabs and the grid keep their current geometry. The
// grid size is clamped at 0 so a very small window never gives it a negative size.
void frmPelmoraMarketViewer::applyResizeRule() {
    const int tabTop = kTopPanelHeightPx;
    topPanel_->setGeometry(0, 0, width(), tabTop);
    const int gridTop = SSTab1->tabBar()->sizeHint().height() + kGridMarginPx;
    const auto sizes = marketViewerResize(height() * kTwipsPerPixel, width() * kTwipsPerPixel,
                                          tabTop * kTwipsPerPixel, gridTop * kTwipsPerPixel);
    if (!sizes) return;
    SSTab1->setGeometry(3, tabTop, sizes->tabWidth / kTwipsPerPixel, sizes->tabHeight / kTwipsPerPixel);
    MSFGpelmoraMarketViewer->resize(std::max(sizes->gridWidth / kTwipsPerPixel, 0),
                                    std::max(sizes->gridHeight / kTwipsPerPixel, 0));
}

// The base handler runs first, then the layout rule is applied to the new width and height.
void frmPelmoraMarketViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyResizeRule();
}

namespace viewers {
// Forms::get returns the window instance; show and raise bring it to the front. The reference is
// returned so callers can drive the window directly.
frmPelmoraMarketViewer& showMarketViewer() {
    auto& w = Forms::get<frmPelmoraMarketViewer>();
    w.show();
    w.raise();
    return w;
}
} // namespace viewers
