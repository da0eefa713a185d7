/*
 * The launcher window's own behaviour: the constructor builds and binds the controls, then shows
 * the settings, symbol list, profile path and last download kept in launcherSettings() and
 * launcherState(), which outlive the window. Most buttons first ask refuseWhileLauncherBusy and
 * stop at once when it refuses. Symbol-list reads and writes run inside a BusyWindow and a
 * LauncherOperationScope, and the list view is redrawn from the state after the operation. The
 * LauncherHost callbacks mostly store or forward to that shared state and then update the matching
 * controls. The file choices go through CommonDialogMainControl, with 1 for the load dialogs and 2
 * for the save dialogs.
 */
#include "launcher/form1.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/central_calculation.h"
#include "common/frm_cc.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/about/about_boxes.h"
#include "launcher/launcher_operation.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_startup.h"
#include "launcher/launcher_state.h"
#include "launcher/quote_request.h"
#include "launcher/tick_list_box.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "platform/window_release.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

// ctx_ ties the central calculation, the program services and this window, as host, into the
// context handed to the list, profile and start-up code.
Form1::Form1() : ctx_{centralCalculation(), launcherServices(), *this} {
    setObjectName("Form1");
    setWindowTitle("Pelmora");

    lblUserMessage = new QLabel(this);
    lblUserMessage->setObjectName("lblUserMessage");
    statusBar()->addWidget(lblUserMessage, 1);
    LauncherServices& services = launcherServices();
    // The label starts with the message the services already hold; the listener below keeps it
    // current from then on.
    lblUserMessage->setText(services.userMessage());
    // A window being unloaded may outlive its successor for a moment: the label is watched.
    QPointer<QLabel> label(lblUserMessage);
    services.setUserMessageListener([label](const QString& text) {
        // Once the label is destroyed the QPointer reads null, so a message for a window that is
        // gone is dropped.
        if (label) label->setText(text);
    });

    // Every later step writes into controls made here, so building comes first and the bindings
    // come before the settings are applied.
    buildControls();
    bindSettingControls();
    // A window loaded again shows the settings and the list that outlived the last one.
    ApplySettingsToControls();
    showSettingProfilePath(launcherState().settingProfileText);
    // The list view is redrawn from launcherState().symbols, so a reloaded window shows the list
    // as the last one left it.
    symbolListChanged();
    showLastDownload();
    // The time-out alternation starts again with every load of the window.
    quoteTransfer().TimeOutToggle = 0;
    // A stop (the close box, leaving the launcher, Close All) ends the request in hand at once
    // rather than after every try left for the symbol.
    guard.onStop = [] { quoteTransfer().stop(); };
}

Form1::~Form1() = default;

void Form1::runStartUp() {
    // The flag lets start-up run once per program; a window loaded again skips it.
    if (launcherState().startUpDone) return;
    LauncherStartup(ctx_, launcherSettings(), launcherState()).run(vb::today());
}

// ---- LauncherHost ----

void Form1::showServiceWindow() {
    Forms::get<frmCC>().show();
}

void Form1::unloadServiceWindow() {
    Forms::unload<frmCC>();
}

void Form1::showSettingProfilePath(const QString& text) {
    // The text goes into the state first, so the constructor of a later window can show it again.
    launcherState().settingProfileText = text;
    txtSettingProfilePLM->setText(text);
}

void Form1::symbolListChanged() {
    lstSymboleListe->showList(&launcherState().symbols);
}

void Form1::prepareStartUpControls() {
    lblProgress->setText(QStringLiteral("Progress : 000%"));
    pbProgressBar->setValue(0);
    lblSendEmailWithOLE->setToolTip(QStringLiteral("Contact Us : ") + kContactAddress);
    lblWebPage->setToolTip(QStringLiteral("Click Here To See Our Home Page"));
    SSTab1->setCurrentIndex(3);
}

void Form1::showLauncher() {
    show();
}

void Form1::downloadAllSelectedSymbols() {
    cmdDownLoadAllSelectedSymbols_Click();
}

int32_t Form1::EndTask(WindowTasks::WindowId TargetHwnd, const QString& title) {
    return endTask(windowTasks(), TargetHwnd, title);
}

void Form1::showLastDownload() {
    const LauncherState& state = launcherState();
    // The text box is rewritten only when the stored text differs, so an unchanged text keeps its
    // view.
    if (txtSource->toPlainText() != state.lastDownloadText) txtSource->setPlainText(state.lastDownloadText);
    lblCurrentSymbole->setTitle(state.lastDownloadCaption);
}

void Form1::showTimeOutInSecounds() {
    setBoxText(txtTimeOutInSecounds, vb::str(launcherSettings().TimeOutInSecounds).trimmed());
}

