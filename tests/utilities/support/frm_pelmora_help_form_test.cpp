/*
 * Drives the support help window through its controls as a user would, and checks what it shows,
 * what it stores and what reaches an FTP server. Each test opens the window through open(), which
 * pins the send clock to one instant so uploaded names repeat, and TearDown destroys every form so
 * the next test starts from a fresh window. Message boxes are recorded and answered by the
 * fixture's scripted dialogs. The servers are a loopback FTP server, a scripted one that counts
 * commands, or a LoopbackServer that accepts and never answers, which holds a send open while its
 * cancellation is tested.
 */
#include "../../platform/loopback_ftp_server.h"
#include "../../platform/scripted_ftp_server.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include "utilities/support/frm_pelmora_help_form.h"
#include "utilities/support/support_settings.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Remote folder the loopback server creates before a send; in this file the settings name it
// without a trailing slash.
const char* const kFolder = "html/pelmora/emails";

class HelpFormTest : public ProgramFolderTest {
protected:
    // Destroys unloaded forms as well, so no window keeps its fields or state into the next test.
    void TearDown() override { Forms::destroyAll(); }
    // Sets the clock and time-out before any test clicks Send. The clock adds the time as a
    // fraction of a day, (32400 + 300 + 7) / 86400, to the day serial, which is why every upload
    // here is named 20060203090507 or that name with a suffix.
    frmPelmoraHelpForm& open() {
        frmPelmoraHelpForm& w = showSupportWindow();
        w.supportMessage().clock = [] {
            return vb::dateSerial(2006, 2, 3) + (9 * 3600 + 5 * 60 + 7) / 86400.0;
        };
        // A time-out that only a failing server reaches, however loaded the machine.
        w.supportMessage().requestTimeoutMs = 120000;
        return w;
    }
    // A message typed as the user does: a click into the box first.
    static void typeMessage(frmPelmoraHelpForm& w, const QString& address, const QString& message) {
        // Clicking first removes the prompt, so the text set afterwards is the user's own, as when
        // a user types.
        w.txtUserRegistrationEmailAddress->setText(address);
        QTest::mouseClick(w.txtHelp->viewport(), Qt::LeftButton);
        w.txtHelp->setPlainText(message);
    }
    // Only fills the four fields; nothing is stored until cmdSaveFtpSettings is clicked, though
    // the next send uses a typed password even before it is saved.
    static void enterSettings(frmPelmoraHelpForm& w, const QString& server, const QString& user,
                              const QString& password, const QString& folder) {
        w.txtURL->setText(server);
        w.txtUserName->setText(user);
        w.txtUserPassword->setText(password);
        w.txtRemoteDirectory->setText(folder);
    }

    // Records each message box the window raises and supplies the Yes or No answers, so tests
    // compare the exact texts shown.
    ScopedScriptedDialogs dialogs;
};

// Send follows the address only after it changes: an empty field or the placeholder disables it,
// and any other text enables it, even with no at-sign.
TEST_F(HelpFormTest, OpensWithItsDesignTextsAndChecksTheAddressOnChange) {
    frmPelmoraHelpForm& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), "pelmoraHelp");
    EXPECT_EQ(w.Label9->text(), "Enter Your Email Address");
    EXPECT_EQ(w.txtUserRegistrationEmailAddress->text(), frmPelmoraHelpForm::EmailPlaceholder);
    EXPECT_EQ(w.txtUserRegistrationEmailAddress->toolTip(), "Enter a valid email address and click OK");
    EXPECT_EQ(w.txtHelp->toPlainText(), frmPelmoraHelpForm::HelpPrompt);
    EXPECT_EQ(w.cmdOkRegistration->text(), "Send");
    EXPECT_EQ(w.cmdNotOkRegistration->text(), "Cancel");
    EXPECT_FALSE(w.helpTextCleared());
    EXPECT_FALSE(w.fraFtpSettings->isVisible());
    EXPECT_EQ(w.txtUserPassword->echoMode(), QLineEdit::Password);
    // The check runs on changes only: the placeholder has not changed yet.
    EXPECT_TRUE(w.cmdOkRegistration->isEnabled());

    struct Case {
        QString text;
        bool sendEnabled;
    };
    const Case cases[] = {{"", false},
                          {"someone@example.org", true},
                          {frmPelmoraHelpForm::EmailPlaceholder, false},
                          {"no at-sign", true},
                          {"", false}};
    for (const Case& c : cases) {
        w.txtUserRegistrationEmailAddress->setText(c.text);
        EXPECT_EQ(w.cmdOkRegistration->isEnabled(), c.sendEnabled) << c.text.toStdString();
    }
    // Typing the address back to the placeholder key by key ends disabled as well.
    w.txtUserRegistrationEmailAddress->clear();
    // Each key is its own change, so Send is enabled partway through and is disabled again only
    // when the last key completes the placeholder.
    QTest::keyClicks(w.txtUserRegistrationEmailAddress, frmPelmoraHelpForm::EmailPlaceholder);
    EXPECT_FALSE(w.cmdOkRegistration->isEnabled());
}

