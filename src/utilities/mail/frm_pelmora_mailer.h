#pragma once
// The bulk mailer window: a view of the mailer (mailer.h); Send Mail runs the send modes
// (mail_sending.h).
#include "platform/run_guard.h"
#include "utilities/mail/mailer.h"
#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class StatusLineLabel;

class frmPelmoraMailer final : public QMainWindow, public MailerView {
    Q_OBJECT
public:
    frmPelmoraMailer();
    ~frmPelmoraMailer() override;

    // SetSocketProtocol: the send window's socket becomes TCP for "sckTCPProtocol" and UDP for
    // "sckUDPProtocol"; any other text changes nothing.
    void SetSocketProtocol(const QString& RefSocketProtocolString);
    // RefreshMailerControls: the boxes, switches, protocol and time-out show the mailer's variables.
    void RefreshMailerControls();

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtEmailHostSMTPName = nullptr;
    QLineEdit* txtEmailFrom = nullptr;
    QLineEdit* txtEmailTo = nullptr;
    QLineEdit* txtEmailSubject = nullptr;
    QPlainTextEdit* txtEmailMessageBody = nullptr;
    QListWidget* lstEmailList = nullptr;
    QListWidget* lstSmtpList = nullptr;
    QLineEdit* txtEmailListFileName = nullptr;
    QLineEdit* txtSmtpListFileName = nullptr;
    QLineEdit* txtAddEmailAddressString = nullptr;
    QLineEdit* txtAddSMTPServerToList = nullptr;
    QCheckBox* chkUseEmailList = nullptr;
    QCheckBox* chkAutoSmtpServerSelectionOnOff = nullptr;
    QComboBox* cmbSocketProtocol = nullptr;
    QComboBox* txtWaitTime = nullptr;
    StatusLineLabel* lblUserMessageVSM = nullptr;

    QPushButton* cmdSendMail = nullptr;
    QPushButton* cmdClearEmailForm = nullptr;
    QPushButton* cmdDefaultEmailForm = nullptr;
    QPushButton* cmdAtFrom = nullptr;
    QPushButton* cmdAtTo = nullptr;
    QPushButton* cmdLoadSettings = nullptr;
    QPushButton* cmdSaveSettings = nullptr;
    QPushButton* cmdLoadEmailList = nullptr;
    QPushButton* cmdSaveEmailList = nullptr;
    QPushButton* cmdAddEmailToEmailList = nullptr;
    QPushButton* cmdDeleteItemFromEmailList = nullptr;
    QPushButton* cmdAddMarkedEmailToToEmail = nullptr;
    QPushButton* cmdSelectAllItemsInListBox = nullptr;
    QPushButton* cmdUnSelectAllFilesInListBox = nullptr;
    QPushButton* cmdLoadSmtpList = nullptr;
    QPushButton* cmdSaveSmtpList = nullptr;
    QPushButton* cmdAddSMTPToList = nullptr;
    QPushButton* cmdRemoveMarkedSMTPFromList = nullptr;
    QPushButton* cmdSetMarkedSmtpToSmtpField = nullptr;
    QPushButton* cmdSelectAllInSmtpList = nullptr;
    QPushButton* cmdSelectNoneInSmtpList = nullptr;
    QPushButton* cmdLoadEmailBodyText = nullptr;
    QPushButton* cmdSaveEmailBodyText = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAboutVSM = nullptr;
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdCancelVSM = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QAction* mLoadSetting = nullptr;
    QAction* mSaveSetting = nullptr;
    QAction* mAboutpelmoraMailer = nullptr;
    QAction* mCloseThisModule = nullptr;
    QAction* mCloseAllModules = nullptr;

    // Held while a send runs: Cancel, Close All and the close box stop it (the message in hand ends
    // with its connection) and the window goes once the send has returned.
    platform::RunGuard guard{this};

    // ---- MailerView ----
    void mailerStatusChanged() override;
    void mailerFieldsChanged() override;
    void mailerListsChanged() override;
    void mailerCurrentChanged(const MailList& list) override;
    void mailerSendEnabledChanged() override;
    void showMailerWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildEmailPage();
    QWidget* buildServerPage();
    void connectControls();
    void showList(QListWidget* box, const MailList& list);
    void takeListSelection(QListWidget* box, MailList& list);
    void setBoxText(QLineEdit* box, const QString& text);
    void cmdSendMail_Click();
    void cmdCancelVSM_Click();
    void cmdCloseAll_Click();

    Mailer& mailer_;
    bool showing_ = false; // the view is being filled from the mailer
};
