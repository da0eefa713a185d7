#include "beep_watch.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/tcp_client.h"
#include "smtp_test_server.h"
#include "test_support.h"
#include "utilities/mail/mail_sending.h"
#include "utilities/mail/mailer.h"
#include "utilities/mail/smtp_exchange.h"
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kCrLf = "\r\n";

// A mailer, its exchange and its sender of their own, talking to a test server on 127.0.0.1.
class MailSendingTest : public ProgramFolderTest {
protected:
    MailSendingTest() : sender(mailer, exchange) {
        // Reset so that beep counts in each test reflect only that test's own sends.
        platform::resetBeepCount();
        exchange.port = server.port();
        mailer.EmailHostSMTPName = "127.0.0.1";
        mailer.EmailFrom = "alice@example.com";
        mailer.EmailTo = "bob@example.com";
        mailer.EmailSubject = "Quarterly results";
        mailer.EmailMessageBody = "Line one\r\nLine two";
        // The longest wait the mailer takes: a server that answers is never left to the time-out,
        // however loaded the machine.
        mailer.WaitTime = Mailer::kLongestWaitTime;
    }

    // The bytes a conforming client sends for one message, from the greeting to QUIT.
    QByteArray expectedDialogue(const QString& to, const QString& body) const {
        // Only the bytes the client sends are compared, so no server replies appear here; the
        // footer is appended to the body before it is framed.
        return "HELO 127.0.0.1\r\nMAIL FROM: alice@example.com\r\nRCPT TO: " + to.toLatin1() + kCrLf +
               "DATA\r\n" +
               smtpMessageData("alice@example.com", to, "Quarterly results", body + mailFooter()) +
               "QUIT\r\n";
    }

    void addRecipients(const QStringList& addresses, const std::vector<bool>& selected) {
        for (const QString& a : addresses)
            mailer.lstEmailList.add(a);
        // The selection flags pair with the added addresses by index.
        mailer.lstEmailList.selected = selected;
    }

    // Runs the event loop until the test server has seen the client go away.
    void settle() {
        // A few short rounds of event processing let the server see the client's last bytes and
        // its close.
        for (int i = 0; i < 4; ++i)
            TcpClient::waitForEvents(5);
    }

    // Declaration order matters: the constructor reads server.port(), and sender is built from
    // mailer and exchange, so all three must be constructed before sender.
    SmtpTestServer server;
    Mailer mailer{centralCalculation(), launcherServices()};
    SmtpExchange exchange{mailer};
    MailSender sender;
    ScopedScriptedDialogs dialogs;
};

TEST_F(MailSendingTest, OneMessageReachesTheServerByteForByte) {
    sender.cmdSendMail_Click();
    settle();

    EXPECT_EQ(mailer.status(), "Message succesfully sent - System Ready");
    ASSERT_EQ(server.sessions().size(), 1);
    EXPECT_EQ(server.sessions()[0]->received, expectedDialogue("bob@example.com", "Line one\r\nLine two"));
    ASSERT_EQ(server.allMessages().size(), 1);
    const QByteArray message = server.allMessages()[0];
    EXPECT_TRUE(message.startsWith("FROM: alice@example.com <alice@example.com>\r\n"
                                   "TO: bob@example.com <bob@example.com>\r\n"
                                   "SUBJECT: Quarterly results\r\n\r\nLine one\r\nLine two\r\n"));
    // The footer has no final line end, so this trailing CR LF comes from the framing added before
    // the end marker.
    EXPECT_TRUE(message.endsWith("Pelmora. All rights reserved.\r\n"));
    // The footer goes only into what is sent.
    EXPECT_EQ(mailer.EmailMessageBody, "Line one\r\nLine two");
    EXPECT_EQ(mailer.FinalEmailBodyText, "Line one\r\nLine two" + mailFooter());
    EXPECT_TRUE(mailer.sendEnabled());
    EXPECT_FALSE(exchange.isOpen());
    // After a successful send the exchange both reports itself closed and has closed its socket.
    EXPECT_TRUE(exchange.socketClosed());
    EXPECT_TRUE(exchange.statusText().contains("Normal Process: Message succesfully sent"));
}

