/*
 * Tests SupportMessage's send path and the settings and trust files it depends on. The servers are
 * a pyftpdlib loopback server, a scripted server that counts commands and can offer TLS, and a
 * listener that never greets. SetUp pins the clock so every upload has the same base name, sets a
 * long time-out and resets the beep count. It also stores trust for the loopback server's key, so
 * its missing TLS raises no question. Each test then calls Send directly and checks the status
 * returned, the local UHM.txt copy, the files on the server and any dialogs raised.
 */
#include "../../platform/loopback_ftp_server.h"
#include "../../platform/scripted_ftp_server.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "test_support.h"
#include "utilities/support/support_message.h"
#include "utilities/support/support_settings.h"
#include <QTimer>

using Status = SupportSendResult::Status;

namespace {
// Adds the time of day as a fraction of a day to the date serial. For 9:05:07 that is 32707 /
// 86400, about 0.3786.
vb::DateSerial at(int y, int mo, int d, int h, int mi, int s) {
    return vb::dateSerial(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

const char* const kFolder = "html/pelmora/emails";
// Two minutes, so any server that answers does so first. Only the silent-server case, which sets
// its own 300 ms, reaches a time-out.
constexpr int kAnswerBoundMs = 120000;

class SupportMessageTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << "pyftpdlib did not start (python3-pyftpdlib installed?)";
        ASSERT_TRUE(server.makeFolder(kFolder));
        support.clock = [] { return at(2006, 2, 3, 9, 5, 7); };
        // A time-out that only a failing server reaches, however loaded the machine.
        support.requestTimeoutMs = kAnswerBoundMs;
        platform::resetBeepCount();
        // The silent listener is needed by the time-out and cancel tests; it must be listening
        // before any of them runs.
        ASSERT_TRUE(silent.listening());
        // The loopback server offers no TLS: the user has agreed to log in to it unencrypted.
        SupportServerTrust trust;
        trust.unencryptedAllowed << supportServerKey(server.server());
        ASSERT_TRUE(saveSupportServerTrust(trust));
    }
    // A server that takes connections but never greets.
    QString silentServer() const { return silent.hostAndPort(); }
    // The folder carries a trailing slash here, while the window tests give it without one, and
    // one test adds a leading slash as well.
    SupportFtpSettings settings() const {
        return {server.server(), server.user(), server.password(), QString(kFolder) + "/"};
    }

    ScopedScriptedDialogs dialogs;
    LoopbackFtpServer server;
    LoopbackServer silent;
    // Declared last, so it is destroyed first, before the servers it may still be connected to.
    SupportMessage support;
};
} // namespace

// The file text is the address, an empty line, then the message with every line end (\n, \r\n or a
// lone \r) turned into CR LF, plus a final CR LF. A message that already ends in \n therefore gets
// an empty last line.
TEST(SupportMessageText, FileTextRemoteNamesAndSuffixes) {
    EXPECT_EQ(SupportMessage::messageFileText("A", "M"), "A\r\n\r\nM\r\n");
    EXPECT_EQ(SupportMessage::messageFileText("a@b.c", "one\ntwo\r\nthree\rfour\n"),
              "a@b.c\r\n\r\none\r\ntwo\r\nthree\r\nfour\r\n\r\n");
    // Empty address and message still give the three CR LF line ends.
    EXPECT_EQ(SupportMessage::messageFileText("", ""), "\r\n\r\n\r\n");

    // The remote name is the pinned instant written as year, month, day, hour, minute and second,
    // each padded with zeros.
    EXPECT_EQ(SupportMessage::remoteName(at(2006, 2, 3, 9, 5, 7)), "20060203090507");
    EXPECT_EQ(SupportMessage::remoteName(at(2026, 12, 31, 23, 59, 59)), "20261231235959");
    EXPECT_EQ(SupportMessage::remoteName(at(2000, 1, 1, 0, 0, 0)), "20000101000000");

    // Returns the base when no listed name equals it. Otherwise it returns the lowest free suffix
    // from _1 to _99: with _1 and _3 taken, _2 is chosen.
    const QString base = "20060203090507";
    EXPECT_EQ(SupportMessage::freeRemoteName(base, {}), base);
    EXPECT_EQ(SupportMessage::freeRemoteName(base, {"other", base + "_1"}), base);
    EXPECT_EQ(SupportMessage::freeRemoteName(base, {base}), base + "_1");
    EXPECT_EQ(SupportMessage::freeRemoteName(base, {base, base + "_1", base + "_3"}), base + "_2");
    // With the base and all 99 suffixes taken, no name is free and the result is empty.
    QStringList all{base};
    for (int i = 1; i <= 99; ++i)
        all << base + "_" + QString::number(i);
    EXPECT_EQ(SupportMessage::freeRemoteName(base, all), "");
}

