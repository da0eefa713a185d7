/*
 * Runs the mailer's three send modes. The first sends one message to the To address. The second
 * tries one message against each marked SMTP server in turn until one succeeds. The third sends
 * one message per marked address in the e-mail list. Every message goes through SendSingleEmail,
 * which writes the fields into the mailer, builds the final body, checks the fields, starts the
 * SMTP exchange and waits in waitForOutcome for success, completion, a stop or the time-out. The
 * mailer's flags EmailSendSuccess, SendProcessCompleted and StopRunRequested are the state the
 * exchange, the window and these loops share.
 */
#include "utilities/mail/mail_sending.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/tcp_client.h"
#include "platform/vbtext.h"
#include "utilities/mail/mailer.h"
#include "utilities/mail/smtp_exchange.h"
#include <QElapsedTimer>
#include <cmath>

namespace {
// How long one pass of the wait sleeps at most; connection events end a pass early.
constexpr int kWaitSliceMilliseconds = 25;

// Seconds since the first call, from a monotonic timer started on first use. Only differences
// between readings are used, so the starting point does not matter.
double monotonicSeconds() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

QString runCounts(int sent, int failed) {
    return QStringLiteral("Sent:") + vb::str(sent) + QStringLiteral(", Failed:") + vb::str(failed);
}
} // namespace

QString mailFooter() {
    const QStringList lines = {
        QString(),
        QStringLiteral("This message was composed with"),
        QString(),
        QStringLiteral("Pelmora - the desktop suite for private stock traders"),
        QString(),
        QStringLiteral("with which you can: "),
        QStringLiteral("+ Download free stock quotes"),
        QStringLiteral("+ Convert stock quotes"),
        QStringLiteral("+ Analyse stock quotes"),
        QStringLiteral("+ Edit stock quotes"),
        QStringLiteral("+ Generate stock symbols automaticly"),
        QStringLiteral("+ Log into your email accounts automaticly"),
        QStringLiteral("+ Clean your harddisk from unwanted folders and files"),
        QStringLiteral("+ Rename files"),
        QStringLiteral("+ Send single or MASS emails"),
        QString(),
        QStringLiteral("See the Pelmora web site for the latest version."),
        QStringLiteral("Contact: the addresses on the Pelmora web site."),
        QString(),
        QStringLiteral("Pelmora. All rights reserved."),
    };
    // A line end after the body, then nine empty lines before the first line of text.
    QString footer = kCrLf + QString(kCrLf).repeated(8);
    footer += lines.join(kCrLf);
    return footer;
}

// The wait reads time only through the member clock, which starts as monotonicSeconds.
MailSender::MailSender(Mailer& mailer, SmtpExchange& exchange)
    : clock(monotonicSeconds), mailer_(mailer), exchange_(exchange) {}

// One sender, bound to the shared mailer and exchange and made on first use.
MailSender& MailSender::instance() {
    static MailSender s(Mailer::instance(), SmtpExchange::instance());
    return s;
}

// Send is off for the whole run, and the stop flag is cleared at its start so a stop from an
// earlier run does not end this one. The e-mail list switch picks the mode.
void MailSender::cmdSendMail_Click() {
    mailer_.setSendEnabled(false);
    mailer_.StopRunRequested = false;
    if (mailer_.UseEmailListOnOff != 1)
        SendSingleOrAutoSmtp();
    else
        SendMassEmail();
    // Send is turned back on after whichever mode returned.
    mailer_.setSendEnabled(true);
}

void MailSender::SendSingleOrAutoSmtp() {
    if (mailer_.AutoSmtpServerSelectionOnOff == 1) {
        SendWithAutoSmtpSelection();
        return;
    }
    // Copies are passed, but the server goes in as EmailHostSMTPName itself, because that
    // parameter is a non-const reference.
    const QString to = mailer_.EmailTo;
    const QString from = mailer_.EmailFrom;
    const QString subject = mailer_.EmailSubject;
    const QString body = mailer_.EmailMessageBody;
    SendSingleEmail(to, from, mailer_.EmailHostSMTPName, subject, body, mailer_.FinalEmailBodyText, true);
}

