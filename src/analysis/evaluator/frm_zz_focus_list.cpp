/*
 * The Focus List window: one tab holds the list grid, one the path and signal-filter settings, one
 * the other options, and below them sit action buttons, a progress bar and a message line. Its
 * settings live on the attached analysis window, which is reached only through mainframe(); that
 * checks the window's lifetime and posts a message when it is gone. One RunGuard serializes the
 * window's tasks: each task takes a Scope and is refused while another task holds it, and Stop
 * Process, an ending control and the close button all act through that same guard. An export path
 * must be confirmed once, by the question dialog or by Set, before automatic exports will write to
 * it.
 */
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluator/analysis_gone.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

frmZZFocusList::frmZZFocusList() {
    setObjectName("frmZZFocusList");
    setWindowTitle("Focus List");

    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    auto* listTab = new QWidget;
    // The view is built over the member grid MSFGFocusList, which every handler below works on.
    auto* grid = named(new FlexGridView(MSFGFocusList, listTab), "MSFGFocusList");
    (new QVBoxLayout(listTab))->addWidget(grid);
    SSTab1->addTab(listTab, "Focus List");

    auto* settingsTab = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settingsTab);
    auto* paths = named(new QGroupBox("Path Settings", settingsTab), "frePathSettings");
    auto* pathForm = new QFormLayout(paths);
    // Builds one labelled row of a text box and its "Set" button, and hands both widgets back
    // through the reference parameters so the member pointers are set before the connects below
    // use them.
    const auto nameRow = [&](const char* label, const char* boxName, const char* buttonName, QLineEdit*& box,
                             QPushButton*& button) {
        box = named(new QLineEdit(paths), boxName);
        button = named(new QPushButton("Set", paths), buttonName);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(button);
        pathForm->addRow(QString::fromLatin1(label), row);
    };
    nameRow("Import File Name", "txtFocusImportFileName", "cmdSetImportPathFileName", txtFocusImportFileName,
            cmdSetImportPathFileName);
    nameRow("Export File Name for Focus List", "txtFocusExportFileName", "cmdSetExportPathFileName",
            txtFocusExportFileName, cmdSetExportPathFileName);
    cmdImport = named(new QPushButton("Import", paths), "cmdImport");
    cmdExportFocusList = named(new QPushButton("Export", paths), "cmdExportFocusList");
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(cmdImport);
    fileButtons->addWidget(cmdExportFocusList);
    pathForm->addRow(fileButtons);
    chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis =
        named(new QCheckBox("Automaticly save Focus List results into Export File after analysis", paths),
              "chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis");
    pathForm->addRow(chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis);
    settingsLayout->addWidget(paths);
    auto* signalFilter = named(new QGroupBox("Signal Filter", settingsTab), "freSignalFilter");
    auto* filterForm = new QFormLayout(signalFilter);
    txtIncludeTradingSignalsInThePastXPeriodes =
        named(new QLineEdit(signalFilter), "txtIncludeTradingSignalsInThePastXPeriodes");
    filterForm->addRow("Include all trading signals in the past x trading periods",
                       txtIncludeTradingSignalsInThePastXPeriodes);
    settingsLayout->addWidget(signalFilter);
    SSTab1->addTab(settingsTab, "Operational Settings");

    auto* otherTab = new QWidget;
    auto* otherLayout = new QVBoxLayout(otherTab);
    chkHideFocusListDuringOperation =
        named(new QCheckBox("Hide Focus List during operation", otherTab), "chkHideFocusListDuringOperation");
    cmdSaveSettings = named(new QPushButton("Save Settings", otherTab), "cmdSaveSettings");
    otherLayout->addWidget(chkHideFocusListDuringOperation);
    otherLayout->addWidget(cmdSaveSettings);
    SSTab1->addTab(otherTab, "Other");
    layout->addWidget(SSTab1);

    const auto button = [this](const char* caption, const char* name) {
        return named(new QPushButton(QString::fromLatin1(caption), this), name);
    };
    cmdRank = button("Rank (c)", "cmdRank");
    cmdRankReset = button("Reset Rank", "cmdRankReset");
    cmdStopProcess = button("Stop Process", "cmdStopProcess");
    cmdFLGoForAll = button("&GO ... for all", "cmdFLGoForAll");
    cmdClearFocusList = button("Clear Focus List", "cmdClearFocusList");
    // Cancel empties the list as well, once a task in hand has stopped.
    cmdCloseFocusList = StandardCommands(this).make(StandardCommand::Cancel, "cmdCloseFocusList",
                                                    {.action = [this] { cmdCloseFocusList_Click(); }});
    layout->addLayout(platform::buttonRow(
        {cmdRank, cmdRankReset, cmdStopProcess, cmdFLGoForAll, cmdClearFocusList, cmdCloseFocusList}));
    pbProgressBar = named(new QProgressBar(this), "pbProgressBar");
    pbProgressBar->setRange(0, 100);
    pbProgressBar->setValue(0);
    layout->addWidget(pbProgressBar);
    lblUserMsgFocusList = named(new QLabel("No Message - System Ready", this), "lblUserMsgFocusList");
    layout->addWidget(lblUserMsgFocusList);

    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cell) { MSFGFocusList_DblClick(cell.row(), cell.column()); });
    connect(cmdExportFocusList, &QPushButton::clicked, this, [this] { cmdExportFocusList_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdSetExportPathFileName, &QPushButton::clicked, this,
            [this] { cmdSetExportPathFileName_Click(); });
    connect(cmdSetImportPathFileName, &QPushButton::clicked, this,
            [this] { cmdSetImportPathFileName_Click(); });
    connect(cmdRank, &QPushButton::clicked, this, [this] { cmdRank_Click(); });
    connect(cmdRankReset, &QPushButton::clicked, this, [this] { cmdRankReset_Click(); });
    // Only sets the flag to -1; within this window only the constructor sets it to 0.
    connect(cmdStopProcess, &QPushButton::clicked, this, [this] { StopProcessFocusForm = -1; });
    connect(cmdFLGoForAll, &QPushButton::clicked, this, [this] { cmdFLGoForAll_Click(); });
    connect(cmdClearFocusList, &QPushButton::clicked, this, [this] { cmdClearFocusList_Click(); });
    connect(cmdSaveSettings, &QPushButton::clicked, this, [this] {
        if (QuintaroAnalysis* mf = mainframe()) SaveSettingQuintaroCalculation(*mf);
    });
    // The analysis window keeps these options as 1 or 0 rather than as bools; showSettings
    // compares them against 1.
    connect(chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis, &QCheckBox::clicked, this,
            [this](bool on) {
                if (QuintaroAnalysis* mf = mainframe())
                    mf->AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis = on ? 1 : 0;
            });
    connect(chkHideFocusListDuringOperation, &QCheckBox::clicked, this, [this](bool on) {
        if (QuintaroAnalysis* mf = mainframe()) mf->HideFocusListDuringOperation = on ? 1 : 0;
    });
    // textEdited fires only on the user's typing, not on setText from showSettings. Text that is
    // not a number is ignored, and the setting keeps its last value.
    connect(txtIncludeTradingSignalsInThePastXPeriodes, &QLineEdit::textEdited, this,
            [this](const QString& text) {
                bool ok = false;
                const double periods = vb::toNumber(text, &ok);
                if (!ok) return;
                if (QuintaroAnalysis* mf = mainframe()) mf->IncludeTradingSignalsInThePastXPeriodes = periods;
            });

    // An ending control stops a batch started here after the file in work, as Stop Process does.
    guard.onStop = [this] { StopProcessFocusForm = -1; };

    // Load.
    SSTab1->setCurrentIndex(0);
    StopProcessFocusForm = 0;
}