TEST_F(MailSendingTest, BodyLinesCannotEndTheMessageEarly) {
    // Mixes bare LF and CR LF line ends, and includes lines that begin with "." or read like SMTP
    // commands.
    mailer.EmailMessageBody = "first\n.\nQUIT\r\n..two dots\r\n.leading\nlast";
    sender.cmdSendMail_Click();
    settle();

    ASSERT_EQ(server.allMessages().size(), 1);
    const QByteArray raw = server.allMessages()[0];
    // Every line left as CR LF; every leading "." doubled, so the server reads the body whole.
    EXPECT_TRUE(raw.contains("\r\n\r\nfirst\r\n..\r\nQUIT\r\n...two dots\r\n..leading\r\nlast\r\n"));
    EXPECT_EQ(server.sessions()[0]->commands.count("QUIT"), 1);
    EXPECT_EQ(mailer.status(), "Message succesfully sent - System Ready");
}

// The framing always appends CR LF "." CR LF after the body, however the body ends; a lone CR is
// left as it is, and each bare LF becomes CR LF.
TEST(SmtpMessageData, HeaderLinesBodyAndEnd) {
    struct Case {
        const char* body;
        QByteArray sentBody;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {".", ".."},
        {"a\r\n.\r\nb", "a\r\n..\r\nb"},
        {"a\n.\nb", "a\r\n..\r\nb"},
        {"ends with a line end\r\n", "ends with a line end\r\n"},
        {"bare\rcarriage", "bare\rcarriage"},
        {"\n\n", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(smtpMessageData("f@x", "t@y", "s", QString::fromLatin1(c.body)),
                  "FROM: f@x <f@x>\r\nTO: t@y <t@y>\r\nSUBJECT: s\r\n\r\n" + c.sentBody + "\r\n.\r\n")
            << c.body;
    }
    // An empty subject still sends its header line.
    EXPECT_TRUE(smtpMessageData("f", "t", "", "b").contains("\r\nSUBJECT: \r\n"));
}

// A NUL in the subject is refused with the same status as a line break; every case must beep, and
// no connection is ever made.
TEST_F(MailSendingTest, HostileFieldsAreRefusedBeforeAnyConnection) {
    struct Case {
        QString from, to, subject, status;
    } cases[] = {
        {"alice@example.com", "bob@example.com", "hi\r\nBcc: eve@example.com",
         "Subject must not hold a line break"},
        {"alice@example.com", "bob@example.com", QString("nul") + QChar(0) + "byte",
         "Subject must not hold a line break"},
        {"alice@example.com", "bob@example.com\r\nRCPT TO: eve@example.com", "hi",
         "To address must not hold a line break"},
        {"alice@example.com\nDATA", "bob@example.com", "hi", "From address must not hold a line break"},
        {"alice@example.com", "bob@example.com\r", "hi", "To address must not hold a line break"},
    };
    for (const Case& c : cases) {
        // Reset for each case so that each refusal has to beep on its own.
        platform::resetBeepCount();
        mailer.EmailFrom = c.from;
        mailer.EmailTo = c.to;
        mailer.EmailSubject = c.subject;
        sender.cmdSendMail_Click();
        EXPECT_EQ(mailer.status(), c.status) << c.subject.toStdString();
        EXPECT_GE(platform::beepCount(), 1u);
    }
    settle();
    EXPECT_TRUE(server.sessions().isEmpty());
}

TEST_F(MailSendingTest, MissingPartsAndTheFactoryTokenSendNothing) {
    struct Case {
        QString host, from, to, body, status;
    } cases[] = {
        {"", "a@x", "b@y", "text", "SMTP Server required"},
        {kFactoryInstalledSmtp, "a@x", "b@y", "text",
         "SMTP Server required: no SMTP Server is set up; enter your SMTP Server"},
        {"127.0.0.1", "", "b@y", "text", "From address required"},
        {"127.0.0.1", "a@x", "", "text", "To address required"},
        {"127.0.0.1", "a@x", "b@y", "", "Can not send a blank message"},
    };
    // Each case leaves out exactly one part, and the factory-installed host token is refused with
    // its own status.
    for (const Case& c : cases) {
        mailer.EmailHostSMTPName = c.host;
        mailer.EmailFrom = c.from;
        mailer.EmailTo = c.to;
        mailer.EmailMessageBody = c.body;
        sender.cmdSendMail_Click();
        EXPECT_EQ(mailer.status(), c.status);
    }
    settle();
    EXPECT_TRUE(server.sessions().isEmpty());
}

TEST_F(MailSendingTest, AnErrorReplyAtAnyStepEndsTheMessageAtOnce) {
    struct Case {
        QByteArray word; // the command answered with the error ("" for the greeting)
        QByteArray reply;
        QByteArray lastCommand; // the last command the server receives
    } cases[] = {
        {"", "554 no service\r\n", ""},
        {"HELO", "501 bad hello\r\n", "HELO 127.0.0.1"},
        {"MAIL", "451 try again later\r\n", "MAIL FROM: alice@example.com"},
        {"RCPT", "550 no such user\r\n", "RCPT TO: bob@example.com"},
        {"DATA", "554 no data\r\n", "DATA"},
        {"MESSAGE", "452 mailbox full\r\n", "DATA"},
        {"HELO", "220 unexpected\r\n", "HELO 127.0.0.1"},
    };
    for (const Case& c : cases) {
        // A fresh server for each case, so each case sees exactly one session of its own.
        SmtpTestServer failing;
        exchange.port = failing.port();
        if (c.word.isEmpty())
            failing.greeting = c.reply;
        else if (c.word == "MESSAGE")
            failing.messageReply = c.reply;
        else
            failing.replies[c.word] = c.reply;
        // beeps.seen collects the status shown at each beep.
        const BeepWatch beeps([this] { return mailer.status(); });
        sender.cmdSendMail_Click();
        settle();

        SCOPED_TRACE(c.reply.toStdString());
        const QString refusal =
            "Error: " + QString::fromLatin1(c.reply) + "\r\nMessage Not Send - System Ready";
        EXPECT_EQ(mailer.status(), refusal);
        EXPECT_EQ(beeps.seen, QStringList{refusal}); // the reason shown first, then one beep
        ASSERT_EQ(failing.sessions().size(), 1);
        const auto& commands = failing.sessions()[0]->commands;
        EXPECT_EQ(commands.isEmpty() ? QByteArray() : commands.last(), c.lastCommand);
        EXPECT_FALSE(commands.contains("QUIT"));
        // Only the MESSAGE case got past DATA, so only there may the server have stored a message.
        EXPECT_TRUE(failing.allMessages().isEmpty() || c.word == "MESSAGE");
        EXPECT_TRUE(exchange.statusText().contains("Error: " + QString::fromLatin1(c.reply)));
    }
}

TEST_F(MailSendingTest, RepliesAreTakenWholeWhateverTheirPieces) {
    // A greeting of three lines delivered in three pieces is one reply: one HELO follows it.
    server.greetingPieces = {"220-first", " line\r\n220-sec", "ond line\r\n220 ready\r\n"};
    sender.cmdSendMail_Click();
    settle();
    ASSERT_EQ(server.sessions().size(), 1);
    EXPECT_EQ(server.sessions()[0]->commands.count("HELO 127.0.0.1"), 1);
    EXPECT_EQ(server.allMessages().size(), 1);
    EXPECT_EQ(mailer.status(), "Message succesfully sent - System Ready");
}

TEST_F(MailSendingTest, MassRunCountsSentAndFailedMessages) {
    addRecipients({"one@example.com", "skipped@example.com", "refused@example.com", "three@example.com"},
                  {true, false, true, true});
    // Keyed by the whole command line, so only this one recipient is refused.
    server.lineReplies["RCPT TO: refused@example.com"] = "550 no such user\r\n";
    mailer.UseEmailListOnOff = 1;
    dialogs.answer(MsgAnswer::Yes);
    sender.cmdSendMail_Click();
    settle();

    // The whole run asks once, and the count in the question covers only the selected addresses.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Send this message to 3 recipients?");
    EXPECT_EQ(dialogAt(dialogs, 0).buttons, MsgButtons::YesNo);
    ASSERT_EQ(server.sessions().size(), 3);
    EXPECT_EQ(server.sessions()[0]->received, expectedDialogue("one@example.com", "Line one\r\nLine two"));
    EXPECT_EQ(server.sessions()[2]->received, expectedDialogue("three@example.com", "Line one\r\nLine two"));
    EXPECT_EQ(server.allMessages().size(), 2);
    EXPECT_EQ(mailer.status(), "Mass Email Sending Completed With Errors; Sent: 2, Failed: 1 - System Ready");
    EXPECT_TRUE(mailer.sendEnabled());
}

// The wording depends on the counts: all sent gives "Completed", some failed gives "Completed With
// Errors", and none sent gives "Failed".
TEST_F(MailSendingTest, MassRunEndTellsWhatHappened) {
    struct Case {
        QByteArray rcptReply;
        QString status;
    } cases[] = {
        {"250 ok\r\n", "Mass Email Sending Completed; Sent: 2, Failed: 0 - System Ready"},
        {"550 refused\r\n", "Mass Email Sending Failed; Sent: 0, Failed: 2 - System Ready"},
    };
    addRecipients({"a@example.com", "b@example.com"}, {true, true});
    mailer.UseEmailListOnOff = 1;
    for (const Case& c : cases) {
        // Keyed by the command word alone, so every recipient gets this reply.
        server.replies["RCPT"] = c.rcptReply;
        dialogs.answer(MsgAnswer::Yes);
        sender.cmdSendMail_Click();
        EXPECT_EQ(mailer.status(), c.status);
    }
}

TEST_F(MailSendingTest, MassRunAsksFirstAndNeedsSelectedAddresses) {
    addRecipients({"a@example.com", "b@example.com"}, {true, true});
    mailer.UseEmailListOnOff = 1;
    // Answering No ends the run before any connection is made.
    dialogs.answer(MsgAnswer::No);
    sender.cmdSendMail_Click();
    EXPECT_EQ(mailer.status(), "Mass Email Sending cancelled; nothing sent - System Ready");

    // With nothing selected the run stops before asking, so the dialog count stays at one.
    mailer.lstEmailList.selectAll(false);
    sender.cmdSendMail_Click();
    EXPECT_EQ(mailer.status(), "No address selected in the Email List; nothing sent - System Ready");
    EXPECT_EQ(dialogs.calls().size(), 1u);
    settle();
    EXPECT_TRUE(server.sessions().isEmpty());
    EXPECT_TRUE(mailer.sendEnabled());
}

TEST_F(MailSendingTest, StopProcessEndsTheWholeMassRun) {
    addRecipients({"a@example.com", "b@example.com", "c@example.com"}, {true, true, true});
    mailer.UseEmailListOnOff = 1;
    server.greeting.clear(); // the user stops while the server keeps silent
    // Stops the run 30 ms after the first connection; that message counts as failed, and the
    // remaining addresses are never tried.
    server.onConnection = [this] { QTimer::singleShot(30, &server, [this] { exchange.stopByUser(); }); };
    dialogs.answer(MsgAnswer::Yes);
    sender.cmdSendMail_Click();
    settle();

    EXPECT_EQ(server.sessions().size(), 1);
    EXPECT_EQ(mailer.status(), "Mass Email Sending Stopped; Sent: 0, Failed: 1 - System Ready");
    EXPECT_TRUE(mailer.sendEnabled());
}

TEST_F(MailSendingTest, ServerClosingTheConnectionFailsTheMessage) {
    // The server says nothing and closes at once.
    server.closeAfterGreeting = true;
    server.greeting.clear();
    sender.cmdSendMail_Click();
    EXPECT_EQ(mailer.status(),
              "Error: Connection to 127.0.0.1 closed by the server\r\nMessage Not Send - System Ready");
    // The exchange logs the close as a normal process step, while the mailer reports it as an
    // error.
    EXPECT_TRUE(exchange.statusText().contains("Normal Process: Connection to 127.0.0.1 closed"));
    EXPECT_FALSE(exchange.isOpen());
}

TEST_F(MailSendingTest, SilentServerEndsAtTheTimeOut) {
    server.greeting.clear();
    mailer.WaitTime = 2;
    // The wait's own clock: each reading is a tenth of a second later, however slowly the machine
    // runs, so the two seconds of time-out pass in a few rounds of the wait.
    double now = 0;
    // Every read advances by 0.1, so the first countdown already shows less than the full wait.
    sender.clock = [&now] { return now += 0.1; };
    QStringList shown;
    struct Recorder : MailerView {
        Mailer* m;
        QStringList* shown;
        void mailerStatusChanged() override { *shown << m->status(); }
    } recorder;
    recorder.m = &mailer;
    recorder.shown = &shown;
    mailer.setView(&recorder);
    // The time-out must override this stale success flag, not report it.
    mailer.EmailSendSuccess = true; // left over from an earlier message
    const bool sent = sender.SendSingleEmail("bob@example.com", "alice@example.com", mailer.EmailHostSMTPName,
                                             "s", "b", mailer.FinalEmailBodyText, true);
    mailer.setView(nullptr);

    EXPECT_FALSE(sent);
    EXPECT_EQ(mailer.status(), "Time over to send message.\r\nMessage not send - System Ready");
    EXPECT_GE(platform::beepCount(), 1u);
    ASSERT_FALSE(shown.isEmpty());
    // The first status shown is the countdown, which reads 2 or 1.x seconds depending on how many
    // clock reads came before it.
    EXPECT_TRUE(QRegularExpression("^Time left to send message:  (2|1\\.\\d) Secounds$")
                    .match(shown.first())
                    .hasMatch())
        << shown.first().toStdString();
    EXPECT_FALSE(exchange.isOpen());
    EXPECT_TRUE(exchange.socketClosed());
    // Set after a time-out, unlike the UDP refusal below, where the send never starts.
    EXPECT_TRUE(mailer.SendProcessCompleted);
    settle();
    ASSERT_EQ(server.sessions().size(), 1);
    // The connection was accepted, but with no greeting the client sent no command at all.
    EXPECT_TRUE(server.sessions()[0]->commands.isEmpty());
}

TEST_F(MailSendingTest, RefusedConnectionFailsAtOnce) {
    // No server listens on this port, so the connection is refused.
    exchange.port = unusedLoopbackPort();
    const BeepWatch beeps([this] { return mailer.status(); });
    sender.cmdSendMail_Click();
    EXPECT_EQ(beeps.seen, QStringList{mailer.status()}); // the reason shown first, then one beep
    EXPECT_TRUE(mailer.status().startsWith("Error: Connection to 127.0.0.1 failed: "))
        << mailer.status().toStdString();
    EXPECT_TRUE(mailer.status().endsWith("\r\nMessage Not Send - System Ready"));
    EXPECT_FALSE(exchange.isOpen());
}

TEST_F(MailSendingTest, AutoSmtpSelectionStopsAtTheFirstServerThatSends) {
    SmtpTestServer third;
    // The first server refuses the recipient, the second sends, the third is never tried.
    SmtpTestServer first;
    first.replies["RCPT"] = "550 relaying denied\r\n";
    // All three listen on 127.0.0.1; the exchange's port follows the server being tried.
    mailer.lstSmtpList.add("first.invalid");
    mailer.lstSmtpList.add("unselected.invalid");
    mailer.lstSmtpList.add("second.invalid");
    mailer.lstSmtpList.add("third.invalid");
    // The unselected entry is skipped; index 2 is second.invalid, where the run stops.
    mailer.lstSmtpList.selected = {true, false, true, true};
    // The list names stand for the three servers, which all listen on 127.0.0.1: when the
    // selection puts a name into the server field, the exchange is pointed at that server's port.
    struct PortByHost : MailerView {
        Mailer* m = nullptr;
        SmtpExchange* e = nullptr;
        QMap<QString, quint16> ports;
        // Called when the mailer's fields change; names not in the map are left untouched.
        void mailerFieldsChanged() override {
            if (!ports.contains(m->EmailHostSMTPName)) return;
            e->port = ports[m->EmailHostSMTPName];
            m->EmailHostSMTPName = "127.0.0.1";
        }
    } view;
    view.m = &mailer;
    view.e = &exchange;
    view.ports = {
        {"first.invalid", first.port()}, {"second.invalid", server.port()}, {"third.invalid", third.port()}};
    mailer.setView(&view);
    mailer.AutoSmtpServerSelectionOnOff = 1;
    sender.cmdSendMail_Click();
    // Detached before view goes out of scope.
    mailer.setView(nullptr);
    settle();

    EXPECT_EQ(first.sessions().size(), 1);
    EXPECT_TRUE(first.allMessages().isEmpty());
    EXPECT_EQ(server.allMessages().size(), 1);
    EXPECT_TRUE(third.sessions().isEmpty());
    EXPECT_EQ(mailer.lstSmtpList.current, 2);
    EXPECT_EQ(mailer.status(), "Message succesfully sent - System Ready");
}

TEST_F(MailSendingTest, AutoSmtpSelectionNeedsAList) {
    mailer.AutoSmtpServerSelectionOnOff = 1;
    sender.cmdSendMail_Click();
    EXPECT_EQ(mailer.status(),
              "SMTP List is empty, Auto SMTP Server not possible; Load or enter SMTP Server into "
              "list - System Ready");
    // Refused before connecting, with exactly one beep.
    EXPECT_EQ(platform::beepCount(), 1u);
}

// A reply line may be at most 512 bytes, its CR LF included; a longer one (ended or not yet) fails
// the message at once, and so does a reply of more lines than any server sends.
TEST_F(MailSendingTest, RepliesLongerThanTheProtocolAllowsFailTheMessage) {
    const QByteArray tooLong = "Error: 127.0.0.1 sent a reply longer than the protocol allows\r\n"
                               "Message Not Send - System Ready";
    // Each line is 4 + 94 + 2 = 100 bytes, and 700 of them make 70,000 bytes, over the 65,536 of
    // 64 KiB.
    const QByteArray manyLines = QByteArray("220-") + QByteArray(94, 'm') + "\r\n";
    struct Case {
        const char* name;
        QByteArray greeting;
        bool sent;
    } cases[] = {
        {"a line of 511 bytes", "220 " + QByteArray(505, 'a') + "\r\n", true},
        {"a line of 512 bytes", "220 " + QByteArray(506, 'a') + "\r\n", true},
        {"a line of 513 bytes", "220 " + QByteArray(507, 'a') + "\r\n", false},
        {"a line that never ends", "220 " + QByteArray(200000, 'x'), false},
        {"a reply of 64 KiB in short lines", manyLines.repeated(700) + "220 ready\r\n", false},
    };
    for (const Case& c : cases) {
        SmtpTestServer talker;
        talker.greeting = c.greeting;
        exchange.port = talker.port();
        const bool sent =
            sender.SendSingleEmail("bob@example.com", "alice@example.com", mailer.EmailHostSMTPName, "s", "b",
                                   mailer.FinalEmailBodyText, true);
        settle();
        EXPECT_EQ(sent, c.sent) << c.name;
        ASSERT_EQ(talker.sessions().size(), 1) << c.name;
        if (c.sent) {
            EXPECT_EQ(talker.allMessages().size(), 1) << c.name;
        } else {
            EXPECT_EQ(mailer.status(), QString::fromLatin1(tooLong)) << c.name;
            EXPECT_TRUE(talker.sessions()[0]->commands.isEmpty()) << c.name; // not even HELO
        }
    }
}

// SetSocketProtocol sets the socket of the send window; SMTP needs TCP, so a send over UDP is
// refused at once rather than left to wait for the time-out.
TEST_F(MailSendingTest, SocketProtocolSetsTheSocketOfTheExchange) {
    EXPECT_EQ(exchange.socketKind(), SmtpExchange::SocketKind::Tcp);
    // Only this exact text selects UDP; "sckTcpProtocol" below differs in case and is ignored.
    exchange.SetSocketProtocol("sckUDPProtocol");
    EXPECT_EQ(exchange.socketKind(), SmtpExchange::SocketKind::Udp);
    exchange.SetSocketProtocol("sckTcpProtocol"); // any other text changes nothing
    EXPECT_EQ(exchange.socketKind(), SmtpExchange::SocketKind::Udp);
    // Refused before any wait: the wait's clock is never read.
    const std::function<double()> realClock = sender.clock;
    int clockReads = 0;
    sender.clock = [&clockReads, &realClock] {
        ++clockReads;
        return realClock();
    };
    sender.cmdSendMail_Click();
    EXPECT_EQ(clockReads, 0);
    EXPECT_EQ(mailer.status(),
              "Error: The socket is set to UDP; SMTP needs TCP\r\nMessage Not Send - System Ready");
    EXPECT_FALSE(exchange.isOpen());
    // The refusal comes before the send process starts, so it is never marked completed.
    EXPECT_FALSE(mailer.SendProcessCompleted);
    settle();
    EXPECT_TRUE(server.sessions().isEmpty());

    exchange.SetSocketProtocol("sckTCPProtocol");
    EXPECT_EQ(exchange.socketKind(), SmtpExchange::SocketKind::Tcp);
    sender.cmdSendMail_Click();
    settle();
    EXPECT_EQ(server.allMessages().size(), 1);
    EXPECT_EQ(mailer.status(), "Message succesfully sent - System Ready");
    // SetSocketProtocol also stores its text in the mailer.
    EXPECT_EQ(mailer.SocketProtocol, "sckTCPProtocol"); // the setting is the mailer's own
}

TEST(MailFooter, NineEmptyLinesThenTheTextWithoutAFinalLineEnd) {
    const QString footer = mailFooter();
    // Ten CR LF pairs: the first ends the body's last line, and the other nine are the empty
    // lines.
    EXPECT_TRUE(footer.startsWith(QString("\r\n").repeated(10) + "This message was composed with\r\n\r\n"));
    EXPECT_TRUE(footer.contains("\r\nwith which you can: \r\n+ Download free stock quotes\r\n"));
    EXPECT_TRUE(footer.contains("+ Send single or MASS emails\r\n\r\n"));
    EXPECT_FALSE(footer.endsWith("\r\n"));
    // Every LF in the footer is preceded by CR.
    EXPECT_FALSE(footer.contains(QRegularExpression("[^\r]\n")));
}

} // namespace