TEST_F(SupportMessageTest, MessageReachesTheServerWithItsContent) {
    const SupportSendResult r = support.Send("someone@example.org", "The chart\nstays empty", settings());
    ASSERT_EQ(r.status, Status::Sent) << r.error.toStdString();
    EXPECT_EQ(r.remoteName, "20060203090507");
    const QByteArray expected = "someone@example.org\r\n\r\nThe chart\r\nstays empty\r\n";
    // The local copy stays after a successful upload as well.
    EXPECT_EQ(readAll(SupportMessage::messageFilePath()), expected) << "the local file stays";
    EXPECT_EQ(SupportMessage::messageFilePath(), file("UHM.txt"));
    EXPECT_EQ(server.files(kFolder), QStringList{"20060203090507"});
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507"), expected);
    EXPECT_FALSE(support.sending());
    EXPECT_EQ(platform::beepCount(), 0u);
    EXPECT_TRUE(dialogs.calls().empty());
}

// A file already placed under the base name makes the first send take _1 and the second _2, and
// the earlier file keeps its content.
TEST_F(SupportMessageTest, ATakenNameGetsASuffixAndNothingIsOverwritten) {
    writeAll(server.path(QString(kFolder) + "/20060203090507"), "earlier message");
    SupportSendResult r = support.Send("a@example.org", "first", settings());
    ASSERT_TRUE(r.sent()) << r.error.toStdString();
    EXPECT_EQ(r.remoteName, "20060203090507_1");
    r = support.Send("a@example.org", "second", settings());
    ASSERT_TRUE(r.sent()) << r.error.toStdString();
    EXPECT_EQ(r.remoteName, "20060203090507_2");
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507"), "earlier message");
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507_1"), "a@example.org\r\n\r\nfirst\r\n");
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507_2"), "a@example.org\r\n\r\nsecond\r\n");

    // A folder named from the server's root works the same.
    SupportFtpSettings rooted = settings();
    // A leading slash names the same folder from the server's root, so the numbering continues
    // with _3.
    rooted.remoteDirectory = "/" + rooted.remoteDirectory;
    r = support.Send("a@example.org", "third", rooted);
    EXPECT_EQ(r.remoteName, "20060203090507_3");
}