// Fills the boxes from the analysis window; a flag other than 1 leaves its box unchecked.
// focusListOf calls this only when the form is first loaded.
void frmZZFocusList::showSettings() {
    const QuintaroAnalysis* analysis = mainframe();
    if (!analysis) return;
    const QuintaroAnalysis& mf = *analysis;
    chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis->setChecked(
        mf.AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis == 1);
    chkHideFocusListDuringOperation->setChecked(mf.HideFocusListDuringOperation == 1);
    txtIncludeTradingSignalsInThePastXPeriodes->setText(vb::cstr(mf.IncludeTradingSignalsInThePastXPeriodes));
    txtFocusImportFileName->setText(mf.FocusImportFileName);
    txtFocusExportFileName->setText(mf.FocusExportFileName);
}

// A null analysis leaves an empty weak pointer, which counts as expired, so mainframe() then
// refuses on every call.
void frmZZFocusList::attachMainframe(QuintaroAnalysis* analysis) {
    analysis_ = analysis;
    analysisLifetime_ = analysis ? analysis->lifetime() : std::weak_ptr<const void>();
}

// Hands out the raw pointer only while the lifetime token lives. Otherwise it posts the gone text
// and returns null, which every caller checks before it touches settings.
QuintaroAnalysis* frmZZFocusList::mainframe() {
    if (!analysisLifetime_.expired()) return analysis_;
    refuse(*this, &frmZZFocusList::UserMsgFocusList, evaluator::analysisGoneText());
    return nullptr;
}

