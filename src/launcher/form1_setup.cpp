// The launcher window's quick set-up frame, fundamentals download, about button, display settings
// of the symbol list and the monitor box, and the monitor box's socket details.
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/about/about_boxes.h"
#include "launcher/form1.h"
#include "launcher/frm_set_controls.h"
#include "launcher/fundamentals_download.h"
#include "launcher/launcher_operation.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/quick_setup.h"
#include "launcher/socket_info.h"
#include "platform/named.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// The path box is read-only, so only the select button changes what it shows. Its first text comes
// from the launcher state.
QWidget* Form1::buildQuickSetupFrame() {
    fraQuickSetup = named(new QGroupBox("Quick Setup"), "fraQuickSetup");
    auto* grid = new QGridLayout(fraQuickSetup);
    txtQuickSetupPath = named(new QLineEdit, "txtQuickSetupPath");
    txtQuickSetupPath->setReadOnly(true);
    txtQuickSetupPath->setText(launcherState().quickSetupPath);
    cmdSelectQuickSetupPath = named(new QPushButton("Select Path"), "cmdSelectQuickSetupPath");
    grid->addWidget(new QLabel("Quick Setup Path"), 0, 0);
    grid->addWidget(txtQuickSetupPath, 0, 1);
    grid->addWidget(cmdSelectQuickSetupPath, 0, 2);
    connect(cmdSelectQuickSetupPath, &QPushButton::clicked, this, &Form1::cmdSelectQuickSetupPath_Click);
    return fraQuickSetup;
}

void Form1::showQuickSetupPath(const QString& text) {
    txtQuickSetupPath->setText(text);
}

// Builds a QuickSetup for this one click with today's date. There is no busy check and no guard.
void Form1::cmdSelectQuickSetupPath_Click() {
    QuickSetup(ctx_, launcherSettings(), launcherState()).SetUpQuickSetupFolder(vb::today());
}

void Form1::cmdAboutPLM_Click() {
    showAboutPelmora();
}

// ---- fundamentals ----

void Form1::cmdDownloadFundamentals_Click() {
    // Refused with its reason while another download runs, before the guard refuses it silently.
    if (refuseWhileDownloading(launcherServices())) return;
    const platform::RunGuard::Scope running(guard);
    if (!running) return;
    // The two callbacks let the fundamentals download switch the download controls off and on, and
    // poll for a window-close stop.
    RunFundamentalsDownload(
        launcherSettings(), launcherState(), ctx_, [this](bool enabled) { EnableDownloadControls(enabled); },
        [this] { return guard.stopRequested(); });
}

// ---- display settings ----

void Form1::lstSymboleListe_DblClick() {
    LauncherSettings& s = launcherSettings();
    // The guard pointer is taken before the dialog opens, because EditControlSetting waits inside
    // an event loop in which this window can be destroyed.
    QPointer<Form1> self(this);
    // ApplySettingsToControls runs whatever EditControlSetting returns.
    EditControlSetting(s.SymboleListeFontSize, s.SymboleListeBackColor, s.SymboleListeForeColor);
    // The window may have been closed while the dialog was open.
    if (self) ApplySettingsToControls();
}

void Form1::txtGIM_DblClick() {
    LauncherSettings& s = launcherSettings();
    QPointer<Form1> self(this);
    EditControlSetting(s.GIMFontSize, s.GIMBackColor, s.GIMForeColor);
    if (self) ApplySettingsToControls();
}

// ---- monitor box ----

void Form1::ShowSocketInfo() {
    // When the monitor setting is 0, nothing is written to the box.
    if (launcherSettings().GeneralMonitorOnOff == 0) return;
    SocketDetails details;
    // A failed read routes the failure text into the monitor box through refuse, beeping as
    // ErrorBeepOnOff says.
    if (!readLocalSocketDetails(details)) {
        return refuse([this](const QString& text) { txtGIM->setPlainText(text); }, kSocketInfoFailure,
                      launcherServices().ErrorBeepOnOff);
    }
    txtGIM->setPlainText(socketInfoText(details));
}