// Every case keeps the message in UHM.txt, beeps and returns no remote name. Only Failed carries
// an error text, and no error contains the password.
TEST_F(SupportMessageTest, FailuresAreReportedAndTheMessageStaysInItsFile) {
    // A loopback port with nothing listening, so the connection is refused at once.
    const QString closed = "127.0.0.1:" + QString::number(unusedLoopbackPort());
    struct Case {
        const char* what;
        SupportFtpSettings settings;
        Status status;
        QString error; // start of the transfer's words
        int timeoutMs = kAnswerBoundMs;
    };
    SupportFtpSettings wrongPassword = settings(), missingFolder = settings(), refused = settings(),
                       quiet = settings(), badServer = settings(), noServer = settings();
    wrongPassword.password = "not-the-password";
    missingFolder.remoteDirectory = "html/missing/";
    refused.server = closed;
    quiet.server = silentServer();
    // A non-FTP scheme gives BadServer, and a server of blanks only counts as not configured.
    badServer.server = "http://127.0.0.1";
    noServer.server = "  ";
    const Case cases[] = {
        {"no server", noServer, Status::NotConfigured, ""},
        {"not an ftp server", badServer, Status::BadServer, ""},
        {"wrong password", wrongPassword, Status::Failed, "The server refused the user name or password"},
        {"missing folder", missingFolder, Status::Failed, ""},
        {"refused port", refused, Status::Failed, ""},
        {"silent server", quiet, Status::Failed, "Time-out after 300 ms", 300},
    };
    for (const Case& c : cases) {
        // Only the silent server is left to its time-out: the others answer, however late.
        support.requestTimeoutMs = c.timeoutMs;
        platform::resetBeepCount();
        // Removed first, so the read after the send proves that this send wrote the file.
        QFile::remove(SupportMessage::messageFilePath());
        const SupportSendResult r = support.Send("a@example.org", c.what, c.settings);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(r.sent()) << c.what;
        EXPECT_TRUE(r.remoteName.isEmpty()) << c.what;
        if (c.status == Status::Failed) {
            EXPECT_FALSE(r.error.isEmpty()) << c.what;
            EXPECT_TRUE(r.error.startsWith(c.error)) << c.what << ": " << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.error.isEmpty()) << c.what;
        }
        EXPECT_FALSE(r.error.contains(server.password())) << c.what;
        EXPECT_GT(platform::beepCount(), 0u) << c.what;
        EXPECT_EQ(readAll(SupportMessage::messageFilePath()),
                  "a@example.org\r\n\r\n" + QByteArray(c.what) + "\r\n");
        const QString text = SupportMessage::notSentText(r);
        EXPECT_TRUE(text.startsWith("Message not sent. ")) << c.what;
        EXPECT_TRUE(text.endsWith("Your message is kept in " + SupportMessage::messageFilePath())) << c.what;
        EXPECT_FALSE(support.sending());
    }
    EXPECT_TRUE(server.files(kFolder).isEmpty());
    // notSentText joins "Message not sent. ", the reason for the status or the error with a full
    // stop, and the file where the message is kept. A Sent result gives an empty text.
    EXPECT_EQ(
        SupportMessage::notSentText({Status::NotConfigured, {}, {}}),
        "Message not sent. No support server is set up: enter it under FTP Settings. Your message is kept "
        "in " +
            SupportMessage::messageFilePath());
    EXPECT_EQ(SupportMessage::notSentText({Status::Failed, {}, "Time-out after 300 ms"}),
              "Message not sent. Time-out after 300 ms. Your message is kept in " +
                  SupportMessage::messageFilePath());
    EXPECT_TRUE(SupportMessage::notSentText({Status::Sent, "x", {}}).isEmpty());
}

// The password never goes out unencrypted without the user's consent: a server that offers no TLS
// is named in a question before the login, and the answer is kept for that server.
TEST_F(SupportMessageTest, AServerWithoutTlsIsAskedAboutBeforeTheLogin) {
    // Without the trust file every server is unknown again, so the missing TLS must be asked
    // about.
    QFile::remove(supportServerTrustFilePath());
    ScriptedFtpServer plain;
    SupportFtpSettings s = settings();
    s.server = plain.server();
    dialogs.answer(MsgAnswer::No);
    SupportSendResult r = support.Send("a@example.org", "m", s);
    EXPECT_EQ(r.status, Status::NotEncrypted);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text, SupportMessage::unencryptedLoginQuestion(plain.server()));
    EXPECT_TRUE(dialogAt(dialogs, 0).text.contains(plain.server()));
    EXPECT_EQ(dialogAt(dialogs, 0).buttons, MsgButtons::YesNo);
    // Declining stops the send before the login: neither USER nor PASS reaches the server.
    EXPECT_EQ(plain.count("USER"), 0);
    EXPECT_EQ(plain.count("PASS"), 0);
    EXPECT_TRUE(SupportMessage::notSentText(r).contains("offers no encryption"));
    // The no is kept: the next message to that server is not sent and nothing is asked.
    r = support.Send("a@example.org", "m", s);
    EXPECT_EQ(r.status, Status::NotEncrypted);
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(plain.count("PASS"), 0);

    // A yes sends the message, and is kept for that server in the server file.
    dialogs.answer(MsgAnswer::Yes);
    r = support.Send("a@example.org", "first", settings());
    ASSERT_EQ(r.status, Status::Sent) << r.error.toStdString();
    EXPECT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogAt(dialogs, 1).text, SupportMessage::unencryptedLoginQuestion(server.server()));
    EXPECT_TRUE(loadSupportServerTrust().allowsUnencrypted(supportServerKey(server.server())));
    r = support.Send("a@example.org", "second", settings());
    ASSERT_EQ(r.status, Status::Sent) << r.error.toStdString();
    EXPECT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(server.files(kFolder).size(), 2);
}