// Also emits messageShown, so listeners outside the window see every message.
void frmZZFocusList::UserMsgFocusList(const QString& Text) {
    lblUserMsgFocusList->setText(Text);
    emit messageShown(Text);
}

// Bundles the message line, the progress bar, the event pump and the guard's stop request for the
// focuslist file functions.
focuslist::Reporting frmZZFocusList::reporting() {
    return {[this](const QString& text) { UserMsgFocusList(text); },
            [this](int percent) { pbProgressBar->setValue(percent); }, [] { platform::pumpEvents(); },
            [this] { return guard.stopRequested(); }};
}

// A Scope that converts to false did not get the guard because another task holds it; the busy
// text is then posted and true returned.
bool frmZZFocusList::refusedWhileBusy(const platform::RunGuard::Scope& run) {
    if (run) return false;
    refuse(*this, &frmZZFocusList::UserMsgFocusList,
           QStringLiteral("The focus list is busy. Wait until its task has completed."));
    return true;
}

void frmZZFocusList::GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text) {
    Grid.setRow(Row);
    Grid.setCol(Col);
    Text = Grid.text(Row, Col);
}

// The column is checked first, so even a header double-click outside the columns is refused, with
// a beep if the launcher's setting asks for one. Row 0, or a negative row, sorts; a data row
// becomes the current row before its ticker is started.
void frmZZFocusList::MSFGFocusList_DblClick(int mouseRow, int mouseCol) {
    if (mouseCol < 0 || mouseCol >= MSFGFocusList.cols()) {
        return refuse(*this, &frmZZFocusList::UserMsgFocusList,
                      QStringLiteral("Error In Sorting Process - Check Data"),
                      launcherServices().ErrorBeepOnOff);
    }
    if (mouseRow <= 0) {
        headerSort_.sortBy(MSFGFocusList, mouseCol);
        return;
    }
    MSFGFocusList.setRow(mouseRow);
    StartTickerFromFocusList(mouseCol);
}

void frmZZFocusList::StartTickerFromFocusList(int Column) {
    // The guard is held for the whole start, and a running analysis refuses as well, so the ticker
    // changes only when nothing is running.
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    QuintaroAnalysis* analysis = mainframe();
    if (!analysis) return;
    QuintaroAnalysis& mf = *analysis;
    // Typing into the ticker box during a run would change the running file's name.
    if (mainframe::refuseWhileRunning(mf)) return;
    // Column 0 holds the symbol. The cursor is moved there to read it and is put back on the
    // clicked column on both paths after the symbol check.
    MSFGFocusList.setCol(0);
    const QString symbol = MSFGFocusList.text(MSFGFocusList.row(), 0);
    // The symbol becomes a file name inside the price-data folder: only a bare name may.
    if (!mainframe::isBareFileName(symbol)) {
        refuse(*this, &frmZZFocusList::UserMsgFocusList, mainframe::refusedFileNameText(symbol));
        MSFGFocusList.setCol(Column);
        return;
    }
    // The ticker is entered before the single run starts, so the run works on this symbol.
    mf.reporter().enterTicker(symbol);
    mf.reporter().goForOne();
    MSFGFocusList.setCol(Column);
}