// The prompt goes once per load: the first click empties the box, and later clicks leave typed
// text alone.
TEST_F(HelpFormTest, TheFirstClickOrKeystrokeRemovesThePromptOnce) {
    frmPelmoraHelpForm& w = open();
    QTest::mouseClick(w.txtHelp->viewport(), Qt::LeftButton);
    EXPECT_TRUE(w.helpTextCleared());
    EXPECT_TRUE(w.txtHelp->toPlainText().isEmpty());
    QTest::keyClicks(w.txtHelp->viewport(), "Hello");
    EXPECT_EQ(w.txtHelp->toPlainText(), "Hello");
    QTest::mouseClick(w.txtHelp->viewport(), Qt::LeftButton);
    EXPECT_EQ(w.txtHelp->toPlainText(), "Hello") << "a second click keeps what was typed";

    // A fresh load: the first keystroke without a click takes the prompt and itself away.
    Forms::unload<frmPelmoraHelpForm>();
    Forms::destroyAll();
    frmPelmoraHelpForm& again = open();
    EXPECT_EQ(again.txtHelp->toPlainText(), frmPelmoraHelpForm::HelpPrompt);
    // Focus comes from code and not from a click, so the X key is the first event the box sees; it
    // clears the prompt and is dropped itself, leaving the box empty.
    again.txtHelp->setFocus();
    QTest::keyClick(again.txtHelp->viewport(), Qt::Key_X);
    EXPECT_TRUE(again.helpTextCleared());
    EXPECT_TRUE(again.txtHelp->toPlainText().isEmpty());
    QTest::keyClicks(again.txtHelp->viewport(), "ok");
    EXPECT_EQ(again.txtHelp->toPlainText(), "ok");
}

// With no server stored, Send reports NotConfigured, beeps, writes the message to UHM.txt and
// keeps the window open with every control enabled.
TEST_F(HelpFormTest, WithoutAServerTheMessageStaysInItsFileAndInTheWindow) {
    platform::resetBeepCount();
    frmPelmoraHelpForm& w = open();
    typeMessage(w, "someone@example.org", "line one\nline two");
    QTest::mouseClick(w.cmdOkRegistration, Qt::LeftButton);
    const QString expected =
        "Message not sent. No support server is set up: enter it under FTP Settings. Your "
        "message is kept in " +
        file("UHM.txt");
    EXPECT_EQ(dialogs.messages(), QStringList{expected});
    EXPECT_EQ(w.lblSupportStatus->text(), expected);
    EXPECT_EQ(w.lastResult().status, SupportSendResult::Status::NotConfigured);
    EXPECT_GT(platform::beepCount(), 0u);
    // The file holds the address, an empty line, then the message with each \n turned into CR LF
    // and one CR LF at the end.
    EXPECT_EQ(readAll(file("UHM.txt")), "someone@example.org\r\n\r\nline one\r\nline two\r\n");
    // The window stays with the message, ready to send again.
    ASSERT_TRUE(Forms::isLoaded<frmPelmoraHelpForm>());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtHelp->toPlainText(), "line one\nline two");
    for (QWidget* c : std::initializer_list<QWidget*>{w.txtUserRegistrationEmailAddress, w.txtHelp,
                                                      w.cmdOkRegistration, w.cmdNotOkRegistration})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

