/*
 * Builds the support-message window in code, loads the stored FTP settings into a hidden settings
 * frame, and sends the typed address and message through a SupportMessage shared with any send
 * still running. Send holds the run guard for the whole send and disables the inputs meanwhile.
 * Afterwards it either unloads the window after a success or puts the reason on the status line.
 * Cancel, the close box and a successful send all leave through unloadWindow, so the window is
 * unloaded, not just hidden. The stored password never appears in its box; ftpSettings picks a
 * typed password, the stored one or none.
 */
#include "utilities/support/frm_pelmora_help_form.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

const QString frmPelmoraHelpForm::EmailPlaceholder = QStringLiteral("your.name@example.com");
const QString frmPelmoraHelpForm::HelpPrompt =
    QStringLiteral("Enter your message here, and click OK\nMake sure your email address is correct\n");

frmPelmoraHelpForm::frmPelmoraHelpForm() {
    // Cancel, the close box or Close All during a send go through the guard, which only raises the
    // cancel flag; the upload notices it at its next poll.
    guard.onStop = [this] { support_->requestCancel(); };
    setObjectName("frmPelmoraHelpForm");
    setWindowTitle("pelmoraHelp");

    QFont large = font();
    large.setPointSize(12);
    Label9 = named<QLabel>(this, "Label9", "Enter Your Email Address");
    txtUserRegistrationEmailAddress = named<QLineEdit>(this, "txtUserRegistrationEmailAddress");
    txtUserRegistrationEmailAddress->setText(EmailPlaceholder);
    txtUserRegistrationEmailAddress->setAlignment(Qt::AlignCenter);
    txtUserRegistrationEmailAddress->setFont(large);
    txtUserRegistrationEmailAddress->setToolTip("Enter a valid email address and click OK");
    txtHelp = named<QPlainTextEdit>(this, "txtHelp");
    txtHelp->setPlainText(HelpPrompt);
    txtHelp->setFont(large);
    txtHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Watching the viewport lets a plain click into the message box remove the prompt before
    // anything is typed.
    txtHelp->viewport()->installEventFilter(this);
    cmdOkRegistration = named<QPushButton>(this, "cmdOkRegistration", "Send");
    cmdNotOkRegistration = StandardCommands(this).make(StandardCommand::Cancel, "cmdNotOkRegistration",
                                                       {.action = [this] { cmdNotOkRegistration_Click(); }});
    cmdFtpSettings = named<QPushButton>(this, "cmdFtpSettings", "FTP Settings");
    cmdFtpSettings->setToolTip("The support server that receives the messages");
    lblSupportStatus = named<QLabel>(this, "lblSupportStatus");
    lblSupportStatus->setWordWrap(true);
    buildSettingsFrame();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label9);
    layout->addWidget(txtUserRegistrationEmailAddress);
    layout->addWidget(txtHelp, 1);
    layout->addLayout(platform::buttonRow({cmdOkRegistration, cmdNotOkRegistration, cmdFtpSettings}));
    layout->addWidget(lblSupportStatus);
    layout->addWidget(fraFtpSettings);
    resize(520, 420);
    // Centred on the primary screen; with no screen reported, the window keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Connected after the design texts are in, so the load runs no Change handling.
    connect(txtUserRegistrationEmailAddress, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Send is usable only while the address box is neither empty nor the sample address.
        cmdOkRegistration->setEnabled(!text.isEmpty() && text != EmailPlaceholder);
    });
    // The first change of the message box's text empties it, whatever the change was; later
    // changes leave it alone.
    connect(txtHelp, &QPlainTextEdit::textChanged, this, [this] { ClearHelpTextOnce(); });
    connect(cmdOkRegistration, &QPushButton::clicked, this, [this] { cmdOkRegistration_Click(); });
    connect(cmdFtpSettings, &QPushButton::clicked, this, [this] { cmdFtpSettings_Click(); });
    connect(cmdSaveFtpSettings, &QPushButton::clicked, this, [this] { cmdSaveFtpSettings_Click(); });
}

frmPelmoraHelpForm::~frmPelmoraHelpForm() {
    // Unloaded from elsewhere during a send: the upload ends at its next poll.
    if (support_->sending()) support_->requestCancel();
}

// Only storedPassword_ keeps the loaded password; the password box stays empty.
void frmPelmoraHelpForm::buildSettingsFrame() {
    fraFtpSettings = named(new QGroupBox("FTP Settings", this), "fraFtpSettings");
    txtURL = named<QLineEdit>(fraFtpSettings, "txtURL");
    txtURL->setPlaceholderText("ftp.example.com  or  ftp.example.com:21");
    txtUserName = named<QLineEdit>(fraFtpSettings, "txtUserName");
    txtUserPassword = named<QLineEdit>(fraFtpSettings, "txtUserPassword");
    txtUserPassword->setEchoMode(QLineEdit::Password);
    txtRemoteDirectory = named<QLineEdit>(fraFtpSettings, "txtRemoteDirectory");
    chkClearFtpPassword =
        named<QCheckBox>(fraFtpSettings, "chkClearFtpPassword", "Clear the stored password");
    cmdSaveFtpSettings = named<QPushButton>(fraFtpSettings, "cmdSaveFtpSettings", "Save Settings");
    auto* form = new QFormLayout(fraFtpSettings);
    form->addRow(named<QLabel>(fraFtpSettings, "lblURL", "URL"), txtURL);
    form->addRow(named<QLabel>(fraFtpSettings, "lblUserName", "User Name"), txtUserName);
    form->addRow(named<QLabel>(fraFtpSettings, "lblUserPassword", "User Password"), txtUserPassword);
    form->addRow(named<QLabel>(fraFtpSettings, "lblRemoteDirectory", "Remote Directory"), txtRemoteDirectory);
    form->addRow(chkClearFtpPassword);
    form->addRow(cmdSaveFtpSettings);
    // Hidden until FTP Settings toggles it.
    fraFtpSettings->setVisible(false);

    SupportFtpSettings stored;
    const SupportSettingsLoad load = loadSupportSettings(stored);
    txtURL->setText(stored.server);
    txtUserName->setText(stored.userName);
    txtRemoteDirectory->setText(stored.remoteDirectory);
    storedPassword_ = stored.password;
    showStoredPasswordState();
    // The other stored fields are still filled in, so the user need only type the password again.
    if (load.passwordUnreadable)
        lblSupportStatus->setText(
            "The stored FTP password could not be read: enter it again under FTP Settings.");
}