void Form1::showProgress(const QString& caption, double percent) {
    lblProgress->setText(caption);
    // The percent is clamped and then truncated: 130.7 shows 100, -5 shows 0 and 42.9 shows 42.
    pbProgressBar->setValue(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}

void Form1::ShowProgress(int index) {
    // When progressPercent gives no value, the caption and bar keep what they showed.
    const std::optional<double> percent = progressPercent(index, launcherState().symbols.count());
    if (percent) showProgress(progressCaption(*percent), *percent);
}

// ---- public operations ----

void Form1::LoadDefaultSettings() {
    // The defaults depend on today's date; the controls are refreshed afterwards so that they show
    // the new values.
    launcherSettings().setDefaults(vb::today());
    ApplySettingsToControls();
}

void Form1::cmdByeBye_Click() {
    // When refuseWhileLauncherBusy returns true, the handler ends without acting; the same guard
    // opens most handlers below.
    if (refuseWhileLauncherBusy(launcherServices())) return;
    endProgram();
}

// The message is not used; the call only unloads every form through the services.
void Form1::EndApp(const QString& /*Message*/) {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    launcherServices().UnloadAllForms();
}

void Form1::cmdSupport_Click() {
    showStartUpMessage(launcherSettings());
}

void Form1::ReadSymbolList(const QString& path) {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    {
        // An unload meanwhile frees the window once the operation has returned.
        const platform::BusyWindow busyWindow(this);
        {
            // The operation scope covers only the read; the redraw that follows runs outside it
            // but still inside BusyWindow.
            LauncherOperationScope busy;
            launcherState().symbols.ReadSymbolList(path, ctx_);
        }
        symbolListChanged();
    }
}

bool Form1::WriteSymbolList(const QString& path) {
    // A refused write reports false, the same as a failed one.
    if (refuseWhileLauncherBusy(launcherServices())) return false;
    // The save button stays disabled until the write and the redraw are done, so a second save
    // cannot start meanwhile.
    cmdSaveSymboleList->setEnabled(false);
    bool written = false;
    {
        const platform::BusyWindow busyWindow(this);
        {
            LauncherOperationScope busy;
            written = launcherState().symbols.WriteSymbolList(path, ctx_);
        }
        symbolListChanged();
        cmdSaveSymboleList->setEnabled(true);
    }
    return written;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (refuseWhileLauncherBusy(launcherServices())) {
        // Ignoring the event keeps the window open; only a close that is not refused reaches
        // QMainWindow.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The member forwards to the free function of the same name, adding the settings, the context and
// today's date.
void Form1::ReadSettingProfile(const QString& path) {
    ::ReadSettingProfile(path, launcherSettings(), ctx_, vb::today());
}

// ---- window buttons ----

void Form1::cmdQuintaro_Click() {
    // Checked before the unload, so a busy launcher neither goes nor opens the analysis window.
    if (refuseWhileLauncherBusy(launcherServices())) return;
    // The launcher goes first; hiding (not closing) it keeps the program alive until the analysis
    // window is shown.
    Forms::unload<Form1>();
    // A Close All while the analysis window is made leaves none to show.
    if (auto* analysis = Forms::load<frmZZMainframe>()) analysis->show();
}

void Form1::cmdEndPLM_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    // A download in progress is stopped and the window goes once it has returned; the program ends
    // when this was its last window.
    Forms::unload<Form1>();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LauncherSettings& s = launcherSettings();
    // Each resize stores the window size in the settings in twips, that is the pixel size times
    // kTwipsPerPixel.
    s.HoehePLM = event->size().height() * kTwipsPerPixel;
    s.WeitePLM = event->size().width() * kTwipsPerPixel;
}

// ---- symbol list ----

void Form1::cmdLoadSymboleList_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    LauncherSettings& s = launcherSettings();
    LauncherServices& services = launcherServices();
    QString chosen;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("Select or Create New Symbol List and Click Open"),
        QStringLiteral("Select and Load Symbol List File"), s.SymboleListFileName, QString(), 1, chosen);
    // An empty choice ends with the refusal message, beeping according to ErrorBeepOnOff; the
    // settings and the text box keep the previous file.
    if (chosen.isEmpty())
        return refuse(
            services,
            QStringLiteral("No Symbol Liste Loaded or With Errors, Check File For Corrupt Letters or Too "
                           "Many Symbols (Not Over 32000 per Liste)"),
            services.ErrorBeepOnOff);
    // The file name is stored and shown before the read; ReadSymbolList then checks the busy guard
    // once more.
    s.SymboleListFileName = chosen;
    txtSymboleListFileName->setText(chosen);
    ReadSymbolList(chosen);
}