// A full round trip: settings typed and saved in the window, read back on the next opening, then
// used for two uploads.
TEST_F(HelpFormTest, SettingsEnteredInTheWindowSendTheMessageAndTheWindowCloses) {
    LoopbackFtpServer server;
    // Without pyftpdlib the loopback server cannot start, and the test stops here instead of
    // failing later inside the send.
    ASSERT_TRUE(server.ready()) << "pyftpdlib did not start (python3-pyftpdlib installed?)";
    ASSERT_TRUE(server.makeFolder(kFolder));
    {
        frmPelmoraHelpForm& w = open();
        QTest::mouseClick(w.cmdFtpSettings, Qt::LeftButton);
        EXPECT_TRUE(w.fraFtpSettings->isVisible());
        enterSettings(w, server.server(), server.user(), server.password(), kFolder);
        QTest::mouseClick(w.cmdSaveFtpSettings, Qt::LeftButton);
        EXPECT_EQ(w.lblSupportStatus->text(), "FTP settings saved.");
        // The save clears the password field, and the settings file must not hold the password as
        // plain bytes.
        EXPECT_TRUE(w.txtUserPassword->text().isEmpty()) << "the password is never shown";
        EXPECT_FALSE(readAll(supportSettingsFilePath()).contains(server.password().toUtf8()));
        QTest::mouseClick(w.cmdNotOkRegistration, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded<frmPelmoraHelpForm>());
        Forms::destroyAll();
    }
    frmPelmoraHelpForm& w = open();
    EXPECT_EQ(w.txtURL->text(), server.server());
    EXPECT_EQ(w.txtUserName->text(), server.user());
    EXPECT_EQ(w.txtRemoteDirectory->text(), kFolder);
    EXPECT_TRUE(w.txtUserPassword->text().isEmpty());
    // The empty field still shows a placeholder, and ftpSettings() still returns the stored
    // password.
    EXPECT_FALSE(w.txtUserPassword->placeholderText().isEmpty()) << "shows that a password is stored";
    EXPECT_EQ(w.ftpSettings(),
              (SupportFtpSettings{server.server(), server.user(), server.password(), kFolder}));

    // The server offers no TLS: the window asks, naming it, before the login goes out.
    typeMessage(w, "someone@example.org", "Please help");
    // The Yes answers the question raised because the loopback server offers no TLS; the
    // confirmation that follows needs no answer.
    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOkRegistration, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), (QStringList{SupportMessage::unencryptedLoginQuestion(server.server()),
                                               "Message sent. We will reply to you shortly"}));
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507"),
              "someone@example.org\r\n\r\nPlease help\r\n");
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraHelpForm>()) << "the window closes after a message was sent";
    Forms::destroyAll();

    // The next opening starts from the design texts again; a second message gets its own name.
    frmPelmoraHelpForm& next = open();
    EXPECT_EQ(next.txtUserRegistrationEmailAddress->text(), frmPelmoraHelpForm::EmailPlaceholder);
    EXPECT_EQ(next.txtHelp->toPlainText(), frmPelmoraHelpForm::HelpPrompt);
    typeMessage(next, "someone@example.org", "Again");
    // Called directly: the handler returns only after the upload has ended, so the files can be
    // listed right after it.
    next.cmdOkRegistration_Click();
    // The pinned clock gives the same base name again, so the second upload finds it taken and
    // gets _1.
    EXPECT_EQ(server.files(kFolder), (QStringList{"20060203090507", "20060203090507_1"}));
    // Three boxes in all: the question and one confirmation per send. The second send asks nothing
    // because the Yes is stored for that server.
    EXPECT_EQ(dialogs.messages().size(), 3) << "the answer is kept for the server";
}