void frmZZFocusList::cmdRank_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    // cmdRank is disabled while the rows are walked and enabled again even after a stop, because
    // rankRows simply returns.
    cmdRank->setEnabled(false);
    focuslist::rankRows(
        MSFGFocusList, [] { platform::pumpEvents(); }, [this] { return guard.stopRequested(); });
    cmdRank->setEnabled(true);
}

void frmZZFocusList::cmdRankReset_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    cmdRank->setEnabled(false);
    focuslist::resetRanks(
        MSFGFocusList, [] { platform::pumpEvents(); }, [this] { return guard.stopRequested(); });
    cmdRank->setEnabled(true);
}

void frmZZFocusList::cmdFLGoForAll_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    // exportTo reads this flag. While this batch holds the guard, an export asked from inside it
    // would otherwise be refused as busy. The flag is cleared once GoForAllMainControl returns.
    ownBatchRunning_ = true;
    mainframe::GoForAllMainControl(*mf);
    ownBatchRunning_ = false;
}

void frmZZFocusList::cmdClearFocusList_Click() {
    focuslist::clearFocusList(MSFGFocusList);
}

void frmZZFocusList::cmdCloseFocusList_Click() {
    // A task in hand is stopped first; the list is emptied once it has returned.
    guard.whenIdle([this] {
        cmdClearFocusList_Click();
        Forms::unload<frmZZFocusList>();
    });
}

void frmZZFocusList::cmdImport_Click() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    const QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    // The import reads the file named in the setting, not whatever is typed in the box.
    focuslist::importFocusList(MSFGFocusList, mf->FocusImportFileName, reporting());
}

bool frmZZFocusList::exportTo(const QString& fileName) {
    // The flag is read before the Scope is taken. Inside the window's own batch the Scope fails
    // because cmdFLGoForAll holds the guard, and the export goes ahead anyway.
    const bool insideOwnBatch = ownBatchRunning_;
    const platform::RunGuard::Scope run(guard);
    if (!insideOwnBatch && refusedWhileBusy(run)) return false;
    return focuslist::exportFocusList(MSFGFocusList, fileName, reporting());
}

namespace {
// The text that stands for "no export file yet": the setting's default and the box's first text.
bool isExportPlaceholder(const QString& name) {
    // The placeholder is exactly 20 characters long, so any name that begins with it counts, such
    // as "Set Export File Name here".
    return name.left(20) == "Set Export File Name";
}

// A name without a folder lies in the program folder, where its "Set" dialog starts, never in
// whatever folder the program runs in.
QString exportPath(const QString& name) {
    // For example, "list.csv" becomes the program folder joined with "/list.csv", with any "." and
    // ".." parts resolved by cleanPath.
    if (platform::isAbsolutePath(name)) return name;
    return QDir::cleanPath(platform::programFolder() + '/' + name);
}
} // namespace

void frmZZFocusList::cmdExportFocusList_Click() {
    // The box is checked first, so a box still showing the placeholder refuses even when the
    // setting names a file.
    if (isExportPlaceholder(txtFocusExportFileName->text())) {
        return refuse(*this, &frmZZFocusList::UserMsgFocusList, "No export file specifyed");
    }
    QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    // A name typed into the box is the trader's choice, as one taken with "Set" is; otherwise the
    // setting names the file.
    const bool typed = txtFocusExportFileName->isModified();
    // Qt marks the box modified only on user edits, and setText clears the mark.
    const QString name = typed ? txtFocusExportFileName->text().trimmed() : mf->FocusExportFileName;
    // An empty or placeholder typed name puts the setting's name back into the box.
    if (name.isEmpty() || isExportPlaceholder(name)) {
        txtFocusExportFileName->setText(mf->FocusExportFileName);
        return refuse(*this, &frmZZFocusList::UserMsgFocusList, "No export file specifyed");
    }
    // Example: with the setting "fl.csv" and the box untouched, file is fl.csv in the program
    // folder. The first click asks, a Yes stores it in confirmedExportFile_, and later clicks
    // export without asking.
    const QString file = exportPath(name);
    if (file != confirmedExportFile_) {
        // A typed name, or one that came from a loaded profile: show where it goes and ask once. A
        // typed name stays the trader's own until it is confirmed.
        txtFocusExportFileName->setText(file);
        // setText has just cleared the modified mark, so it is put back, and after a cancel the
        // typed name is still read from the box the next time.
        txtFocusExportFileName->setModified(typed);
        if (dialogs().messageBox("Export the focus list to " + file + " ?", MsgButtons::YesNo,
                                 MsgIcon::Question, "Focus List") != MsgAnswer::Yes) {
            UserMsgFocusList(QStringLiteral("Export cancelled - System Ready"));
            return;
        }
        // The dialog lets events through: the analysis window may have been closed meanwhile.
        mf = mainframe();
        if (!mf) return;
        confirmedExportFile_ = file;
    }
    // Confirmed, the typed name becomes the setting, as a name taken with "Set" does.
    if (typed) {
        // Only a typed name changes the setting, and only after it was confirmed here or earlier.
        mf->FocusExportFileName = file;
        txtFocusExportFileName->setText(file);
    }
    exportTo(file);
}