void Form1::cmdSaveSymbolListSecoundChange_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    LauncherSettings& s = launcherSettings();
    LauncherServices& services = launcherServices();
    QString chosen;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("Select or Create New Symbol List and Click Open"),
        QStringLiteral("Select and Save Symbol List File"), s.SymboleListFileName, QString(), 2, chosen);
    if (chosen.isEmpty())
        return refuse(services,
                      QStringLiteral("No Symbol Liste File Name Selected. Select File To Save Symbol List."),
                      services.ErrorBeepOnOff);
    s.SymboleListFileName = chosen;
    txtSymboleListFileName->setText(chosen);
    WriteSymbolList(chosen);
}

void Form1::cmdSaveSymboleList_Click() {
    // Without a chosen list file the save asks for one, as "Save" does.
    if (SymbolList::listFilePath(launcherSettings().SymboleListFileName).isEmpty()) {
        cmdSaveSymbolListSecoundChange_Click();
        return;
    }
    WriteSymbolList(launcherSettings().SymboleListFileName);
}

void Form1::cmdAddSymbole_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    // An added symbol becomes a file name as a loaded one does: it is checked the same way.
    bool errorsFlag = false;
    // An invalid symbol stops the add; errorsFlag is filled by the check but not read here.
    if (!SymbolList::ValidateSymbol(txtAddDeleteSymbole->text(), errorsFlag, ctx_)) return;
    launcherState().symbols.addSymbol(txtAddDeleteSymbole->text());
    symbolListChanged();
}

void Form1::cmdDeleteSymbole_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    // When nothing was deleted, only the error beep is given and the list is not redrawn.
    if (!launcherState().symbols.deleteCurrent()) {
        launcherServices().errorBeep();
        return;
    }
    symbolListChanged();
}

void Form1::cmdSelectAll_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    // The list is redrawn only when selectAll reports true; selectNone below does the same.
    if (launcherState().symbols.selectAll(ctx_)) symbolListChanged();
}

void Form1::cmdSelectNone_Click() {
    if (refuseWhileLauncherBusy(launcherServices())) return;
    if (launcherState().symbols.selectNone(ctx_)) symbolListChanged();
}

void Form1::lstSymboleListe_Click() {
    const SymbolList& list = launcherState().symbols;
    // An index of -1 means no current entry, and the text box keeps its contents; the beep comes
    // either way.
    if (list.currentIndex() >= 0) txtAddDeleteSymbole->setText(list.text(list.currentIndex()));
    launcherServices().beepIfOn();
}

// ---- setting profile ----

void Form1::SaveSettingProfile() {
    LauncherServices& services = launcherServices();
    services.UM(QStringLiteral("Save Settings To File"));
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("Settings Not Saved"),
                                     QStringLiteral("Save Setting Profile for Pelmora Module"),
                                     txtSettingProfilePLM->text(),
                                     QStringLiteral("Select Setting Save File|*.csv"), 2, chosen);
    // Unlike the symbol-list save, a cancelled profile dialog ends quietly, with no refusal.
    if (chosen.isEmpty()) return;
    SaveSettingProfileTo(chosen, launcherSettings(), ctx_);
}

void Form1::cmdLoadSettingsPLM_Click() {
    LauncherServices& services = launcherServices();
    services.UM(QStringLiteral("Load Settings From File"));
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("No Settings Loaded"),
                                     QStringLiteral("Load Setting Profile for Pelmora Module"),
                                     txtSettingProfilePLM->text(),
                                     QStringLiteral("Select Setting Profile File|*.csv"), 1, chosen);
    // Only a chosen file is read; a cancelled dialog leaves the settings as they are.
    if (!chosen.isEmpty()) ReadSettingProfile(chosen);
}

void Form1::SelectActiveProfile() {
    LauncherServices& services = launcherServices();
    QString chosen;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("No Auto Load Profile Selected"),
        QStringLiteral("Select Auto Load Profile for Pelmora Module"), txtSettingProfilePLM->text(),
        QStringLiteral("Select Auto Load Profile|*.csv"), 1, chosen);
    // Without a choice the refusal is shown and the shown profile path is left as it was.
    if (chosen.isEmpty())
        return refuse(services, QStringLiteral("No Auto Load Profile Selected"), services.ErrorBeepOnOff);
    // The chosen path is stored in the state and shown before the auto-load file is written, so it
    // stays even if that step fails.
    showSettingProfilePath(chosen);
    QString autoLoadFile = autoLoadProfilePath();
    QString profile = chosen;
    // The auto-load file path and the chosen profile are handed over as local copies, together
    // with the text box.
    services.SelectAutoLoadProfileSaving(autoLoadFile, profile, txtSettingProfilePLM);
    services.UM(QStringLiteral("Auto Load Profile Selected :") + chosen);
}