// A stale stored password makes the login fail. A password typed in the frame then works without
// being saved, and the check box clears the stored one.
TEST_F(HelpFormTest, ARefusedLoginIsReportedAndTheClearedPasswordIsForgotten) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.ready()) << "pyftpdlib did not start (python3-pyftpdlib installed?)";
    ASSERT_TRUE(server.makeFolder(kFolder));
    // Trust is stored beforehand, so the missing TLS raises no question and the failure report is
    // the only dialog.
    ASSERT_TRUE(saveSupportSettings({server.server(), server.user(), "stale password", kFolder}));
    // The loopback server offers no TLS: the user has agreed to log in to it unencrypted.
    SupportServerTrust trust;
    trust.unencryptedAllowed << supportServerKey(server.server());
    ASSERT_TRUE(saveSupportServerTrust(trust));
    frmPelmoraHelpForm& w = open();
    typeMessage(w, "someone@example.org", "m");
    w.cmdOkRegistration_Click();
    const QString expected =
        "Message not sent. The server refused the user name or password. Your message is "
        "kept in " +
        file("UHM.txt");
    EXPECT_EQ(dialogs.messages(), QStringList{expected});
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraHelpForm>());
    // A refused login leaves nothing in the remote folder.
    EXPECT_TRUE(server.files(kFolder).isEmpty());

    // A new password typed in the frame serves at once, before it is saved.
    w.txtUserPassword->setText(server.password());
    // Forgets the failure report, so the next check sees only this send's dialogs.
    dialogs.clear();
    w.cmdOkRegistration_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Message sent. We will reply to you shortly"});
    EXPECT_EQ(server.files(kFolder), QStringList{"20060203090507"});
    Forms::destroyAll();

    // Clearing the stored password saves the settings without one.
    frmPelmoraHelpForm& again = open();
    // The clear box is enabled only while a password is stored. After a save with it checked, the
    // box and the stored-password placeholder both go.
    EXPECT_TRUE(again.chkClearFtpPassword->isEnabled());
    again.chkClearFtpPassword->setChecked(true);
    again.cmdSaveFtpSettings_Click();
    SupportFtpSettings stored;
    loadSupportSettings(stored);
    EXPECT_TRUE(stored.password.isEmpty());
    EXPECT_EQ(stored.server, server.server());
    EXPECT_FALSE(again.chkClearFtpPassword->isEnabled());
    EXPECT_TRUE(again.txtUserPassword->placeholderText().isEmpty());
}

// Declined in the window: the message stays, and the window says why.
TEST_F(HelpFormTest, DecliningAnUnencryptedLoginKeepsTheMessage) {
    // The scripted server offers no TLS here and counts the commands it gets, so a PASS count of 0
    // proves that the password never went out.
    ScriptedFtpServer plain;
    ASSERT_TRUE(saveSupportSettings({plain.server(), "abc123", "pw4Tests", kFolder}));
    frmPelmoraHelpForm& w = open();
    typeMessage(w, "someone@example.org", "m");
    dialogs.answer(MsgAnswer::No);
    w.cmdOkRegistration_Click();
    // Two boxes: the question, answered No, then the not-sent report, which the status label
    // repeats.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], SupportMessage::unencryptedLoginQuestion(plain.server()));
    EXPECT_TRUE(
        dialogs.messages()[1].startsWith("Message not sent. The support server offers no encryption"));
    EXPECT_EQ(w.lblSupportStatus->text(), dialogs.messages()[1]);
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraHelpForm>());
    EXPECT_EQ(plain.count("PASS"), 0);
}