// Runs without a user to ask, so it never opens the question dialog. It writes only to a path
// already confirmed; otherwise it shows the resolved path in the box and refuses.
void frmZZFocusList::automaticExport() {
    const QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    if (isExportPlaceholder(mf->FocusExportFileName)) {
        return refuse(*this, &frmZZFocusList::UserMsgFocusList, "No export file specifyed");
    }
    const QString file = exportPath(mf->FocusExportFileName);
    if (file != confirmedExportFile_) {
        txtFocusExportFileName->setText(file);
        return refuse(*this, &frmZZFocusList::UserMsgFocusList,
                      "Focus list not exported. Confirm the export file " + file +
                          " with Set or Export once - System Ready");
    }
    exportTo(file);
}

// A name taken with Set counts as confirmed: the setting, the box and the confirmed file all get
// it, so automatic exports write there without a question.
void frmZZFocusList::setExportFileName(const QString& fileName) {
    QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    mf->FocusExportFileName = fileName;
    txtFocusExportFileName->setText(fileName);
    confirmedExportFile_ = fileName;
}

// CommonDialogMainControl fills file with the choice. An empty answer posts noneText and is
// returned as it is.
QString frmZZFocusList::chooseListFile(const QString& title, const QString& message, const QString& current,
                                       const QString& noneText, int dialogKind) {
    LauncherServices& launcher = launcherServices();
    QString file;
    launcher.CommonDialogMainControl(launcher.dlgCommonDialog1, true, message, title, current, QString(),
                                     dialogKind, file);
    if (file.isEmpty()) refuse(*this, &frmZZFocusList::UserMsgFocusList, noneText);
    return file;
}

void frmZZFocusList::cmdSetExportPathFileName_Click() {
    const QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    const QString file = chooseListFile(
        "Select Export File Name", "Select Export Path And File Name or Create New File. Click Open",
        mf->FocusExportFileName, "No Export File Name Selected", dialog_kind::SelectOrCreate);
    if (!file.isEmpty()) setExportFileName(file);
}

void frmZZFocusList::cmdSetImportPathFileName_Click() {
    const QuintaroAnalysis* shown = mainframe();
    if (!shown) return;
    const QString file = chooseListFile(
        "Select Import File Name", "Select Import Path And File Name or Create New File. Click Open",
        shown->FocusImportFileName, "No Import File Name Selected", dialog_kind::SelectOrName);
    if (file.isEmpty()) return;
    // The dialog lets events through: the analysis window may have been closed meanwhile.
    QuintaroAnalysis* mf = mainframe();
    if (!mf) return;
    mf->FocusImportFileName = file;
    txtFocusImportFileName->setText(file);
}

// Forms::get loads the form when it is not loaded yet. The analysis window is attached on every
// call, so the form follows the latest caller, but its boxes are filled only on the first load.
frmZZFocusList& focusListOf(QuintaroAnalysis& mf) {
    const bool fresh = !Forms::isLoaded<frmZZFocusList>();
    frmZZFocusList& fl = Forms::get<frmZZFocusList>();
    fl.attachMainframe(&mf);
    // The load shows the settings of the analysis window it belongs to.
    if (fresh) fl.showSettings();
    return fl;
}