// A server once seen with TLS is never used without it, whatever was agreed before: a path that
// strips its offer gets neither the user name nor the password, and nothing is asked.
TEST_F(SupportMessageTest, AServerOnceSeenWithTlsIsNeverUsedWithoutIt) {
    ScriptedFtpServer scripted;
    const QString key = supportServerKey(scripted.server());
    SupportServerTrust trust = loadSupportServerTrust();
    trust.unencryptedAllowed << key;
    ASSERT_TRUE(saveSupportServerTrust(trust));
    SupportFtpSettings s = settings();
    s.server = scripted.server();

    // Its certificate fails verification here, so the send fails, but the TLS offer has already
    // been recorded.
    scripted.offerTls = true; // agrees to TLS (its certificate is no good here: the send fails)
    SupportSendResult r = support.Send("a@example.org", "m", s);
    EXPECT_EQ(r.status, Status::Failed);
    // Seeing TLS records the server as a "TLS " line with its key and removes the earlier consent
    // to an unencrypted login.
    EXPECT_TRUE(loadSupportServerTrust().seenWithTls(key));
    EXPECT_FALSE(loadSupportServerTrust().allowsUnencrypted(key));
    EXPECT_TRUE(readAll(supportServerTrustFilePath()).contains("TLS " + key.toLatin1() + "\r\n"));

    scripted.offerTls = false;
    r = support.Send("a@example.org", "m", s);
    // Once TLS is gone, the send ends before the login with EncryptionMissing, and no question is
    // asked.
    EXPECT_EQ(r.status, Status::EncryptionMissing);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(scripted.count("USER"), 0);
    EXPECT_EQ(scripted.count("PASS"), 0);
    EXPECT_TRUE(SupportMessage::notSentText(r).contains("offered encryption before"));
    // Keys are the host in lower case with a port: 21 when none is given, 990 for an ftps scheme
    // and the given port otherwise. A non-FTP scheme gives an empty key.
    EXPECT_EQ(supportServerKey("FTP.Example.com"), "ftp.example.com:21");
    EXPECT_EQ(supportServerKey("ftps://ftp.example.com"), "ftp.example.com:990");
    EXPECT_EQ(supportServerKey("ftp.example.com:2121"), "ftp.example.com:2121");
    EXPECT_EQ(supportServerKey("http://ftp.example.com"), "");
}

TEST_F(SupportMessageTest, AnUnwritableMessageFileIsNotUploaded) {
    // A folder in the file's place: the file cannot be written, and an older message must not go out.
    ASSERT_TRUE(QDir(folder.path()).mkdir("UHM.txt"));
    const SupportSendResult r = support.Send("a@example.org", "new", settings());
    EXPECT_EQ(r.status, Status::FileNotWritten);
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{"Error in FileCreator. Could not write. Check for open file or other and try again."});
    EXPECT_GT(platform::beepCount(), 0u);
    EXPECT_TRUE(server.files(kFolder).isEmpty());
}