// Cancel closes the window when it is idle and also during a send. While sending, Send and both
// text boxes are disabled, but Cancel stays enabled.
TEST_F(HelpFormTest, CancelClosesTheWindowAlsoWhileSending) {
    frmPelmoraHelpForm& w = open();
    QTest::mouseClick(w.cmdNotOkRegistration, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraHelpForm>());
    Forms::destroyAll();

    // A server that never greets keeps the send waiting until it is cancelled.
    LoopbackServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listening());
    ASSERT_TRUE(saveSupportSettings({silent.hostAndPort(), "abc123", "pw", "in"}));
    frmPelmoraHelpForm& sending = open();
    // The time-out is long enough that only the Cancel click can end the send during the test.
    sending.supportMessage().requestTimeoutMs = 60000;
    typeMessage(sending, "someone@example.org", "m");
    bool disabledWhileSending = false;
    // A zero-delay timer fires inside the event loop the send runs while it waits, so the checks
    // see the window mid-send and the click cancels it.
    QTimer::singleShot(0, [&] {
        disabledWhileSending = !sending.cmdOkRegistration->isEnabled() && !sending.txtHelp->isEnabled() &&
                               !sending.txtUserRegistrationEmailAddress->isEnabled() &&
                               sending.cmdNotOkRegistration->isEnabled();
        QTest::mouseClick(sending.cmdNotOkRegistration, Qt::LeftButton);
    });
    sending.cmdOkRegistration_Click();
    EXPECT_TRUE(disabledWhileSending);
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraHelpForm>());
    // A cancelled send raises no message box at all.
    EXPECT_TRUE(dialogs.calls().empty()) << "a cancelled message is no failure to report";
}

// Cancel, the close box and Close All of another window during an upload to a server that never
// answers: the upload ends at its next poll, an event loop pass in its middle destroys nothing, and
// the window goes only after the send has returned, with nothing reported.
TEST_F(HelpFormTest, EveryEndingStopsAnUploadAndClosesAfterIt) {
    LoopbackServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listening());
    ASSERT_TRUE(saveSupportSettings({silent.hostAndPort(), "abc123", "pw", "in"}));
    // Three endings: Cancel by its object name, an empty name for the close box, and "elsewhere"
    // for unloading every form, as Close All in another window does.
    for (const QString& control :
         {QStringLiteral("cmdNotOkRegistration"), QString(), QStringLiteral("elsewhere")}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        frmPelmoraHelpForm& w = open();
        w.supportMessage().requestTimeoutMs = 60000;
        // Becomes null once the window is deleted, so it shows whether the window outlived its own
        // send.
        QPointer<frmPelmoraHelpForm> alive = &w;
        typeMessage(w, "someone@example.org", "m");
        bool ended = false;
        // Parented to the window, so the timer is dropped if the window is already gone.
        QTimer::singleShot(0, &w, [&] {
            ended = true;
            if (control == "elsewhere")
                Forms::unloadAll();
            else
                ASSERT_TRUE(endWindowBy(&w, control));
            // An extra pass of events after the ending must not delete the window, and its guard
            // must still report the send running, because deletion waits for Send to return.
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own send";
            EXPECT_TRUE(w.guard.running());
        });
        // click() runs the handler at once; it returns only after the timer's ending has stopped
        // the upload.
        w.cmdOkRegistration->click();
        ASSERT_TRUE(ended);
        EXPECT_TRUE(dialogs.calls().empty()) << "a cancelled message is no failure to report";
        // Only this pass, after Send has returned, deletes the window.
        eventLoopPass();
        EXPECT_FALSE(alive);
        Forms::destroyAll();
    }
}

// A stored password that cannot be read is dropped on load and announced in the status label,
// while the other settings still fill the frame.
TEST_F(HelpFormTest, AnUnreadableStoredPasswordIsAnnounced) {
    ASSERT_TRUE(saveSupportSettings({"ftp.example.com", "abc123", "pw", "in"}));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(supportSettingsFilePath(), lines, platform::kListFileLimit));
    lines[5] = "ENC1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    ASSERT_TRUE(platform::writeLinesAtomic(supportSettingsFilePath(), lines));
    frmPelmoraHelpForm& w = open();
    EXPECT_EQ(w.lblSupportStatus->text(),
              "The stored FTP password could not be read: enter it again under FTP Settings.");
    EXPECT_TRUE(w.ftpSettings().password.isEmpty());
    EXPECT_EQ(w.txtURL->text(), "ftp.example.com");
}

} // namespace