// Walks the SMTP list from the top and makes each entry current so the window follows, but sends
// only through marked entries; the first server that sends ends the walk. Example: entries 1 and 3
// are marked, 1 fails and 3 sends, so entries 0 to 3 become current in turn and the method returns
// at 3.
void MailSender::SendWithAutoSmtpSelection() {
    MailList& servers = mailer_.lstSmtpList;
    if (servers.count() == 0)
        return refuse(mailer_, &Mailer::setStatus,
                      QStringLiteral("SMTP List is empty, Auto SMTP Server not possible; Load or enter SMTP "
                                     "Server into list - System Ready"));
    // The stop flag is tested before each entry, so a stop takes effect after the message in hand.
    for (int i = 0; i < servers.count() && !mailer_.StopRunRequested; ++i) {
        servers.current = i;
        mailer_.currentChanged(servers);
        if (!servers.isSelected(i)) continue;
        // The chosen server becomes the SMTP field, and fieldsChanged shows it in the window.
        mailer_.EmailHostSMTPName = servers.entries[i];
        mailer_.fieldsChanged();
        mailer_.setStatus(QStringLiteral("Auto SMTP Selection: Trying SMTP Server : ") +
                          mailer_.EmailHostSMTPName);
        const QString to = mailer_.EmailTo;
        const QString from = mailer_.EmailFrom;
        const QString subject = mailer_.EmailSubject;
        const QString body = mailer_.EmailMessageBody;
        if (SendSingleEmail(to, from, mailer_.EmailHostSMTPName, subject, body, mailer_.FinalEmailBodyText,
                            true))
            return;
    }
}

void MailSender::SendMassEmail() {
    MailList& addresses = mailer_.lstEmailList;
    // Only marked entries are counted; this is the number the user is asked to confirm.
    const int recipients = addresses.selectedCount();
    if (recipients == 0)
        return refuse(mailer_, &Mailer::setStatus,
                      QStringLiteral("No address selected in the Email List; nothing sent - System Ready"));
    // A mass mailing cannot be called back: the user confirms the number of recipients first.
    const MsgAnswer answer =
        dialogs().messageBox(QStringLiteral("Send this message to") + vb::str(recipients) + " recipients?",
                             MsgButtons::YesNo, MsgIcon::Question);
    if (answer != MsgAnswer::Yes) {
        mailer_.setStatus(QStringLiteral("Mass Email Sending cancelled; nothing sent - System Ready"));
        return;
    }
    mailer_.setStatus(QStringLiteral("Mass Email Sending Started ..."));
    int sent = 0;
    int failed = 0;
    // The loop bound is fixed when the loop starts; each pass also checks the index against the
    // list's present count.
    const int count = addresses.count();
    for (int i = 0; i < count && !mailer_.StopRunRequested; ++i) {
        // The list may change while the wait lets the window work.
        if (i < addresses.count() && addresses.isSelected(i)) {
            addresses.current = i;
            // Only what a message changes is shown anew: rebuilding the whole list for every
            // message would cost the length of the list each time.
            mailer_.currentChanged(addresses);
            const QString to = addresses.entries[i];
            const QString from = mailer_.EmailFrom;
            const QString subject = mailer_.EmailSubject;
            const QString body = mailer_.EmailMessageBody;
            if (SendSingleEmail(to, from, mailer_.EmailHostSMTPName, subject, body,
                                mailer_.FinalEmailBodyText, true))
                ++sent;
            else
                ++failed;
        }
        // Events are processed after every entry, marked or not, so a Stop click is seen before
        // the next message.
        platform::pumpEvents();
    }
    const QString counts = runCounts(sent, failed) + QStringLiteral(" - System Ready");
    // A stop outranks the counts; after it come all sent, none sent, and a mix. Example: 3 sent
    // and 2 failed without a stop gives the Completed With Errors status with both counts.
    if (mailer_.StopRunRequested)
        mailer_.setStatus(QStringLiteral("Mass Email Sending Stopped; ") + counts);
    else if (failed == 0)
        mailer_.setStatus(QStringLiteral("Mass Email Sending Completed; ") + counts);
    else if (sent == 0)
        mailer_.setStatus(QStringLiteral("Mass Email Sending Failed; ") + counts);
    else
        mailer_.setStatus(QStringLiteral("Mass Email Sending Completed With Errors; ") + counts);
    // Any failure beeps, whether or not the run was stopped.
    if (failed > 0) platform::beep();
}