// Runs after loading and after each save: empties the password box, and shows a hint placeholder
// only when a password is stored. The clear box is unticked, and usable only when there is
// something to clear.
void frmPelmoraHelpForm::showStoredPasswordState() {
    txtUserPassword->clear();
    txtUserPassword->setPlaceholderText(
        storedPassword_.isEmpty() ? QString() : QStringLiteral("(stored - type to replace)"));
    chkClearFtpPassword->setChecked(false);
    chkClearFtpPassword->setEnabled(!storedPassword_.isEmpty());
}

// Password precedence: a typed password wins; otherwise the stored one, unless the clear box is
// ticked. For example, with "x" stored, the box empty and the clear box ticked, the result has an
// empty password.
SupportFtpSettings frmPelmoraHelpForm::ftpSettings() const {
    SupportFtpSettings s;
    s.server = txtURL->text().trimmed();
    s.userName = txtUserName->text().trimmed();
    s.remoteDirectory = txtRemoteDirectory->text().trimmed();
    if (!txtUserPassword->text().isEmpty())
        s.password = txtUserPassword->text();
    else if (!chkClearFtpPassword->isChecked())
        s.password = storedPassword_;
    return s;
}

void frmPelmoraHelpForm::cmdFtpSettings_Click() {
    fraFtpSettings->setVisible(!fraFtpSettings->isVisible());
}

void frmPelmoraHelpForm::cmdSaveFtpSettings_Click() {
    const SupportFtpSettings settings = ftpSettings();
    // On failure storedPassword_ and the boxes keep their state, so nothing is lost and Save can
    // be tried again.
    if (!saveSupportSettings(settings)) {
        return refuse([this](const QString& text) { lblSupportStatus->setText(text); },
                      "The FTP settings could not be saved: " + supportSettingsFilePath());
    }
    // The saved password becomes the stored one, so a typed password leaves the box and a cleared
    // one disables the clear box.
    storedPassword_ = settings.password;
    showStoredPasswordState();
    lblSupportStatus->setText("FTP settings saved.");
}

bool frmPelmoraHelpForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtHelp->viewport() && event->type() == QEvent::MouseButtonPress) ClearHelpTextOnce();
    // The event is always passed on, so the click still places the cursor.
    return QWidget::eventFilter(watched, event);
}

void frmPelmoraHelpForm::ClearHelpTextOnce() {
    if (HelpTextCleared) return;
    HelpTextCleared = true; // first, so the emptying's own Change finds the prompt gone
    txtHelp->clear();
}

// Cancel and FTP Settings stay usable during a send, so Cancel can still stop it.
void frmPelmoraHelpForm::setInputEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtUserRegistrationEmailAddress, txtHelp, cmdOkRegistration})
        w->setEnabled(enabled);
}

void frmPelmoraHelpForm::cmdOkRegistration_Click() {
    // A second Send while one is running does nothing.
    if (support_->sending()) return;
    const platform::RunGuard::Scope sending(guard);
    // If the guard does not grant the scope, nothing is sent.
    if (!sending) return;
    // The send pumps events while it waits, so without this the inputs could change or Send be
    // clicked again meanwhile.
    setInputEnabled(false);
    lblSupportStatus->setText("Sending ...");
    const SupportSendResult result =
        support_->Send(txtUserRegistrationEmailAddress->text(), txtHelp->toPlainText(), ftpSettings());
    // Kept for lastResult() after the window has gone back to normal.
    lastResult_ = result;
    setInputEnabled(true);
    if (result.sent()) {
        lblSupportStatus->setText("Message sent.");
        dialogs().messageBox("Message sent. We will reply to you shortly", MsgButtons::OkOnly,
                             MsgIcon::Information, "Message sent");
        // After a success the window unloads at once; the next showSupportWindow builds a fresh
        // one.
        unloadWindow();
        return;
    }
    // A send ended because the window is closing is no failure to report.
    if (guard.stopRequested()) return;
    const QString text = SupportMessage::notSentText(result);
    lblSupportStatus->setText(text);
    // A message file that could not be written was reported already.
    if (result.status != SupportSendResult::Status::FileNotWritten)
        dialogs().messageBox(text, MsgButtons::OkOnly, MsgIcon::Exclamation, "Message not sent");
}

void frmPelmoraHelpForm::cmdNotOkRegistration_Click() {
    // During a send the guard ends it at its next poll; the window goes once it has returned.
    unloadWindow();
}

void frmPelmoraHelpForm::closeEvent(QCloseEvent* event) {
    // The close is refused here and routed through Cancel, so every close unloads the window
    // through Forms.
    event->ignore();
    cmdNotOkRegistration_Click();
}

void frmPelmoraHelpForm::unloadWindow() {
    Forms::unload<frmPelmoraHelpForm>();
}

// Forms::get creates the window when none is loaded; raise and activate bring an already open one
// to the front.
frmPelmoraHelpForm& showSupportWindow() {
    frmPelmoraHelpForm& w = Forms::get<frmPelmoraHelpForm>();
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}
