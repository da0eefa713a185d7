#pragma once
// The support-message window ("pelmoraHelp"): the sender's e-mail address and a message, sent to
// the support server's folder by FTP; a frame of FTP settings where the user enters that server.
// The window closes after a message was sent or on Cancel; a message that was not sent stays in
// the window (and in its file) with the reason on the window's status line.
#include "platform/run_guard.h"
#include "utilities/support/support_message.h"
#include "utilities/support/support_settings.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmPelmoraHelpForm : public QWidget {
    Q_OBJECT
public:
    frmPelmoraHelpForm();
    ~frmPelmoraHelpForm() override;

    // The sample address the address box shows at load; Send is disabled while it stands there.
    static const QString EmailPlaceholder;
    // The message box's text at load.
    static const QString HelpPrompt;

    void cmdOkRegistration_Click();
    void cmdNotOkRegistration_Click();
    // Removes the prompt from the message box, once per load.
    void ClearHelpTextOnce();
    bool helpTextCleared() const { return HelpTextCleared; }
    void cmdFtpSettings_Click();
    void cmdSaveFtpSettings_Click();
    // The settings as the frame shows them, with the stored password unless a new one was typed
    // or the stored one is to be cleared.
    SupportFtpSettings ftpSettings() const;
    SupportMessage& supportMessage() { return *support_; }
    const SupportSendResult& lastResult() const { return lastResult_; }

    QLabel* Label9 = nullptr;
    QLineEdit* txtUserRegistrationEmailAddress = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    QPushButton* cmdOkRegistration = nullptr;
    QPushButton* cmdNotOkRegistration = nullptr;
    QPushButton* cmdFtpSettings = nullptr;
    QLabel* lblSupportStatus = nullptr;
    QGroupBox* fraFtpSettings = nullptr;
    QLineEdit* txtURL = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtUserPassword = nullptr;
    QLineEdit* txtRemoteDirectory = nullptr;
    QCheckBox* chkClearFtpPassword = nullptr;
    QPushButton* cmdSaveFtpSettings = nullptr;

    // Held while a message is sent: Cancel, the close box and Close All end the upload at its next
    // poll, and the window goes once the send has returned.
    platform::RunGuard guard{this};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSettingsFrame();
    void showStoredPasswordState();
    void setInputEnabled(bool enabled);
    void unloadWindow();

    // Shared with a running send, which outlives the window when another window unloads it meanwhile.
    std::shared_ptr<SupportMessage> support_ = std::make_shared<SupportMessage>();
    SupportSendResult lastResult_;
    // The password as stored; the password box shows none of it.
    QString storedPassword_;
    bool HelpTextCleared = false;
};

// Loads the support-message window (fresh after every unload) and shows it, not modal.
frmPelmoraHelpForm& showSupportWindow();