// Returns the first reason the fields cannot be sent, in a fixed order (server, sender, recipient,
// body, then line breaks), or an empty string when all pass. The subject may be empty.
QString MailSender::refusal(const QString& recipient, const QString& sender, const QString& server,
                            const QString& subject, const QString& body) const {
    if (server.isEmpty()) return QStringLiteral("SMTP Server required");
    // The factory-installed server name is refused like an empty one.
    if (server == kFactoryInstalledSmtp)
        return QStringLiteral("SMTP Server required: no SMTP Server is set up; enter your SMTP Server");
    if (sender.isEmpty()) return QStringLiteral("From address required");
    if (recipient.isEmpty()) return QStringLiteral("To address required");
    if (body.isEmpty()) return QStringLiteral("Can not send a blank message");
    // A line break would end a command or header line early and let the text add its own.
    if (holdsLineBreak(server)) return QStringLiteral("SMTP Server must not hold a line break");
    if (holdsLineBreak(sender)) return QStringLiteral("From address must not hold a line break");
    if (holdsLineBreak(recipient)) return QStringLiteral("To address must not hold a line break");
    if (holdsLineBreak(subject)) return QStringLiteral("Subject must not hold a line break");
    return {};
}

bool MailSender::SendSingleEmail(const QString& recipient, const QString& sender, QString& server,
                                 const QString& subject, const QString& body, QString& finalBody,
                                 bool footer) {
    // Copies first: the arguments may be the very variables being set.
    const QString to = recipient;
    const QString from = sender;
    const QString host = server;
    const QString title = subject;
    const QString text = body;
    // The fields are written back and shown before the check, so a refused message still leaves
    // its fields in the window.
    mailer_.EmailTo = to;
    mailer_.EmailFrom = from;
    mailer_.EmailHostSMTPName = host;
    mailer_.EmailSubject = title;
    mailer_.EmailMessageBody = text;
    mailer_.fieldsChanged();

    // The final body is built before the check, so it holds the text with its footer whatever the
    // outcome.
    finalBody = text;
    if (footer) finalBody += mailFooter();

    const QString refused = refusal(to, from, host, title, text);
    if (!refused.isEmpty()) {
        refuse(mailer_, &Mailer::setStatus, refused);
        return false;
    }

    // start may end the exchange at once, which the isOpen test below catches.
    exchange_.start();
    // An exchange that ended at once has put its reason on the status line.
    if (!exchange_.isOpen()) {
        // The completion flag is cleared so a later wait does not read it as its own.
        mailer_.SendProcessCompleted = false;
        return false;
    }
    // The window appears only when the hook has been set.
    if (showSendWindow) showSendWindow();
    const bool sent = waitForOutcome();
    // The stop and close handlers run whatever the outcome, as the exchange's buttons would,
    // before the window is released and the next message can start.
    exchange_.cmdStopMailingProcess_Click();
    exchange_.cmdClosePelmoraMailerSendForm_Click();
    if (releaseSendWindow) releaseSendWindow();
    return sent;
}

bool MailSender::waitForOutcome() {
    // start is read once. The time-left line shows WaitTime minus the time gone, rounded half-even
    // to one decimal: 10 − 2.34 = 7.66 is shown as 7.7.
    const double start = clock();
    while (true) {
        // The time left is shown before the windows work, so that what the exchange reports
        // meanwhile (an error reply, a closed connection) stays on the status line.
        mailer_.setStatus(QStringLiteral("Time left to send message: ") +
                          vb::str(vb::roundHalfEven(mailer_.WaitTime - (clock() - start), 1)) +
                          QStringLiteral(" Secounds"));
        // Returns after at most one slice, or sooner on a connection event, so the flags below are
        // rechecked at least every 25 ms.
        TcpClient::waitForEvents(kWaitSliceMilliseconds);
        const double elapsed = clock() - start;
        // Whole seconds are compared. With WaitTime 10, 9.99 seconds floors to 9 and the wait goes
        // on, while 10.0 ends it. The time-out is tested before the success flag in each pass.
        if (std::floor(elapsed) >= mailer_.WaitTime) {
            refuse(mailer_, &Mailer::setStatus,
                   QStringLiteral("Time over to send message.") + kCrLf +
                       QStringLiteral("Message not send - System Ready"));
            return false;
        }
        if (mailer_.EmailSendSuccess) {
            // Cleared so the next message's wait does not see this success.
            mailer_.EmailSendSuccess = false;
            mailer_.setStatus(QStringLiteral("Message succesfully sent - System Ready"));
            return true;
        }
        // Completion without a success flag counts as a failure, and the flag is cleared for the
        // next wait.
        if (mailer_.SendProcessCompleted) {
            mailer_.SendProcessCompleted = false;
            return false;
        }
        // The user's Stop Process ends the run at once rather than at the time-out.
        if (mailer_.StopRunRequested) return false;
    }
}