// The timer runs during Send's own event loop. FtpReadyCheck returns false while sending, silently
// for 0 and with the wait message for 1, and requestCancel then ends the send as Cancelled without
// a beep.
TEST_F(SupportMessageTest, CancelEndsARunningUploadWithoutABeepAndTheBusyCheckAnnouncesIt) {
    SupportFtpSettings s = settings();
    s.server = silentServer();
    support.requestTimeoutMs = 60000;
    // The checks and the click come while the send lets events through.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(support.sending());
        EXPECT_FALSE(support.FtpReadyCheck(0));
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_FALSE(support.FtpReadyCheck(1));
        EXPECT_EQ(dialogs.messages(), QStringList{"Please wait.  FTP is still executing"});
        support.requestCancel();
    });
    const SupportSendResult r = support.Send("a@example.org", "m", s);
    EXPECT_EQ(r.status, Status::Cancelled);
    EXPECT_EQ(platform::beepCount(), 0u);
    EXPECT_FALSE(support.sending());
    // Once Send has returned, the check passes and shows no further dialog.
    EXPECT_TRUE(support.FtpReadyCheck(1));
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

// The settings file has eight lines of labels and values, with CR LF line ends and the password
// stored encrypted. A damaged password is dropped alone.
TEST_F(SupportMessageTest, SettingsFileKeepsThePasswordEncrypted) {
    SupportFtpSettings loaded;
    SupportSettingsLoad load = loadSupportSettings(loaded);
    // Without a file every field is empty and nothing counts as configured.
    EXPECT_FALSE(load.fileFound);
    EXPECT_EQ(loaded, SupportFtpSettings{}) << "nothing is built in";
    EXPECT_FALSE(loaded.configured());

    const SupportFtpSettings saved{"ftp.example.com:2121", "abc123", "s3cr#t Pw", "html/pelmora/emails/"};
    ASSERT_TRUE(saveSupportSettings(saved));
    EXPECT_EQ(supportSettingsFilePath(), file("PelmoraSupportSettings.txt"));
    const QByteArray bytes = readAll(supportSettingsFilePath());
    EXPECT_FALSE(bytes.contains("s3cr#t")) << bytes.toStdString();
    QStringList lines;
    ASSERT_TRUE(platform::readLines(supportSettingsFilePath(), lines, platform::kListFileLimit));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "SupportFtpServer");
    EXPECT_EQ(lines[1], "ftp.example.com:2121");
    EXPECT_EQ(lines[3], "abc123");
    EXPECT_EQ(lines[4], "SupportFtpPassword");
    EXPECT_TRUE(lines[5].startsWith("ENC1:"));
    EXPECT_EQ(lines[7], "html/pelmora/emails/");
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    load = loadSupportSettings(loaded);
    EXPECT_TRUE(load.fileFound);
    EXPECT_FALSE(load.passwordUnreadable);
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(loaded.configured());

    // An altered password is dropped, the other settings stay. (A middle character of the base64
    // text: the last ones may hold padding bits only.)
    const qsizetype middle = lines[5].size() / 2;
    lines[5][middle] = lines[5][middle] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(platform::writeLinesAtomic(supportSettingsFilePath(), lines));
    loaded = {};
    load = loadSupportSettings(loaded);
    EXPECT_TRUE(load.passwordUnreadable);
    EXPECT_TRUE(loaded.password.isEmpty());
    EXPECT_EQ(loaded.server, saved.server);
    EXPECT_EQ(loaded.remoteDirectory, saved.remoteDirectory);

    // No password is stored as an empty line.
    ASSERT_TRUE(saveSupportSettings({"h", "", "", ""}));
    ASSERT_TRUE(platform::readLines(supportSettingsFilePath(), lines, platform::kListFileLimit));
    EXPECT_EQ(lines[5], "");
    // Starting from the saved values shows that the load overwrites every field, the password
    // included.
    loaded = saved;
    loadSupportSettings(loaded);
    EXPECT_EQ(loaded, (SupportFtpSettings{"h", "", "", ""}));
}

TEST_F(SupportMessageTest, SettingsFromTheFileSendTheMessage) {
    // The saved file is read back and used for the send, so the stored password must decrypt to
    // the one the server expects.
    ASSERT_TRUE(saveSupportSettings(settings()));
    SupportFtpSettings loaded;
    loadSupportSettings(loaded);
    const SupportSendResult r = support.Send("a@example.org", "via the file", loaded);
    EXPECT_TRUE(r.sent()) << r.error.toStdString();
    EXPECT_EQ(server.content(QString(kFolder) + "/20060203090507"), "a@example.org\r\n\r\nvia the file\r\n");
}
