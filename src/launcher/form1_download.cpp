// The launcher window's download buttons, its side of a download run, and the program choice of
// the after-download automation.
#include "common/launcher_services.h"
#include "launcher/after_download.h"
#include "launcher/download_run.h"
#include "launcher/form1.h"
#include "launcher/launcher_operation.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/quote_request.h"
#include "launcher/tick_list_box.h"
#include "platform/dial_up.h"
#include "platform/named.h"
#include "platform/quit.h"
#include "platform/system_power.h"
#include "platform/vbtext.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Formats the number through vb::str and trims it, and changes the box only when its text differs,
// so a box that already shows the number is left untouched.
void showNumber(QComboBox* box, int value) {
    const QString text = vb::str(value).trimmed();
    if (box->currentText() != text) box->setEditText(text);
}
} // namespace

// Creates four buttons but lays out only the two download buttons in the returned row. The reset
// and auto-start buttons are created here so that connectDownloadControls can wire them. This must
// therefore run before connectDownloadControls.
QWidget* Form1::buildDownloadButtons() {
    cmdDownLoadAllSelectedSymbols = named(new QPushButton("Download"), "cmdDownLoadAllSelectedSymbols");
    cmdDownloadSingleSymbole = named(new QPushButton("Download Single Symbol"), "cmdDownloadSingleSymbole");
    cmdResetQuickSuccesDownloadList = named(new QPushButton("Reset Log"), "cmdResetQuickSuccesDownloadList");
    cmdSelectApplicationForAutoLunch =
        named(new QPushButton("Select Auto Start Program"), "cmdSelectApplicationForAutoLunch");
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Zero margins let the row sit flush inside whatever layout takes it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmdDownLoadAllSelectedSymbols);
    layout->addWidget(cmdDownloadSingleSymbole);
    // The stretch after the buttons keeps them packed at the left of the row.
    layout->addStretch();
    return row;
}

// Expects buildDownloadButtons to have run and chkForceShutDown to exist, since it connects those
// pointers as they stand.
void Form1::connectDownloadControls() {
    connect(cmdDownLoadAllSelectedSymbols, &QPushButton::clicked, this,
            &Form1::cmdDownLoadAllSelectedSymbols_Click);
    connect(cmdDownloadSingleSymbole, &QPushButton::clicked, this, &Form1::cmdDownloadSingleSymbole_Click);
    connect(cmdResetQuickSuccesDownloadList, &QPushButton::clicked, this,
            &Form1::cmdResetQuickSuccesDownloadList_Click);
    connect(cmdSelectApplicationForAutoLunch, &QPushButton::clicked, this,
            &Form1::cmdSelectApplicationForAutoLunch_Click);
    // Only the user's own tick (not a loaded profile) lets a shut-down close other programs.
    connect(chkForceShutDown, &QCheckBox::clicked, this,
            [](bool checked) { afterDownloadSession().forceShutDownChosen = checked; });
}

// Refuses while the launcher is busy, then takes the run guard. A second click while a run holds
// the guard returns at once. The result is carried out of the inner block so that the guard is
// released before the after-download chain runs.
void Form1::cmdDownLoadAllSelectedSymbols_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    DownloadRunResult result;
    {
        const platform::RunGuard::Scope running(guard);
        if (!running) return;
        DownloadRun run(ctx_, *this, launcherSettings(), quoteTransfer(), vb::today());
        // Lets the run poll for a stop request from the closing window between its steps.
        run.stopped = [this] { return guard.stopRequested(); };
        result = run.downloadAllSelectedSymbols(launcherState().symbols);
        // A run stopped because its window is closing ends there: no conversion, no shut-down.
        if (guard.stopRequested()) return;
    }
    // Runs outside the guard's scope; its result decides whether the program quits.
    AfterDownload chain(ctx_, launcherSettings(), afterDownloadSession(), suiteDataTools(),
                        platform::dialUp(), platform::systemPower());
    // After a shut-down request every window is unloaded and the program ends.
    if (chain.run(result)) platform::quitProgram();
}

// Takes the same busy check and guard as the full run, but starts no after-download chain. The
// symbol text is passed exactly as typed.
void Form1::cmdDownloadSingleSymbole_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    const platform::RunGuard::Scope running(guard);
    if (!running) return;
    DownloadRun run(ctx_, *this, launcherSettings(), quoteTransfer(), vb::today());
    run.downloadSingleSymbol(txtAddDeleteSymbole->text());
}

// Unlike the download buttons, this takes neither the busy check nor the guard.
void Form1::cmdResetQuickSuccesDownloadList_Click() {
    DownloadRun run(ctx_, *this, launcherSettings(), quoteTransfer(), vb::today());
    run.ResetQuickSuccessList();
}

// When SelectAutoStartProgram returns false nothing changes. On success the box is set from the
// settings, and the symbol list is read again from the settings' file name.
void Form1::cmdSelectApplicationForAutoLunch_Click() {
    LauncherSettings& s = launcherSettings();
    if (!SelectAutoStartProgram(txtAutoStartProgram->text(), s, afterDownloadSession(), ctx_)) return;
    {
        // The box shows the choice; its own typing beep is for the user's typing.
        const QSignalBlocker quiet(txtAutoStartProgram);
        txtAutoStartProgram->setText(s.AutoStartProgram);
    }
    // Runs after the signal blocker's block has ended, so the box's signals are live again here.
    ReadSymbolList(s.SymboleListFileName);
}

// ---- DownloadRunWindow ----

void Form1::EnableDownloadControls(bool enabled) {
    // The reset-log and auto-start buttons are not in this list, so they keep their state during a
    // run.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmdDownloadSingleSymbole, cmdDownLoadAllSelectedSymbols, txtOriginalDownLoadFilePath,
             txtModifedOriginalDownLoadFilePath, txtHistoricDataFolder, txtSymboleListFileName,
             cmdDeleteSymbole, cmdSetOriginalDownLoadFilePath, cmdsetModifedOriginalDownLoadFilePath,
             cmdSetHistoricDataFolder, cmdLoadSymboleList})
        w->setEnabled(enabled);
}

void Form1::showCurrentSymbol(int index) {
    // An out-of-range index leaves the selection as it was; for example, -1, or an index equal to
    // count().
    if (index >= 0 && index < lstSymboleListe->count()) lstSymboleListe->setCurrentRow(index);
}

void Form1::showStartDate() {
    const LauncherSettings& s = launcherSettings();
    showNumber(txtStartDay, s.StartDay);
    showNumber(txtStartMonth, s.StartMonth);
    showNumber(txtStartYear, s.StartYear);
}

void Form1::showEndDay() {
    showNumber(txtEndDay, launcherSettings().EndDay);
}

// Both of the next two methods only forward to the launcher's own routines of the same purpose.
void Form1::showActiveServer() {
    SelectActiveServer();
}

void Form1::showSocketInfo() {
    ShowSocketInfo();
}
